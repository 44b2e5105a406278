#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only the missing ones (apt-get; sudo when not root).
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config
      libsdl2-dev libepoxy-dev libfreetype-dev libstb-dev libopenal-dev
      libbullet-dev librecast-dev nlohmann-json3-dev libtinygltf-dev
      libmeshoptimizer-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      fonts-dejavu-core xvfb)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
