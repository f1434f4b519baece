#!/bin/sh
# The layers as the build sees them: a file of each layer may include its own headers and
# those of the layers below, and an include that reaches a layer above does not compile.
#   layers_test.sh C++-COMPILER BUILD-DIR
set -u
CXX=$1
VIEWS=$2/layers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# compiles LAYER-TARGET HEADER: true when a file of that layer including HEADER compiles.
compiles() {
  printf '#include "%s"\n' "$2" >"$work/probe.cpp"
  "$CXX" -std=c++20 -fsyntax-only -I "$VIEWS/$1" "$work/probe.cpp" 2>/dev/null
}

# layer target, a header it may include, a header of a layer above it
while read -r layer allowed above; do
  compiles "$layer" "$allowed" || { echo "FAIL: $layer cannot include $allowed"; failures=$((failures + 1)); }
  if compiles "$layer" "$above"; then
    echo "FAIL: $layer can include $above"
    failures=$((failures + 1))
  fi
done <<'TABLE'
tessera_system system/ReadOnlyFile.h objects/Rect.h
tessera_objects objects/Rect.h pixels/Surface.h
tessera_pixels system/PageMemory.h imaging/BmpReader.h
tessera_pixels pixels/Surface.h imaging/BmpReader.h
tessera_imaging imaging/BmpReader.h graphics/Canvas.h
tessera_graphics graphics/Canvas.h platform/Platform.h
tessera_platform platform/Platform.h forms/Form.h
TABLE
# Calls to the system live in lib/platform's folders per system (posix, win32, x11, and the
# SDL backend's); no other header of the library includes a system header, so none reaches
# the layers above.
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
system_includes=$(find "$SOURCE/lib" -name '*.h' -not -path '*/platform/posix/*' \
  -not -path '*/platform/win32/*' -not -path '*/platform/x11/*' -not -path '*/platform/sdl/*' \
  -print0 |
  xargs -0 grep -lE '#include <(windows\.h|sys/|unistd\.h|fcntl\.h|malloc\.h|fontconfig/|X11/|SDL)' || true)
if [ -n "$system_includes" ]; then
  echo "FAIL: system headers included by $system_includes"
  failures=$((failures + 1))
fi
# The window systems' own headers only in their folders' source files: Xlib in
# lib/platform/x11/*.cpp, the Windows API in lib/platform/win32/**.cpp. The SDL backend speaks
# to both through lib/platform/sdl/NativeDesktop.h. (SDL_syswm.h brings either in.)
# only_in PATTERN FOLDER WHAT: fails when a file of lib outside FOLDER's sources includes it.
only_in() {
  found=$(find "$SOURCE/lib" \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 grep -lE "#include <($1)" |
    grep -vE "^$SOURCE/lib/platform/$2/.*\.cpp$" || true)
  if [ -n "$found" ]; then
    echo "FAIL: $3 included outside lib/platform/$2's sources: $found"
    failures=$((failures + 1))
  fi
}
only_in 'X11/' x11 Xlib
only_in 'windows\.h|winuser\.h|psapi\.h|shellscalingapi\.h' win32 'the Windows API'
only_in 'SDL_syswm\.h' '(x11|win32/desktop)' "SDL's window-system header"

[ "$failures" -eq 0 ] || exit 1
echo "layers: ok"
