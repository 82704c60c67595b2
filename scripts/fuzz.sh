#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang++, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $TAVOLENA_FUZZ_BUILD_DIR) and runs each for
# $TAVOLENA_FUZZ_SECONDS seconds (default 20), several at once, from its seed corpus in
# fuzz/corpus/<target>/. Any finding (crash, sanitizer report, leak, timeout, memory limit)
# fails the run; its report is printed and the input that caused it is kept in
# <build>/fuzz-run/<target>/ (replay: <build>/fuzz/<target> <that file>).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVOLENA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${TAVOLENA_JOBS:-$(nproc)}"
seconds="${TAVOLENA_FUZZ_SECONDS:-20}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVOLENA_FUZZ=ON -DTAVOLENA_QT=OFF -DTAVOLENA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs"
. "$here/scripts/sanitizer-env.sh"

run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run"
targets=()
for seeds in "$here"/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done

# One target: new inputs go to its own corpus under the run folder, never into the repo.
fuzz_one() {
  local name="$1" dir="$run/$1"
  mkdir -p "$dir/corpus"
  "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -len_control=0 -print_final_stats=1 -artifact_prefix="$dir/" \
    "$dir/corpus" "$here/fuzz/corpus/$name" >"$dir/log" 2>&1
}

failed=()
for ((i = 0; i < ${#targets[@]}; i += jobs)); do
  pids=()
  for name in "${targets[@]:i:jobs}"; do
    fuzz_one "$name" &
    pids+=("$!:$name")
  done
  for entry in "${pids[@]}"; do
    name="${entry#*:}"
    if wait "${entry%%:*}"; then
      echo "fuzz $name: $(grep -m1 '^stat::number_of_executed_units' "$run/$name/log" | awk '{print $2}') inputs in ${seconds}s, no finding"
    else
      failed+=("$name")
      echo "fuzz $name: FINDING"
      grep -v -E '^#[0-9]+|^INFO:' "$run/$name/log" | tail -80
    fi
  done
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs kept in $run)"
  exit 1
fi
