/*
 * Keeps the minimised forms in a list and lays the visible ones out in a grid from the screen's
 * bottom left. Slots are counted over visible forms only, so a hidden one keeps its list position
 * but takes no space.
 */
#include "forms/MinimizedStrips.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/Look.h"
#include "forms/Screen.h"

void TMinimizedStrips::Add(TForm* Form) {
  if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
  Arrange();
}

void TMinimizedStrips::Remove(TForm* Form) {
  auto it = std::find(FForms.begin(), FForms.end(), Form);
  if (it == FForms.end()) return;
  FForms.erase(it);
  Arrange();
}

void TMinimizedStrips::Arrange() {
  int slot = 0;
  for (TForm* form : FForms)
    if (form->Visible()) form->SetBoundsRect(SlotRect(slot++));
}

TRect TMinimizedStrips::SlotRect(int Index) {
  TRect screen = Screen->BoundsRect();
  TPoint size = Look::MinimizedSize();
  int perRow = std::max(1, screen.Width() / size.X);
  int column = Index % perRow, row = Index / perRow;
  // With five strips to a row, Index 7 falls in column 2, row 1.
  return Bounds(screen.Left + column * size.X, screen.Bottom - (row + 1) * size.Y, size.X, size.Y);
}
