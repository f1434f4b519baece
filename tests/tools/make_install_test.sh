#!/bin/sh
# make install as a user calls it, on an existing build: the prefix comes from PREFIX, or
# from CMake's own CMAKE_INSTALL_PREFIX in the environment, DESTDIR goes in front of it,
# and the desktop entry starts the program in the prefix's picture folder, never DESTDIR's.
#
#   make_install_test.sh SOURCE-DIR BUILD-DIR
set -eu
SOURCE=$1
BUILD=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# install DESTDIR [VARIABLE=VALUE...]: make install on the build as it is (-o: the program
# is not built again, nor the build configured).
install() {
  dest=$1
  shift
  make -s -C "$SOURCE" -o programs -o build install BUILD="$BUILD" DESTDIR="$dest" "$@" \
    >"$out/make.log" 2>&1 || { cat "$out/make.log"; fail "make install $* failed"; }
}

# installed DESTDIR PREFIX: the program, its picture, icon and desktop entry are there.
installed() {
  for file in bin/tessera share/tessera/BACK1.BMP share/icons/hicolor/32x32/apps/tessera.png \
    share/applications/tessera.desktop; do
    [ -f "$1$2/$file" ] || fail "no $2/$file under $1 ($(find "$1" -type f | head -n 3))"
  done
  grep -qx "Path=$2/share/tessera" "$1$2/share/applications/tessera.desktop" ||
    fail "the desktop entry under $1$2 says $(grep Path= "$1$2/share/applications/tessera.desktop")"
  # Exec names the installed program itself, quoted where the path needs it.
  exec_line="Exec=$2/bin/tessera"
  case $2 in *" "*) exec_line="Exec=\"$2/bin/tessera\"" ;; esac
  grep -qxF "$exec_line" "$1$2/share/applications/tessera.desktop" ||
    fail "the desktop entry under $1$2 says $(grep Exec= "$1$2/share/applications/tessera.desktop")"
  # Installed stripped: no debug sections.
  if readelf -S "$1$2/bin/tessera" | grep -q '\.debug_'; then
    fail "$2/bin/tessera is installed with its debug information"
  fi
}

install "$out/a" PREFIX=/opt/tessera
installed "$out/a" /opt/tessera

CMAKE_INSTALL_PREFIX=/opt/other install "$out/b"
installed "$out/b" /opt/other

install "$out/c"
installed "$out/c" /usr/local

install "$out/d" "PREFIX=/opt/my tessera"
installed "$out/d" "/opt/my tessera"
echo "make install: all checks passed"
