#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, where they are missing
# (through sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake pkg-config git
  libbox2d-dev libbullet-dev libsdl2-dev libepoxy-dev libpng-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgl-dev
  nlohmann-json3-dev libpugixml-dev libsqlite3-dev sqlite3 libstb-dev libcurl4-openssl-dev
  libcli11-dev fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
