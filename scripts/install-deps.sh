#!/usr/bin/env bash
# Installs the Debian packages Orb Fuse needs: to build and run the game, and with --tests also
# what the tests, benchmarks, sanitizer and fuzz builds need. This is the only list of them; it
# does nothing when everything is present.
#   scripts/install-deps.sh            the game (make run, make package)
#   scripts/install-deps.sh --tests    the game, its tests and benchmarks (make test, make bench)
set -euo pipefail

GAME=(
  build-essential cmake pkg-config git file ccache dpkg-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libepoxy-dev libgl1-mesa-dri libx11-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libcli11-dev
  libfontconfig-dev fonts-wqy-microhei fonts-dejavu-core libssl-dev
  libpng-dev libvorbis-dev
)
TESTS=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth mesa-utils
)

PACKAGES=("${GAME[@]}")
case "${1:-}" in
  "") ;;
  --tests) PACKAGES+=("${TESTS[@]}") ;;
  *)
    echo "usage: $0 [--tests]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "error: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
