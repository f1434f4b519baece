#pragma once
// The input vocabulary shared by the library and its backends: where a point falls on a
// window's frame, the keys the library understands, and the modifier bits.

// Where a screen point falls on a window, as the library's frame defines it.
enum class THitArea {
  Nowhere,
  Client,
  Caption,
  MinimizeBox,
  MaximizeBox,
  CloseBox,
  Left,
  Right,
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Icon  // the caption's small icon, which opens the window menu
};

// Key codes the library understands; backends translate theirs into these.
enum TKey : int {
  VK_NONE = 0,
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_F4 = 0x73
};
enum TShiftBits : int { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
