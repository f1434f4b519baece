/*
 * Turns key presses into new bounds for one form. Start remembers the form and its bounds, arrows
 * go through Step, and End either leaves the result or restores what Start saved. A non-null FForm
 * is the only sign of a running tracker, so keys after End or Forget do nothing.
 */
#include "forms/KeyboardTracker.h"

#include <algorithm>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/Look.h"
#include "forms/PropertyValues.h"

namespace {
constexpr int StepAt96 = 8;
}  // namespace

void TKeyboardTracker::Start(TForm* Form, TMode Mode) {
  FForm = Form;
  FMode = Mode;
  FStart = Form->BoundsRect();
  FHorizontal = FVertical = 0;
}

void TKeyboardTracker::KeyDown(int Key) {
  if (!FForm) return;
  switch (Key) {
    case VK_LEFT:
      return Step(-1, 0);
    case VK_RIGHT:
      return Step(1, 0);
    case VK_UP:
      return Step(0, -1);
    case VK_DOWN:
      return Step(0, 1);
    case VK_RETURN:
      return End(true);
    case VK_ESCAPE:
      return End(false);
    default:
      return;
  }
}

void TKeyboardTracker::Step(int Dx, int Dy) {
  // At 144 pixels per inch a step is 8 * 144 / 96 = 12 pixels.
  int step = std::max(1, MulDiv(StepAt96, Look::ScreenMetrics().PixelsPerInch, 96));
  TRect r = FForm->BoundsRect();
  if (FMode == TMode::Move) {
    OffsetRect(&r, Dx * step, Dy * step);
    FForm->SetBoundsRect(r);
    return;
  }
  // A picked edge stays picked until the next Start: Right and then Left moves the right edge out
  // and back, and never touches the left one.
  if (Dx != 0 && FHorizontal == 0) FHorizontal = Dx;
  if (Dy != 0 && FVertical == 0) FVertical = Dy;
  if (Dx != 0 && FHorizontal < 0)
    r.Left = std::min(r.Left + Dx * step, r.Right - TDesktop::MinimumWidth());
  if (Dx != 0 && FHorizontal > 0)
    r.Right = std::max(r.Right + Dx * step, r.Left + TDesktop::MinimumWidth());
  if (Dy != 0 && FVertical < 0)
    r.Top = std::min(r.Top + Dy * step, r.Bottom - TDesktop::MinimumHeight());
  if (Dy != 0 && FVertical > 0)
    r.Bottom = std::max(r.Bottom + Dy * step, r.Top + TDesktop::MinimumHeight());
  FForm->SetBoundsRect(r);
}

void TKeyboardTracker::End(bool Keep) {
  TForm* form = FForm;
  // Cleared first, so the tracker already counts as stopped while the form takes its old bounds
  // back.
  FForm = nullptr;
  if (form && !Keep) form->SetBoundsRect(FStart);
}
