#!/bin/sh
# Installs every Debian package that building, testing and benchmarking need, or the
# packages named as arguments instead. With --windows first, also what cross-building the
# Windows programs and running their tests under Wine need (scripts/build-windows-deps.sh
# fetches the libraries' sources with apt-get source, hence dpkg-dev). Runs apt-get through
# sudo when not root; does nothing when all are present.
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config make
  libgtest-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libpng-dev libsdl2-dev libcairo2-dev libstb-dev libpixman-1-dev
  xvfb xdotool openbox wmctrl x11-apps x11-utils imagemagick python3"
# The posix thread model of MinGW-w64, for std::mutex and std::thread. wine is only a
# recommendation of wine64, so both are named.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev
  cmake ninja-build make"
if [ "${1:-}" = "--windows" ]; then
  shift
  PACKAGES="$PACKAGES $WINDOWS_PACKAGES"
fi
[ $# -gt 0 ] && PACKAGES="$*"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
echo "Installing:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
