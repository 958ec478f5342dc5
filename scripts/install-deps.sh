#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Stampel need,
# and only those that are missing, so a second run costs a few milliseconds.
#   install-deps.sh           what make run, make test, make bench and make fuzz need
#   install-deps.sh windows   what make test-windows needs: MinGW-w64, Wine, GoogleTest's sources
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file lintian
  xvfb xauth python3 faketime
)

# Only the Windows cross-build needs these, so make run never pulls in Wine.
if [ "${1:-}" = windows ]; then
  packages=(cmake g++-mingw-w64-x86-64-posix wine wine64 googletest)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
