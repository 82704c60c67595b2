#!/usr/bin/env bash
# Builds Tavolena without the front end and the benchmarks, with AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-asan/ (or $TAVOLENA_ASAN_BUILD_DIR), and runs every
# unit test and scenario there. Any sanitizer finding fails its test. TAVOLENA_SANITIZE_QT=ON
# takes the Qt front end and its tests in as well (they need the font library's suppression).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVOLENA_ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${TAVOLENA_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLENA_SANITIZE=ON \
  -DTAVOLENA_QT="${TAVOLENA_SANITIZE_QT:-OFF}" -DTAVOLENA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
. "$here/scripts/sanitizer-env.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300
