#!/usr/bin/env bash
# Installs what Tavolena needs to build, test and run, from Debian's packages.
# Does nothing when everything is already there. Uses sudo only when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6printsupport6 qt6-qpa-plugins libgl-dev libxcb1-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation fontconfig
  xvfb xauth openbox xdotool x11-utils
  libx11-dev libxtst-dev libxdamage-dev libxfixes-dev
  poppler-utils
  strace
  xdg-utils
  cups cups-client cups-bsd printer-driver-cups-pdf
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
