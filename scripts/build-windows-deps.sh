#!/bin/sh
# Builds the libraries the Windows programs link, statically, with MinGW-w64, from Debian's
# own sources of the versions Linux builds use: libpng, FreeType and SDL2 go to
# BUILD_DIR/deps (zlib is Debian's libz-mingw-w64-dev). A library already built at its
# pinned version is skipped, so a second run takes a moment.
#   build-windows-deps.sh BUILD_DIR
# The sources come through apt-get source with an apt configuration of the build's own
# (a deb-src list, package lists and cache under BUILD_DIR/deps-src), so nothing under /etc
# changes. The versions are pinned to bookworm's main suite: the security suite's index
# names files that are not served.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
BUILD=$(cd "$1" && pwd)
PREFIX=$BUILD/deps
SOURCES=$BUILD/deps-src
TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
MINGW_ROOT=/usr/x86_64-w64-mingw32
JOBS=${JOBS:-$(nproc)}

PNG_VERSION=1.6.39-2+deb12u5
FREETYPE_VERSION=2.12.1+dfsg-5+deb12u4
SDL2_VERSION=2.26.5+dfsg-1

mkdir -p "$PREFIX" "$SOURCES/lists/partial" "$SOURCES/cache/archives/partial"
cat >"$SOURCES/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST

apt_own() {
  apt-get -q -o Dir::Etc::sourcelist="$SOURCES/sources.list" -o Dir::Etc::sourceparts=- \
    -o Dir::State::Lists="$SOURCES/lists" -o Dir::Cache="$SOURCES/cache" \
    -o Debug::NoLocking=1 "$@"
}

lists_fetched=
# fetch PACKAGE VERSION: unpacks the Debian source package once, into SOURCES; prints its folder.
fetch() {
  folder=$SOURCES/$1-$2
  if [ ! -d "$folder" ]; then
    if [ -z "$lists_fetched" ]; then
      apt_own update >&2
      lists_fetched=yes
    fi
    rm -rf "$SOURCES/unpack" && mkdir -p "$SOURCES/unpack"
    (cd "$SOURCES/unpack" && apt_own source "$1=$2" >&2)
    mv "$(find "$SOURCES/unpack" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$folder"
    rm -rf "$SOURCES/unpack"
  fi
  echo "$folder"
}

# build NAME VERSION SOURCE-FOLDER CMAKE-OPTIONS...: configures, builds and installs into
# PREFIX, unless the stamp of that version is there.
build() {
  name=$1 version=$2 source=$3
  shift 3
  stamp=$PREFIX/.built-$name-$version
  if [ -f "$stamp" ]; then
    echo "$name $version: already built"
    return
  fi
  echo "$name $version: building"
  rm -rf "$BUILD/deps-build/$name"
  cmake -S "$source" -B "$BUILD/deps-build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DTESSERA_WINDOWS_DEPS="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$BUILD/deps-build-$name.log"
  cmake --build "$BUILD/deps-build/$name" -j "$JOBS" >>"$BUILD/deps-build-$name.log"
  cmake --install "$BUILD/deps-build/$name" >>"$BUILD/deps-build-$name.log"
  touch "$stamp"
}

ZLIB_STATIC="-DZLIB_LIBRARY=$MINGW_ROOT/lib/libz.a -DZLIB_INCLUDE_DIR=$MINGW_ROOT/include"

# shellcheck disable=SC2086
build libpng "$PNG_VERSION" "$(fetch libpng1.6 "$PNG_VERSION")" $ZLIB_STATIC \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON

# Outlines only: no shaping, no compressed or colour-bitmap fonts.
# shellcheck disable=SC2086
build freetype "$FREETYPE_VERSION" "$(fetch freetype "$FREETYPE_VERSION")" $ZLIB_STATIC \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON

# Video and events only: the program has no sound, joysticks or accelerated rendering.
build sdl2 "$SDL2_VERSION" "$(fetch libsdl2 "$SDL2_VERSION")" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
  -DSDL_VULKAN=OFF -DSDL_SENSOR=OFF

echo "Windows libraries in $PREFIX"
