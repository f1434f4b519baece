#include "forms/LookMenu.h"

#include <algorithm>

#include "forms/PropertyValues.h"
#include "graphics/Color.h"
#include "graphics/Raster.h"

namespace Look {
namespace {

// The menu's parts at 96 pixels per inch; other densities scale them as they scale the frame.
struct TMenuMetrics {
  int Outline, Padding, ItemHeight, SeparatorHeight, Gutter, ShortcutGap, RightMargin;
};

TMenuMetrics MenuMetricsFor(const TMetrics& M) {
  // The floor of 1 keeps a part from vanishing at low densities. At 144 pixels per inch an item
  // height of 22 becomes 33 and a separator height of 9 becomes 14 (13.5 rounded up).
  auto scaled = [&M](int Value) { return std::max(1, MulDiv(Value, M.PixelsPerInch, 96)); };
  return TMenuMetrics{M.GlyphStroke, scaled(2),  scaled(22), scaled(9),
                      scaled(28),    scaled(28), scaled(18)};
}

// The text as shown and where its mnemonic lies in it (-1: none).
std::string Caption(const std::string& Text, int* Mnemonic) {
  std::string shown;
  int mnemonic = -1;
  // "Save &As" gives "Save As" with mnemonic 5, and "A && B" gives "A & B" with none. An '&' at
  // the very end has nothing to mark and is shown as it stands.
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&' && i + 1 < Text.size()) {
      ++i;
      // The size is taken before the letter is appended, so it is the letter's own index. Later
      // marks are still dropped from the text but do not replace the first.
      if (Text[i] != '&' && mnemonic < 0) mnemonic = int(shown.size());
    }
    shown += Text[i];
  }
  if (Mnemonic) *Mnemonic = mnemonic;
  return shown;
}

int ItemHeight(const TMenuItem& Item, const TMenuMetrics& Menu) {
  return Item.IsSeparator() ? Menu.SeparatorHeight : Menu.ItemHeight;
}

void PaintItem(TSurface& Surface, const TMenuItem& Item, const TRect& Box, bool Highlighted,
               const TMetrics& M, const TMenuMetrics& Menu) {
  TPixel background = ColorToPixel(Highlighted ? clHighlight : clMenu);
  if (Item.IsSeparator()) {
    int y = Box.Top + (Box.Height() - Menu.Outline) / 2;
    Raster::FillRect(Surface, Box, TRect{Box.Left + Menu.Gutter, y, Box.Right, y + Menu.Outline},
                     ColorToPixel(clBtnShadow));
    return;
  }
  TPixel text = ColorToPixel(!Item.Enabled ? clGrayText
                             : Highlighted ? clHighlightText
                                           : clMenuText);
  Raster::FillRect(Surface, Box, Box, background);
  if (Item.HasGlyph)
    PaintGlyph(Surface, Box, TRect{Box.Left, Box.Top, Box.Left + Menu.Gutter, Box.Bottom},
               Item.Glyph, M, text, background);
  const auto held = SmallCaptionFont(M);
  const TFontFace& font = *held;
  int mnemonic = -1;
  std::string shown = Caption(Item.Text, &mnemonic);
  int x = Box.Left + Menu.Gutter, y = Box.Top + (Box.Height() - font.TextHeight()) / 2;
  font.DrawText(Surface, Box, x, y, shown, text);
  if (mnemonic >= 0) {
    int from = x + font.TextWidth(shown.substr(0, size_t(mnemonic)));
    int to = x + font.TextWidth(shown.substr(0, size_t(mnemonic) + 1));
    int line = y + font.Ascent() + 1;
    Raster::FillRect(Surface, Box, TRect{from, line, to, line + M.GlyphStroke}, text);
  }
  if (!Item.Shortcut.empty())
    font.DrawText(Surface, Box, Box.Right - Menu.RightMargin - font.TextWidth(Item.Shortcut), y,
                  Item.Shortcut, text);
}

}  // namespace

std::string MenuItemCaption(const std::string& Text) { return Caption(Text, nullptr); }

char MenuItemMnemonic(const std::string& Text) {
  int mnemonic = -1;
  std::string shown = Caption(Text, &mnemonic);
  if (mnemonic < 0) return 0;
  char c = shown[size_t(mnemonic)];
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

TPoint MenuSize(const std::vector<TMenuItem>& Items, const TMetrics& M) {
  const TMenuMetrics menu = MenuMetricsFor(M);
  const auto held = SmallCaptionFont(M);
  const TFontFace& font = *held;
  int captions = 0, shortcuts = 0, height = 0;
  for (const TMenuItem& item : Items) {
    captions = std::max(captions, font.TextWidth(MenuItemCaption(item.Text)));
    shortcuts = std::max(shortcuts, font.TextWidth(item.Shortcut));
    height += ItemHeight(item, menu);
  }
  int edges = 2 * (menu.Outline + menu.Padding);
  int width = edges + menu.Gutter + captions + menu.RightMargin;
  if (shortcuts > 0) width += menu.ShortcutGap + shortcuts;
  return TPoint{width, edges + height};
}

TRect MenuItemRect(const std::vector<TMenuItem>& Items, int Index, int MenuWidth,
                   const TMetrics& M) {
  const TMenuMetrics menu = MenuMetricsFor(M);
  // With a GlyphStroke of 1 at 96 pixels per inch the edge is 3, so the item after one ordinary
  // item starts at 3 + 22 = 25.
  int edge = menu.Outline + menu.Padding, top = edge;
  for (int i = 0; i < Index && i < int(Items.size()); ++i)
    top += ItemHeight(Items[size_t(i)], menu);
  if (Index < 0 || Index >= int(Items.size())) return TRect{};
  return TRect{edge, top, MenuWidth - edge, top + ItemHeight(Items[size_t(Index)], menu)};
}

int MenuItemAt(const std::vector<TMenuItem>& Items, TPoint P, int MenuWidth, const TMetrics& M) {
  // A point on the outline or the padding lies in no item's rectangle and gives -1.
  for (int i = 0; i < int(Items.size()); ++i)
    if (MenuItemRect(Items, i, MenuWidth, M).Contains(P)) return i;
  return -1;
}

void PaintMenu(TSurface& Surface, const std::vector<TMenuItem>& Items, int Highlighted,
               const TMetrics& M) {
  const TMenuMetrics menu = MenuMetricsFor(M);
  TRect all = Surface.BoundsRect();
  Raster::FillRect(Surface, all, all, ColorToPixel(clMenu));
  for (int k = 0; k < menu.Outline; ++k)
    Raster::FrameRect(Surface, all, TRect{k, k, all.Right - k, all.Bottom - k},
                      ColorToPixel(clBtnShadow));
  for (int i = 0; i < int(Items.size()); ++i)
    PaintItem(Surface, Items[size_t(i)], MenuItemRect(Items, i, Surface.Width(), M),
              i == Highlighted, M, menu);
}

}  // namespace Look
