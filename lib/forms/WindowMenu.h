#pragma once
// The window menu every framed window has: Restore, Move, Size, Minimise, Maximise and Close,
// each enabled as the window's state allows (a dialog's frame allows Move and Close only).
// Alt+Space or a press on the caption's icon opens it below the icon, or above it where the
// screen ends; a second press on the icon closes it, and a double click there closes the
// window. Up and Down move the highlight over the enabled items and wrap, Enter chooses,
// Escape closes the menu, and an item's underlined letter chooses it. A release over an item
// chooses it; a press elsewhere closes the menu and goes on to what lies there. The menu
// closes too when its window is closed, hidden or deactivated. Move and Size hand the window
// to a keyboard tracker (KeyboardTracker.h) until Enter, Escape or a press.
#include <vector>

#include "forms/KeyboardTracker.h"
#include "forms/MenuWindow.h"

class TDesktop;
class TForm;

class TWindowMenu {
 public:
  enum TCommand { cmRestore, cmMove, cmSize, cmMinimize, cmMaximize, cmClose };

  explicit TWindowMenu(TDesktop& Desktop) : FDesktop(Desktop) {}

  // ByKeyboard highlights the first enabled item; a menu opened by the mouse starts with none.
  void Open(TForm* Form, bool ByKeyboard);
  void Close();
  bool IsOpen() const { return FWindow.Visible(); }
  TForm* Owner() const { return FOwner; }
  const TMenuWindow& Window() const { return FWindow; }
  const TKeyboardTracker& Tracker() const { return FTracker; }
  // The item of a command, as it is shown now.
  int IndexOf(TCommand Command) const;

  // The desktop hands every event here first; true when the menu or the tracker took it.
  bool Intercept(const TPlatformEvent& Event);
  // A press on Form's caption icon while the menu is closed.
  void IconPressed(TForm* Form, int Clicks);
  void FormDeactivated(TForm* Form);
  void FormGone(TForm* Form);

 private:
  bool OpenByKey(const TPlatformEvent& Event);
  bool TrackerEvent(const TPlatformEvent& Event);
  bool MenuPress(const TPlatformEvent& Event);
  bool MenuMove(const TPlatformEvent& Event);
  bool MenuRelease(const TPlatformEvent& Event);
  void MenuKey(const TPlatformEvent& Event);
  bool Selectable(int Index) const;
  void MoveHighlight(int Direction);
  void Choose(int Index);
  void Execute(TForm* Form, TCommand Command);
  TPoint PlaceFor(const TForm& Form, TPoint Size) const;

  TDesktop& FDesktop;
  TMenuWindow FWindow;
  TForm* FOwner = nullptr;
  std::vector<int> FCommands;  // per item a TCommand, -1 for the separator
  TKeyboardTracker FTracker;
};
