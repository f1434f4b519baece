#!/bin/sh
# Runs the Windows build's unit tests, the SDL backend's tests and the fuzz targets' corpus
# replays under Wine, with a Wine prefix of the build's own, and the desktop program end to
# end under Wine on Xvfb.
# Exits non-zero when any of them fails.
# With LINUX_BUILD also given, the packaged Windows snapshot tool's picture and description
# must be the Linux one's, byte for byte.
#   test-windows.sh BUILD_DIR [LINUX_BUILD]   (make windows builds BUILD_DIR=build-windows)
set -u
[ $# -eq 1 ] || [ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR [LINUX_BUILD]" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd) || exit 2
LINUX=${2:+$(cd "$2" && pwd)}
export WINEPREFIX="$BUILD/wine" WINEDEBUG=-all
# No .NET or HTML engine in the prefix: nothing here needs them, and asking for them waits.
export WINEDLLOVERRIDES="mscoree,mshtml="
command -v wine >/dev/null || { echo "wine not found: scripts/install-deps.sh --windows" >&2; exit 2; }
failures=0

# The package make windows writes, unpacked: the snapshot tool and the desktop program are
# run from it, with only the fonts it carries.
PACKAGE=$BUILD/package-test
rm -rf "$PACKAGE" && mkdir -p "$PACKAGE"
if ! (cd "$PACKAGE" && cmake -E tar xf "$BUILD/tessera-windows.zip") ||
  [ ! -e "$PACKAGE/tessera/tessera.exe" ]; then
  echo "FAIL: no tessera.exe in $BUILD/tessera-windows.zip"
  failures=$((failures + 1))
fi
PACKAGE=$PACKAGE/tessera

# The unit tests run in the build folder, as ctest runs them on Linux.
if (cd "$BUILD" && wine tests/tessera-tests.exe --gtest_brief=1); then
  echo "unit tests: ok"
else
  echo "FAIL: unit tests"
  failures=$((failures + 1))
fi

# The SDL backend's tests, with no X server for Wine (their starts must fail, as for a user
# without a display: Wine takes DISPLAY from the environment it starts with) and the system's
# pixels per inch at 144 (the default would not tell a read of the setting from none).
# Wine's own processes keep the display and the setting they started with: each change
# starts them afresh.
end_wine() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }
if ! env -u DISPLAY wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
  /d 144 /f >/dev/null 2>&1; then
  echo "FAIL: cannot set Wine's pixels per inch to 144"
  failures=$((failures + 1))
fi
end_wine
if (cd "$BUILD" && env -u DISPLAY wine tests/platform/sdl/sdl-backend-tests.exe --gtest_brief=1); then
  echo "SDL backend tests: ok"
else
  echo "FAIL: SDL backend tests"
  failures=$((failures + 1))
fi
env -u DISPLAY wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
end_wine

found=0
for driver in "$BUILD"/fuzz/fuzz_*.exe; do
  [ -e "$driver" ] || continue
  found=$((found + 1))
  name=$(basename "$driver" .exe)
  # A cost target (fuzz_X_cost) shares its reader's corpus.
  corpus=${name%_cost}
  if report=$(wine "$driver" "$ROOT/fuzz/corpus/$corpus" | tr -d '\r') &&
    echo "$report" | grep -q '^replayed [1-9][0-9]* inputs$'; then
    echo "$name replay: $report"
  else
    echo "FAIL: $name replay: $report"
    failures=$((failures + 1))
  fi
done
[ "$found" -gt 0 ] || { echo "FAIL: no fuzz replay drivers in $BUILD/fuzz"; failures=$((failures + 1)); }

if [ -n "$LINUX" ]; then
  shots=$(mktemp -d)
  for args in "--open ABCD" "--ppi 144 --screen 1536x1152 --open ABCD --minimize B --menu D"; do
    # shellcheck disable=SC2086  # the options, word by word
    (cd "$ROOT/data" && wine "$PACKAGE/tessera-snapshot.exe" $args "$shots/windows.png" >"$shots/windows.json" &&
      "$LINUX/tessera-snapshot" $args "$shots/linux.png" >"$shots/linux.json")
    if cmp -s "$shots/windows.png" "$shots/linux.png" && cmp -s "$shots/windows.json" "$shots/linux.json"; then
      echo "snapshot $args: the same picture and description as on Linux"
    else
      echo "FAIL: snapshot $args differs from the Linux build's"
      failures=$((failures + 1))
    fi
  done
  rm -rf "$shots"
fi

# The packaged desktop program under Wine on a private X server, bare and with openbox, window
# by window against the packaged snapshot tool (tests/e2e/windows_program_test.sh; its
# pictures stay in BUILD_DIR/e2e-bare and BUILD_DIR/e2e-openbox).
for manager in bare openbox; do
  if "$ROOT/tests/e2e/windows_program_test.sh" "$PACKAGE" "$BUILD/e2e-$manager" $manager \
    2>"$BUILD/e2e-$manager.log"; then
    echo "desktop program under Wine ($manager X server): ok"
  else
    cat "$BUILD/e2e-$manager.log"
    echo "FAIL: the desktop program under Wine ($manager X server)"
    failures=$((failures + 1))
  fi
done

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "windows tests: ok"
