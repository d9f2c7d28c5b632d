#!/usr/bin/env bash
# Installs the Debian packages the build needs, and with "tests" those the tests need too, only
# those missing (apt-get, as root or through sudo). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qttools5-dev-tools libqt5svg5-dev
  libquazip1-qt5-dev libsodium-dev libfontconfig-dev
  fonts-wqy-microhei fonts-dejavu-core
)

# The desktop the tests run the program on as a Linux user has it: an X server, a window
# manager, a tray, and the clients that ask them (given "tests").
if [ "${1:-}" = tests ]; then
  packages+=(xvfb openbox trayer wmctrl x11-utils xdotool)
fi

# One query for all of them: each run of the run command starts here.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed["${name%%:*}"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
