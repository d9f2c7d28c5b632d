#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing (apt-get, as root or
# through sudo). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ccache pkg-config
  qtbase5-dev qttools5-dev-tools qtdeclarative5-dev libqt5svg5-dev
  libquazip1-qt5-dev libsodium-dev
  fonts-wqy-microhei fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
