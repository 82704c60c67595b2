#!/usr/bin/env bash
# Installs the build dependencies, builds everything and runs every test; then the same tests in
# the sanitizer build (scripts/test-sanitizers.sh) and a short run of every fuzz target
# (scripts/fuzz.sh). $TAVOLENA_JOBS caps the parallel jobs (default: every processor).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${TAVOLENA_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure -j "${TAVOLENA_JOBS:-$(nproc)}" --timeout 300)
"$here/scripts/test-sanitizers.sh"
"$here/scripts/fuzz.sh"
