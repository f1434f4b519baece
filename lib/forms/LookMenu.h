#pragma once
// The drawn look of a popup menu: a column of items in the small-caption font with a gutter
// for glyphs at the left and shortcuts right-aligned, separators, a highlight bar, grey
// disabled items and underlined mnemonics, inside a one-pixel outline. Pure drawing and
// geometry, at the density the metrics give.
#include <string>
#include <vector>

#include "forms/Look.h"

namespace Look {

struct TMenuItem {
  // An '&' marks the next letter as the item's mnemonic, drawn underlined ("&&" is an '&');
  // an empty text makes the item a separator.
  std::string Text;
  std::string Shortcut;  // shown right-aligned, such as "Alt+F4"
  bool Enabled = true;
  bool HasGlyph = false;
  TGlyph Glyph = TGlyph::Close;  // drawn in the gutter when HasGlyph
  bool IsSeparator() const { return Text.empty(); }
};

// The text as shown, without its '&' marks.
std::string MenuItemCaption(const std::string& Text);
// The mnemonic letter in upper case, or 0 when the text marks none.
char MenuItemMnemonic(const std::string& Text);

// The outer size of a menu of those items.
TPoint MenuSize(const std::vector<TMenuItem>& Items, const TMetrics& M = ScreenMetrics());
// Item Index's rectangle in a menu of that width, in the menu's coordinates.
TRect MenuItemRect(const std::vector<TMenuItem>& Items, int Index, int MenuWidth,
                   const TMetrics& M = ScreenMetrics());
// The item under P (menu coordinates), separators included; -1 where there is none.
int MenuItemAt(const std::vector<TMenuItem>& Items, TPoint P, int MenuWidth,
               const TMetrics& M = ScreenMetrics());

// Paints the whole menu over Surface, which has the menu's size; Highlighted (-1: none) is
// drawn in the highlight colours.
void PaintMenu(TSurface& Surface, const std::vector<TMenuItem>& Items, int Highlighted,
               const TMetrics& M = ScreenMetrics());

}  // namespace Look
