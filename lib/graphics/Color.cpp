/*
 * Resolves colour values to plain RGB and pixels through one changeable table of system colours.
 * ColorToPixel goes through ColorToRGB, which asks GetSysColor for values with the top bit set.
 * SetSysColor resolves its value the same way before storing, so the table holds only plain
 * colours and a lookup takes a single step.
 */
#include "graphics/Color.h"

#include <array>

namespace {

// Red sits in the low byte: RGB(0, 120, 215) is 0xD77800.
constexpr TColor RGB(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

constexpr std::array<TColor, SystemColorCount> DefaultSystemColors() {
  // Zeroed first, so index 25, which has no entry below, reads as black.
  std::array<TColor, SystemColorCount> c{};
  c[COLOR_SCROLLBAR] = RGB(200, 200, 200);
  c[COLOR_BACKGROUND] = RGB(0, 99, 177);
  c[COLOR_ACTIVECAPTION] = RGB(0, 120, 215);
  c[COLOR_INACTIVECAPTION] = RGB(230, 230, 230);
  c[COLOR_MENU] = RGB(240, 240, 240);
  c[COLOR_WINDOW] = RGB(255, 255, 255);
  c[COLOR_WINDOWFRAME] = RGB(100, 100, 100);
  c[COLOR_MENUTEXT] = RGB(0, 0, 0);
  c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
  c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
  c[COLOR_ACTIVEBORDER] = RGB(180, 180, 180);
  c[COLOR_INACTIVEBORDER] = RGB(244, 247, 252);
  c[COLOR_APPWORKSPACE] = RGB(171, 171, 171);
  c[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
  c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
  c[COLOR_BTNFACE] = RGB(240, 240, 240);
  c[COLOR_BTNSHADOW] = RGB(160, 160, 160);
  c[COLOR_GRAYTEXT] = RGB(109, 109, 109);
  c[COLOR_BTNTEXT] = RGB(0, 0, 0);
  c[COLOR_INACTIVECAPTIONTEXT] = RGB(109, 109, 109);
  c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  c[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
  c[COLOR_3DLIGHT] = RGB(227, 227, 227);
  c[COLOR_INFOTEXT] = RGB(0, 0, 0);
  c[COLOR_INFOBK] = RGB(255, 255, 225);
  c[COLOR_HOTLIGHT] = RGB(0, 102, 204);
  c[COLOR_GRADIENTACTIVECAPTION] = RGB(185, 209, 234);
  c[COLOR_GRADIENTINACTIVECAPTION] = RGB(215, 228, 242);
  c[COLOR_MENUHILIGHT] = RGB(0, 120, 215);
  c[COLOR_MENUBAR] = RGB(240, 240, 240);
  return c;
}

std::array<TColor, SystemColorCount>& SystemColors() {
  // Built on the first call, so the table is ready even for code running during static
  // initialisation.
  static std::array<TColor, SystemColorCount> colors = DefaultSystemColors();
  return colors;
}

}  // namespace

TColor GetSysColor(int Index) {
  return Index >= 0 && Index < SystemColorCount ? SystemColors()[Index] : clBlack;
}

void SetSysColor(int Index, TColor Value) {
  // Storing clBtnFace here copies its present colour; later changes to that entry do not follow.
  if (Index >= 0 && Index < SystemColorCount) SystemColors()[Index] = ColorToRGB(Value);
}

void ResetSysColors() { SystemColors() = DefaultSystemColors(); }

TColor ColorToRGB(TColor Color) {
  // The top bit makes the value negative. clBtnFace is 0x8000000F, so its low byte gives index 15.
  if (Color < 0) return GetSysColor(Color & 0xFF);
  return Color & 0xFFFFFF;
}

TPixel ColorToPixel(TColor Color) {
  TColor rgb = ColorToRGB(Color);
  return PixelRGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
