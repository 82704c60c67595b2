#!/usr/bin/env bash
# Installs, builds, lays out the demo shop when it is missing, and starts Tavolena on it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${TAVOLENA_BUILD_DIR:-$here/build}"
export TAVOLENA_ROOT="${TAVOLENA_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/tavolena}"
if [ ! -e "$TAVOLENA_ROOT/c/tavolena/quintaro/system.dat" ]; then
  "$build/tavolena-demo-shop" "$TAVOLENA_ROOT"
fi
exec "$build/tavolena" "$@"
