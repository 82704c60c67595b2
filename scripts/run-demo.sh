#!/usr/bin/env bash
# Installs, builds, lays out the demo shop when it is missing, and starts Tavolena on it.
#
#   scripts/run-demo.sh [--station] [tavolena's options]
#
# A demo never switches the computer off: Yes to the shut-down questions of Exit and the day
# end only ends the program (TAVOLENA_NO_POWEROFF). --station keeps a shop station's behaviour,
# where Yes asks the system to power off.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
station=no
args=()
for a in "$@"; do
  if [ "$a" = "--station" ]; then station=yes; else args+=("$a"); fi
done
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
build="${TAVOLENA_BUILD_DIR:-$here/build}"
export TAVOLENA_ROOT="${TAVOLENA_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/tavolena}"
if [ ! -e "$TAVOLENA_ROOT/c/tavolena/quintaro/system.dat" ]; then
  "$build/tavolena-demo-shop" "$TAVOLENA_ROOT"
fi
if [ "$station" = no ]; then export TAVOLENA_NO_POWEROFF=1; fi
exec "$build/tavolena" ${args[@]+"${args[@]}"}
