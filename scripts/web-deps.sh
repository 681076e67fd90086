#!/usr/bin/env bash
# Installs what the browser build needs (Debian's emscripten and Chromium, playwright-core from
# npm) and builds the libraries the game links, from Debian's source packages, once into a cache
# outside the build tree. A cache that is complete for the same library list and compiler is
# reused as it is. Prints the cache's install prefix on its last line.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${ORBFUSE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orbfuse-web}"
JOBS="${WEB_JOBS:-6}"

# Source package, the version wanted (the mirror may have dropped it: then whatever it offers).
LIBS=(
  "zlib 1:1.2.13.dfsg-1"
  "libpng1.6 1.6.39-2"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-ttf 2.20.1+dfsg-2"
  "libsdl2-mixer 2.6.2+dfsg-2"
  "libsdl2-image 2.6.3+dfsg-1"
  "bullet 3.24+dfsg-2"
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
need=()
for p in emscripten chromium nodejs npm fonttools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# This machine's node may come from elsewhere: then only what it lacks is installed.
if command -v node >/dev/null && command -v npm >/dev/null; then
  need=("${need[@]/nodejs/}"); need=("${need[@]/npm/}")
fi
mapfile -t need < <(printf '%s\n' "${need[@]}" | grep -v '^$' || true)
if [ ${#need[@]} -gt 0 ]; then
  echo "web-deps: installing ${need[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >&2
fi
# dpkg-source unpacks the source packages.
command -v dpkg-source >/dev/null || $SUDO apt-get install -y -qq dpkg-dev >&2

# playwright-core drives the system's Chromium; it lives beside the test, not in the tree.
if [ ! -d "$CACHE/node/node_modules/playwright-core" ]; then
  mkdir -p "$CACHE/node"
  (cd "$CACHE/node" && npm install --no-audit --no-fund --silent playwright-core@1 >&2)
fi

# emcc's own JavaScript tools look for Debian's node modules there.
export NODE_PATH=/usr/share/nodejs
KEY="$(printf '%s\n' "${LIBS[@]}" "$(emcc --version | head -1)" "$(sha256sum "$0" | cut -c1-16)" | sha256sum | cut -c1-16)"
PREFIX="$CACHE/prefix"
if [ -f "$CACHE/done-$KEY" ]; then
  echo "$PREFIX"
  exit 0
fi

started=$(date +%s)
rm -rf "$CACHE/src" "$CACHE/build" "$PREFIX" "$CACHE"/done-*
mkdir -p "$CACHE/src" "$CACHE/build" "$PREFIX"

# Debian's source index in a place of our own, so the system's apt lists stay as they are.
APT="$CACHE/apt"
mkdir -p "$APT/lists/partial"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$APT/src.sources"
APT_OPTS=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT/parts"
          -o "Dir::State::Lists=$APT/lists" -o "APT::Sandbox::User=root")
mkdir -p "$APT/parts" && cp "$APT/src.sources" "$APT/parts/src.sources"
apt-get "${APT_OPTS[@]}" update -qq >&2
for entry in "${LIBS[@]}"; do
  read -r name version <<<"$entry"
  (cd "$CACHE/src" && { apt-get "${APT_OPTS[@]}" source --download-only -qq "$name=$version" >&2 ||
     { echo "web-deps: $name $version is gone from the mirror, taking what it offers" >&2;
       apt-get "${APT_OPTS[@]}" source --download-only -qq "$name" >&2; }; })
done
cd "$CACHE/src"
for dsc in *.dsc; do dpkg-source -x --no-check "$dsc" >&2; done

src() { find "$CACHE/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
              -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -Wno-dev)
cmake_lib() {  # name source-dir options...
  local name="$1" dir="$2"; shift 2
  echo "web-deps: building $name" >&2
  emcmake cmake -S "$dir" -B "$CACHE/build/$name" "${CMAKE_COMMON[@]}" "$@" >"$CACHE/build/$name.log" 2>&1
  cmake --build "$CACHE/build/$name" -j "$JOBS" >>"$CACHE/build/$name.log" 2>&1
  cmake --install "$CACHE/build/$name" >>"$CACHE/build/$name.log" 2>&1
}

# zlib's CMake wants a Windows resource file Debian drops; its configure works.
echo "web-deps: building zlib" >&2
(cd "$(src zlib)" && emconfigure ./configure --static --prefix="$PREFIX" >"$CACHE/build/zlib.log" 2>&1 &&
   emmake make -j "$JOBS" libz.a install >>"$CACHE/build/zlib.log" 2>&1)
ZLIB=(-DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a")
cmake_lib libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${ZLIB[@]}"
cmake_lib freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON "${ZLIB[@]}"
cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
SDL=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2")
cmake_lib sdl2-ttf "$(src libsdl2-ttf)" "${SDL[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFreetype_DIR="$PREFIX/lib/cmake/freetype" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
cmake_lib sdl2-mixer "$(src libsdl2-mixer)" "${SDL[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
cmake_lib sdl2-image "$(src libsdl2-image)" "${SDL[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Bullet's SSE paths, as the desktop's x86-64 build of it takes them, on WebAssembly's SIMD.
cmake_lib bullet "$(src bullet)" -DCMAKE_C_FLAGS="-msimd128 -msse2" -DCMAKE_CXX_FLAGS="-msimd128 -msse2" \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF

rm -rf "$CACHE/build" "$CACHE/src"
touch "$CACHE/done-$KEY"
echo "web-deps: libraries built in $(( $(date +%s) - started )) s" >&2
echo "$PREFIX"
