#pragma once
// The library's own popup window for a menu: a borderless native window above every other,
// which never takes the keyboard focus, drawn by Look into the pixels the native window lends,
// like every window of the library. It exists only while the menu is shown.
#include <vector>

#include "forms/LookMenu.h"
#include "platform/Platform.h"

class TMenuWindow {
 public:
  TMenuWindow() = default;
  ~TMenuWindow();
  TMenuWindow(const TMenuWindow&) = delete;
  TMenuWindow& operator=(const TMenuWindow&) = delete;

  // Shows Items with the menu's top-left corner at At (screen coordinates), nothing highlighted.
  void Show(const std::vector<Look::TMenuItem>& Items, TPoint At);
  void Hide();
  bool Visible() const { return FHandle != 0; }
  TNativeWindow Handle() const { return FHandle; }
  // Screen coordinates.
  const TRect& BoundsRect() const { return FBounds; }
  const std::vector<Look::TMenuItem>& Items() const { return FItems; }
  // The item under the screen point, separators included; -1 where there is none.
  int ItemAt(TPoint ScreenPoint) const;
  int Highlighted() const { return FHighlighted; }
  void SetHighlighted(int Index);

 private:
  void Paint();

  TNativeWindow FHandle = 0;
  TRect FBounds;
  std::vector<Look::TMenuItem> FItems;
  int FHighlighted = -1;
};
