#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the project's dependencies is missing.
# Usage: scripts/install-deps.sh [extra-package ...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libsqlite3-dev sqlite3
  libyaml-cpp-dev libxml2-dev
  mono-mcs mono-runtime mono-devel bubblewrap
  fonts-dejavu-core fonts-liberation
  xvfb xauth
  desktop-file-utils appstream
  clang-format
  python3-jsonschema python3-yaml
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
