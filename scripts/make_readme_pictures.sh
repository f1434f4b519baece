#!/bin/bash
# Renders the README's pictures of the window menu: the real program on a private Xvfb (no
# window manager) with windows A to D open, B minimised to its strip and D's window menu open
# (docs/window-menu.png), and the snapshot tool's picture of the same at 144 pixels per inch
# (docs/snapshot-144.png).
#
#   scripts/make_readme_pictures.sh [BUILD-DIR]
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd) || exit 1
# shellcheck source=../tests/e2e/xvfb_helpers.sh
. "$ROOT/tests/e2e/xvfb_helpers.sh"

OUT=$(mktemp -d)
begin_test "$OUT"
cd "$ROOT/data" || exit 1
"$BUILD/tessera-snapshot" --dir "$ROOT/data" --open ABCD "$OUT/four.png" >"$OUT/four.json" || exit 1

start_xvfb || exit 1
start_program "$BUILD/tessera" "$OUT/program.log" || exit 1
for LETTER in A B C D; do
  read -r X Y < <(control_centre "$OUT/four.json" "btnNewForm$LETTER")
  click_and_settle "$X" "$Y"
done
wait_for_visible_windows '^TfrmFuncD$' 1
read -r LEFT TOP WIDTH _ < <(window_bounds "$OUT/four.json" TfrmFuncB)
read -r X Y < <(close_box_centre "$LEFT" "$TOP" "$WIDTH")
click_and_settle $((X - 2 * 27)) "$Y"  # B's minimise box
read -r LEFT TOP _ < <(window_bounds "$OUT/four.json" TfrmFuncD)
click_and_settle $((LEFT + 14)) $((TOP + 13))  # D's caption icon
settle_screen ""
import -window root "$ROOT/docs/window-menu.png"
stop_program

"$BUILD/tessera-snapshot" --ppi 144 --screen 1536x1152 --dir "$ROOT/data" --open ABCD \
  --minimize B --menu D "$ROOT/docs/snapshot-144.png" >/dev/null || exit 1
[ "$E2E_FAILURES" -eq 0 ] || exit 1
echo "wrote docs/window-menu.png and docs/snapshot-144.png"
