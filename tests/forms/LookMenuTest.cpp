// The drawn popup menu: captions and mnemonics, where items lie, and what a highlight, a
// disabled item and a mnemonic change in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "forms/LookMenu.h"
#include "graphics/Color.h"
#include "support/SurfaceBounds.h"

namespace {

using Look::TMenuItem;

// Later tests rely on these positions: item 0 is the disabled one, item 2 has an empty caption and
// is measured as the separator, and item 3 alone carries a shortcut.
std::vector<TMenuItem> Items() {
  return {{"&Restore", "", false, true, Look::TGlyph::Restore},
          {"&Move", ""},
          {"", ""},
          {"&Close", "Alt+F4", true, true, Look::TGlyph::Close}};
}

// The surface is exactly as large as MenuSize says and starts in a marker colour, so a pixel the
// paint misses can be counted afterwards. A Highlighted of -1 highlights nothing.
TSurface Menu(const std::vector<TMenuItem>& Items, int Highlighted,
              const Look::TMetrics& M = Look::ScreenMetrics()) {
  TPoint size = Look::MenuSize(Items, M);
  TSurface surface(size.X, size.Y, PixelRGB(1, 2, 3));
  Look::PaintMenu(surface, Items, Highlighted, M);
  return surface;
}

int Count(const TSurface& S, const TRect& R, TPixel Color) {
  int n = 0;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x) n += S.At(x, y) == Color;
  return n;
}

}  // namespace

// A single mark is dropped and the letter after it is returned in upper case. A doubled mark
// stands for one literal ampersand, so "&&&x" reads as the pair, then a marked x. With two marks
// the first names the mnemonic, and a mark with nothing after it stays in the caption.
TEST(LookMenu, CaptionsDropTheirMarksAndNameTheirMnemonic) {
  struct {
    const char* Text;
    const char* Caption;
    char Mnemonic;
  } rows[] = {{"&Restore", "Restore", 'R'},
              {"Mi&nimise", "Minimise", 'N'},
              {"Ma&ximise", "Maximise", 'X'},
              {"Salt && pepper", "Salt & pepper", 0},
              {"&&&x", "&x", 'X'},
              {"trailing&", "trailing&", 0},
              {"&a&b", "ab", 'A'},
              {"", "", 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(Look::MenuItemCaption(row.Text), row.Caption) << row.Text;
    EXPECT_EQ(Look::MenuItemMnemonic(row.Text), row.Mnemonic) << row.Text;
  }
}

TEST(LookMenu, ItemsStackInsideTheOutlineAndScale) {
  for (auto [ppi, item, separator, edge] : {std::tuple{96, 22, 9, 3}, std::tuple{144, 33, 14, 4}}) {
    SCOPED_TRACE(ppi);
    const Look::TMetrics m = Look::MetricsFor(ppi);
    const std::vector<TMenuItem> items = Items();
    TPoint size = Look::MenuSize(items, m);
    // Two edges, three items and one separator: 6 + 66 + 9 = 81 at 96 pixels per inch, 8 + 99 + 14
    // = 121 at 144.
    EXPECT_EQ(size.Y, 2 * edge + 3 * item + separator);
    int top = edge;
    for (int i = 0; i < int(items.size()); ++i) {
      TRect r = Look::MenuItemRect(items, i, size.X, m);
      EXPECT_EQ(r, (TRect{edge, top, size.X - edge, top + (i == 2 ? separator : item)})) << i;
      EXPECT_EQ(Look::MenuItemAt(items, {r.Left, r.Top}, size.X, m), i);
      // Right and bottom are exclusive, so this is the item's last pixel.
      EXPECT_EQ(Look::MenuItemAt(items, {r.Right - 1, r.Bottom - 1}, size.X, m), i);
      top = r.Bottom;
    }
    // One column left of the items, on the outline, no item is hit; the next check takes the first
    // row below the last item.
    EXPECT_EQ(Look::MenuItemAt(items, {edge - 1, edge}, size.X, m), -1);
    EXPECT_EQ(Look::MenuItemAt(items, {edge, size.Y - edge}, size.X, m), -1);
    // Index 4 is one past the last item and gives an empty rectangle.
    EXPECT_EQ(Look::MenuItemRect(items, 4, size.X, m), TRect{});
    // A shortcut column makes room for itself beside the captions.
    std::vector<TMenuItem> plain = items;
    plain[3].Shortcut.clear();
    const auto held = Look::SmallCaptionFont(m);
    const TFontFace& font = *held;
    EXPECT_EQ(size.X - Look::MenuSize(plain, m).X,
              font.TextWidth("Alt+F4") + (ppi == 96 ? 28 : 42));
  }
}

TEST(LookMenu, TheHighlightChangesOnlyItsItem) {
  const std::vector<TMenuItem> items = Items();
  TSurface plain = Menu(items, -1);
  TSurface move = Menu(items, 1);
  TRect rect = Look::MenuItemRect(items, 1, plain.Width());
  // Equal bounds mean that the highlight reaches all four edges of the item and leaves its
  // neighbours alone.
  EXPECT_EQ(DifferenceBounds(plain, move), rect);
  EXPECT_GT(Count(move, rect, ColorToPixel(clHighlight)), rect.Width() * rect.Height() / 2);
  EXPECT_GT(Count(move, rect, ColorToPixel(clHighlightText)), 0);
  EXPECT_EQ(Count(plain, plain.BoundsRect(), PixelRGB(1, 2, 3)), 0);  // every pixel painted
  EXPECT_EQ(plain.At(0, 0), ColorToPixel(clBtnShadow));
  EXPECT_EQ(plain.At(plain.Width() - 1, plain.Height() - 1), ColorToPixel(clBtnShadow));
}

TEST(LookMenu, DisabledItemsAreGreyAndMnemonicsUnderlined) {
  const std::vector<TMenuItem> items = Items();
  TSurface menu = Menu(items, -1);
  TRect restore = Look::MenuItemRect(items, 0, menu.Width());
  TRect close = Look::MenuItemRect(items, 3, menu.Width());
  EXPECT_EQ(Count(menu, restore, ColorToPixel(clMenuText)), 0);
  EXPECT_GT(Count(menu, restore, ColorToPixel(clGrayText)), 0);
  EXPECT_GT(Count(menu, close, ColorToPixel(clMenuText)), 0);

  // The underline: a full row of text colour under the mnemonic's letter, below the baseline.
  const auto held = Look::SmallCaptionFont();
  const TFontFace& font = *held;
  // The caption starts 28 pixels into the item, its text cell centred in the item's height.
  int x = close.Left + 28, y = close.Top + (close.Height() - font.TextHeight()) / 2;
  int line = y + font.Ascent() + 1;
  TRect under{x, line, x + font.TextWidth("C"), line + 1};
  EXPECT_EQ(Count(menu, under, ColorToPixel(clMenuText)), under.Width());
  std::vector<TMenuItem> unmarked = items;
  unmarked[3].Text = "Close";
  // Dropping the mark leaves the same letters in the same place, so the underline must be the
  // whole difference.
  EXPECT_EQ(DifferenceBounds(Menu(unmarked, -1), menu), under);
}
