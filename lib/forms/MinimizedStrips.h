#pragma once
// Where windows go when the library minimises them itself (no window manager runs): each
// becomes a caption strip along the bottom of the screen, left to right in the order they
// were minimised, in rows going up when one row is full. A strip that goes away (restored,
// hidden or destroyed) leaves no gap: the strips after it move up to close it.
#include <vector>

#include "objects/Rect.h"

class TForm;

class TMinimizedStrips {
 public:
  // Places Form after the others; its bounds become its strip's.
  void Add(TForm* Form);
  void Remove(TForm* Form);
  // Puts every visible strip at its place again (after one was hidden or shown).
  void Arrange();
  // In the order of minimising, hidden ones included.
  const std::vector<TForm*>& Forms() const { return FForms; }
  // The place of the Index-th visible strip on the screen.
  static TRect SlotRect(int Index);

 private:
  std::vector<TForm*> FForms;
};
