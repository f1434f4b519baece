#!/bin/sh
# Installs every Debian package that building, testing and benchmarking need, or the
# packages named as arguments instead. Runs apt-get through sudo when not root; does
# nothing when all are present.
set -e
PACKAGES="cmake ninja-build g++ clang libclang-rt-14-dev pkg-config make
  libgtest-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libpng-dev libsdl2-dev libcairo2-dev libstb-dev libpixman-1-dev
  xvfb xdotool openbox wmctrl x11-apps x11-utils imagemagick python3"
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
