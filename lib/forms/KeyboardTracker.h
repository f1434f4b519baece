#pragma once
// Moving or sizing a window by the keyboard, as its window menu's Move and Size start it. Each
// arrow key moves the window, or the edges being sized, by 8 pixels at 96 pixels per inch
// (scaled like the frame elsewhere). When sizing, the first horizontal arrow picks the left or
// right edge it points to and the first vertical one the top or bottom edge; later arrows
// move the edges picked. Enter or a mouse press keeps the new bounds, Escape puts the old ones
// back; the window is never sized below the library's minimum.
#include "objects/Rect.h"

class TForm;

class TKeyboardTracker {
 public:
  enum class TMode { Move, Size };

  void Start(TForm* Form, TMode Mode);
  bool Active() const { return FForm != nullptr; }
  TForm* Form() const { return FForm; }
  TMode Mode() const { return FMode; }
  // Every key goes here while the tracker runs; those it does not know do nothing.
  void KeyDown(int Key);
  // Ends the move or size, keeping the bounds it reached or going back to the old ones.
  void End(bool Keep);
  // The window is going: the tracker lets go of it without touching it.
  void Forget() { FForm = nullptr; }

 private:
  void Step(int Dx, int Dy);

  TForm* FForm = nullptr;
  TMode FMode = TMode::Move;
  TRect FStart;
  int FHorizontal = 0;  // the edge being sized: -1 left, 1 right, 0 none yet
  int FVertical = 0;    // -1 top, 1 bottom
};
