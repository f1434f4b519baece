// A form's window state: normal, maximised to fill the screen, or minimised (by the window
// manager, or to a strip of the library's own).
#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/Look.h"
#include "forms/Screen.h"

void TForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  TWindowState old = FWindowState;
  FWindowState = Value;
  bool fromStrip = old == wsMinimized && FStripped;
  if (fromStrip) {
    FStripped = false;
    if (FHost) FHost->Desktop().Strips().Remove(this);
  }
  // The bounds of the normal state, as they were before; a window manager keeps them while
  // the window is iconified.
  TRect normal = fromStrip ? FBoundsBeforeMinimize : FBounds;
  bool wasMaximized =
      old == wsMaximized || (old == wsMinimized && FStateBeforeMinimize == wsMaximized);
  if (wasMaximized) normal = FRestoreBounds;
  if (Value == wsMaximized) {
    FRestoreBounds = normal;
    // The borders lie outside the screen: the caption and the client area fill it. A window
    // manager keeps windows on the screen, so under one the whole window fills it instead.
    TRect r = Screen->BoundsRect();
    int border = Platform().WindowSystemMovesWindows() ? 0 : Look::ScreenMetrics().BorderWidth;
    SetBoundsRect(TRect{r.Left - border, r.Top - border, r.Right + border, r.Bottom + border});
  } else if (Value == wsNormal) {
    SetBoundsRect(normal);
  } else {
    Minimize(old);
  }
  if (old == wsMinimized) Invalidate();
  InvalidateFrame();
  // A window back from its strip comes to the front, as one the window manager restores.
  if (fromStrip && Visible() && FHost) {
    FHost->Desktop().BringToFront(this);
    FHost->Desktop().Activate(this);
  }
}

void TForm::Minimize(TWindowState From) {
  FStateBeforeMinimize = From;
  FBoundsBeforeMinimize = FBounds;
  if (!Platform().WindowSystemMovesWindows() && FHost) {
    FStripped = true;
    FHost->Desktop().Strips().Add(this);
    FHost->Desktop().BringToFront(this);  // the top of the strips, below the windows
  } else if (FHandle) {
    Platform().MinimizeWindow(FHandle);
  }
  if (FHost && FHost->Desktop().ActiveForm() == this) FHost->Desktop().Activate(nullptr);
}

TWindowState TForm::RestoreState() const {
  return FWindowState == wsMinimized ? FStateBeforeMinimize : wsNormal;
}

bool TForm::Showing() const { return Visible() && (FWindowState != wsMinimized || FStripped); }

THitArea TForm::FrameHitTest(TPoint P) const {
  if (FStripped) return Look::HitTestMinimized(Width(), Height(), P);
  return Look::HitTestFrame(Width(), Height(), P, IsDialog());
}
