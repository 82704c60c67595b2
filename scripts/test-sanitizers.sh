#!/usr/bin/env bash
# Builds Tavolena with its Qt front end and without the benchmarks, with AddressSanitizer and
# UndefinedBehaviorSanitizer, into build-asan/ (or $TAVOLENA_ASAN_BUILD_DIR), and runs every
# unit test, scenario and real-window test there. Any sanitizer finding fails its test; only
# reports inside system libraries are let through (scripts/asan.supp, scripts/lsan.supp).
# TAVOLENA_SANITIZE_QT=OFF leaves the front end and its tests out (about a minute less).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVOLENA_ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${TAVOLENA_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLENA_SANITIZE=ON \
  -DTAVOLENA_QT="${TAVOLENA_SANITIZE_QT:-ON}" -DTAVOLENA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
. "$here/scripts/sanitizer-env.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300
