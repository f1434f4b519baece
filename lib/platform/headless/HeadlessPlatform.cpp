/*
 * Keeps each window as a record in a map, with the stacking order as a separate list of handles;
 * creating and destroying a window change both. The library paints into the surface WindowPixels
 * returns, then Present only notes what changed, and ComposeScreen later draws from those same
 * surfaces. Input comes from two queues that NextEvent drains, events before actions. Calls that
 * look a window up through Find do nothing to the records when the handle is unknown.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>

#include "graphics/Raster.h"

namespace {
// The desktop behind every window: a plain teal, so window edges stand out in snapshots.
constexpr TPixel DesktopColor = PixelRGB(0, 128, 128);
}  // namespace

THeadlessPlatform::THeadlessPlatform(TRect Screen, int PixelsPerInch)
    : FScreen(Screen), FPixelsPerInch(PixelsPerInch) {}

// Map entries stay in place while others come and go, so the pointer holds until this window is
// destroyed.
THeadlessPlatform::TWindow* THeadlessPlatform::Find(TNativeWindow Handle) {
  auto it = FWindows.find(Handle);
  return it == FWindows.end() ? nullptr : &it->second;
}

const THeadlessPlatform::TWindow* THeadlessPlatform::Window(TNativeWindow Handle) const {
  auto it = FWindows.find(Handle);
  return it == FWindows.end() ? nullptr : &it->second;
}

TNativeWindow THeadlessPlatform::CreateWindow(const TRect& Bounds, const std::string& Title) {
  // Handles count up from 1 and are not reused, which leaves 0 free to mean that no window has the
  // capture.
  TNativeWindow handle = FNextHandle++;
  TWindow& window = FWindows[handle];
  window.Bounds = Bounds;
  window.Title = Title;
  FZOrder.push_back(handle);
  return handle;
}

TNativeWindow THeadlessPlatform::CreatePopupWindow(const TRect& Bounds) {
  TNativeWindow handle = CreateWindow(Bounds, "");
  FWindows[handle].Popup = true;
  return handle;
}

void THeadlessPlatform::DestroyWindow(TNativeWindow Window) {
  FWindows.erase(Window);
  // ComposeScreen looks up every handle in this list with at(), which throws when the record is
  // gone, so the handle must leave both.
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), Window), FZOrder.end());
  if (FCapture == Window) FCapture = 0;
}

void THeadlessPlatform::SetWindowBounds(TNativeWindow Window, const TRect& Bounds) {
  // The pixels keep their old size until WindowPixels is next called, and no event is queued about
  // the change.
  if (TWindow* w = Find(Window)) w->Bounds = Bounds;
}

void THeadlessPlatform::SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) {
  if (TWindow* w = Find(Window)) {
    w->MinimumWidth = Width;
    w->MinimumHeight = Height;
  }
}

void THeadlessPlatform::SetWindowTitle(TNativeWindow Window, const std::string& Title) {
  if (TWindow* w = Find(Window)) w->Title = Title;
}

void THeadlessPlatform::SetWindowIcon(TNativeWindow Window, const TSurface& Icon) {
  if (TWindow* w = Find(Window)) w->Icon = Icon.Clone();
}

void THeadlessPlatform::ShowWindow(TNativeWindow Window, bool Visible) {
  if (TWindow* w = Find(Window)) {
    w->Visible = Visible;
    // Showing also restores a minimised window; hiding leaves the flag as it was.
    if (Visible) w->Minimized = false;
  }
}

void THeadlessPlatform::MinimizeWindow(TNativeWindow Window) {
  if (TWindow* w = Find(Window)) w->Minimized = true;
}

// Brings the window to the top and restores it if minimised, but a hidden window stays hidden.
void THeadlessPlatform::RaiseWindow(TNativeWindow Window) {
  auto it = std::find(FZOrder.begin(), FZOrder.end(), Window);
  if (it == FZOrder.end()) return;
  FZOrder.erase(it);
  FZOrder.push_back(Window);
  if (TWindow* w = Find(Window)) {
    w->Minimized = false;
    ++w->RaiseCount;
  }
}

// A window's pixels are a mapping of their own, so that closing it gives them back to the
// system at once; while it is sized a few pixels at a time, the same mapping serves.
TSurface& THeadlessPlatform::WindowPixels(TNativeWindow Window) {
  static TSurface none;
  TWindow* w = Find(Window);
  // Unknown handles share one static surface, emptied on each such call so that nothing painted
  // for an earlier one remains.
  if (!w) return none = TSurface();
  // Inverted bounds give an empty surface: a width of -6 becomes 0.
  const int width = std::max(0, w->Bounds.Width()), height = std::max(0, w->Bounds.Height());
  // At an unchanged size the earlier painting stays, so the library may repaint just a part.
  if (w->Pixels.Width() != width || w->Pixels.Height() != height)
    w->Pixels.Resize(width, height, PixelRGB(0, 0, 0), TPixelMemory::Mapped);
  return w->Pixels;
}

// Nothing to copy: the record shows the very pixels the library painted.
void THeadlessPlatform::Present(TNativeWindow Window, const TRect& Changed) {
  TWindow* w = Find(Window);
  if (!w) return;
  // Clipped to the surface: a change spanning 0 to 200 across on pixels 100 wide is recorded as 0
  // to 100.
  w->LastPresented = Intersect(Changed, w->Pixels.BoundsRect());
  ++w->PresentCount;
}

bool THeadlessPlatform::NextEvent(TPlatformEvent& Event, bool Block) {
  // An action may queue no event, hence the loop. Without Block no action runs.
  while (FEvents.empty() && Block && !FActions.empty()) {
    std::function<void()> action = std::move(FActions.front());
    // Taken off the queue before it runs, so an action that itself calls NextEvent does not start
    // again.
    FActions.pop_front();
    action();
  }
  if (FEvents.empty()) return false;
  Event = FEvents.front();
  FEvents.pop_front();
  return true;
}

TSurface THeadlessPlatform::ComposeScreen() const {
  TSurface screen(FScreen.Width(), FScreen.Height(), DesktopColor);
  for (TNativeWindow handle : FZOrder) {
    const TWindow& w = FWindows.at(handle);
    if (!w.Visible || w.Minimized || w.PresentCount == 0 || w.Pixels.IsEmpty()) continue;
    TRect at = w.Bounds;
    // From screen to snapshot coordinates: with the screen's left edge at 100, a window at 150 is
    // drawn at 50.
    OffsetRect(&at, -FScreen.Left, -FScreen.Top);
    // The size comes from the pixels, not the bounds, so a window resized but not yet repainted is
    // drawn unscaled.
    at.Right = at.Left + w.Pixels.Width();
    at.Bottom = at.Top + w.Pixels.Height();
    Raster::StretchCopy(screen, screen.BoundsRect(), at, w.Pixels);
  }
  return screen;
}
