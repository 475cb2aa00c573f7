#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Hortena need.
# Quick when everything is present: it only calls apt when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libqt6sql6-ibase
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  fonts-dejavu-core fonts-liberation2 xvfb openbox libxcb1-dev qt6-translations-l10n
  libxlsxwriter-dev libquazip1-qt6-dev qt6-pdf-dev
  libreoffice-calc-nogui poppler-utils
  libglpk-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
