#!/usr/bin/env bash
# Configures and builds Tavolena into build/ (or $TAVOLENA_BUILD_DIR).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TAVOLENA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${TAVOLENA_JOBS:-$(nproc)}"
