#include "forms/MenuWindow.h"

TMenuWindow::~TMenuWindow() {
  if (FHandle && HasPlatform()) Platform().DestroyWindow(FHandle);
}

void TMenuWindow::Show(const std::vector<Look::TMenuItem>& Items, TPoint At) {
  Hide();
  FItems = Items;
  FHighlighted = -1;
  TPoint size = Look::MenuSize(FItems);
  FBounds = Bounds(At.X, At.Y, size.X, size.Y);
  FHandle = Platform().CreatePopupWindow(FBounds);
  Platform().ShowWindow(FHandle, true);
  Paint();
}

void TMenuWindow::Hide() {
  if (!FHandle) return;
  TNativeWindow handle = FHandle;
  FHandle = 0;
  Platform().DestroyWindow(handle);
}

int TMenuWindow::ItemAt(TPoint ScreenPoint) const {
  if (!FHandle) return -1;
  return Look::MenuItemAt(FItems, TPoint{ScreenPoint.X - FBounds.Left, ScreenPoint.Y - FBounds.Top},
                          FBounds.Width());
}

void TMenuWindow::SetHighlighted(int Index) {
  if (Index == FHighlighted) return;
  FHighlighted = Index;
  if (FHandle) Paint();
}

// A menu is small and changes only on input, so it is painted at once rather than when the
// loop is idle: the highlight follows the pointer without waiting for the windows' paints.
void TMenuWindow::Paint() {
  TSurface& pixels = Platform().WindowPixels(FHandle);
  Look::PaintMenu(pixels, FItems, FHighlighted);
  Platform().Present(FHandle, pixels.BoundsRect());
}
