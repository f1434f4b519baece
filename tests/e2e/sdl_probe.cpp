// Drives the SDL backend directly, the way the library would: two windows with known
// pictures, then every event as one JSON line on stdout. probe_test.sh steers it with
// xdotool and compares the screen with the pictures it writes (as PPM) on --dump DIR.
//
// Reactions: a press in a window captures the mouse until the release (a press on A's
// caption drags A when no window manager does it); keys M/N move window B over window A
// and back, R resizes A, P gives it a picture of half its size, H hides B, S shows it
// elsewhere without presenting, I minimizes A, Q quits; a close request destroys B, or ends the
// probe for A.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "objects/Exception.h"
#include "pixels/Surface.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr int CaptionHeight = 20;
constexpr int CornerSize = 6;
const TRect StartA = Bounds(10, 10, 200, 150);
const TRect PlaceA = Bounds(100, 80, 200, 150);
const TRect PlaceB = Bounds(400, 300, 160, 120);
// Wider than A: the library's own size is shown as it is, and the minimum comes down to it.
const TPoint MinimumA{240, 40};
const TRect OverA = Bounds(150, 100, 160, 120);
const TRect ElsewhereB = Bounds(600, 50, 160, 120);
const TRect GrownA = Bounds(100, 80, 240, 180);

TSurface PictureA(int Width, int Height) {
  TSurface Picture(Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Picture.At(X, Y) = PixelRGB(uint8_t(X), uint8_t(Y), uint8_t(X + 2 * Y));
  return Picture;
}

TSurface PictureB(int Width, int Height);

// Where key P puts a picture of half the window's size into A.
constexpr TPoint PatchAt{7, 5};

// Key P's patch, B's picture of half Picture's size, put into Picture; the part it covers.
TRect PutPatch(TSurface& Picture) {
  TSurface Patch = PictureB(Picture.Width() / 2, Picture.Height() / 2);
  for (int Y = 0; Y < Patch.Height(); ++Y)
    std::copy_n(Patch.Row(Y), Patch.Width(), Picture.Row(Y + PatchAt.Y) + PatchAt.X);
  return Bounds(PatchAt.X, PatchAt.Y, Patch.Width(), Patch.Height());
}

// A at Bounds' size with key P's patch in it.
TSurface Patched(const TRect& Bounds) {
  TSurface Picture = PictureA(Bounds.Width(), Bounds.Height());
  PutPatch(Picture);
  return Picture;
}

TSurface PictureB(int Width, int Height) {
  TSurface Picture(Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X)
      Picture.At(X, Y) = PixelRGB(uint8_t(255 - X), uint8_t(128 + (Y & 15)), uint8_t(3 * Y));
  return Picture;
}

// 32 by 32; the top-left pixel is 0xFF102030, which probe_test.sh looks for.
TSurface IconPicture() {
  TSurface Icon(32, 32);
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X)
      Icon.At(X, Y) = PixelRGB(uint8_t(0x10 + 7 * X), 0x20, uint8_t(0x30 + 7 * Y));
  return Icon;
}

void WritePpm(const std::string& Path, const TSurface& Picture) {
  FILE* File = std::fopen(Path.c_str(), "wb");
  if (!File) return;
  std::fprintf(File, "P6\n%d %d\n255\n", Picture.Width(), Picture.Height());
  for (int Y = 0; Y < Picture.Height(); ++Y)
    for (int X = 0; X < Picture.Width(); ++X) {
      TPixel P = Picture.At(X, Y);
      unsigned char Rgb[3] = {uint8_t(P >> 16), uint8_t(P >> 8), uint8_t(P)};
      std::fwrite(Rgb, 1, 3, File);
    }
  std::fclose(File);
}

const char* KindName(TEventKind Kind) {
  switch (Kind) {
    case TEventKind::MouseDown:
      return "MouseDown";
    case TEventKind::MouseUp:
      return "MouseUp";
    case TEventKind::MouseMove:
      return "MouseMove";
    case TEventKind::KeyDown:
      return "KeyDown";
    case TEventKind::KeyUp:
      return "KeyUp";
    case TEventKind::CloseRequest:
      return "CloseRequest";
    case TEventKind::Moved:
      return "Moved";
    case TEventKind::Resized:
      return "Resized";
    case TEventKind::Activated:
      return "Activated";
    case TEventKind::Deactivated:
      return "Deactivated";
    case TEventKind::Minimized:
      return "Minimized";
    case TEventKind::Restored:
      return "Restored";
    case TEventKind::Quit:
      return "Quit";
    default:
      return "None";
  }
}

class TProbe : public IPlatformClient {
 public:
  explicit TProbe(IPlatform& Platform) : FPlatform(Platform) {}

  THitArea HitTest(TNativeWindow Window, TPoint Point) override {
    if (Window != FA) return THitArea::Client;
    TRect A = FBoundsA;
    if (!A.Contains(Point)) return THitArea::Nowhere;
    if (Point.X >= A.Right - CornerSize && Point.Y >= A.Bottom - CornerSize)
      return THitArea::BottomRight;
    return Point.Y < A.Top + CaptionHeight ? THitArea::Caption : THitArea::Client;
  }

  void Open(const char* DumpDir) {
    FA = FPlatform.CreateWindow(StartA, "untitled");
    FPlatform.SetWindowTitle(FA, "probe A");
    FPlatform.SetWindowIcon(FA, IconPicture());
    FPlatform.SetWindowMinimumSize(FA, MinimumA.X, MinimumA.Y);
    FPlatform.ShowWindow(FA, true);
    FPlatform.SetWindowBounds(FA, PlaceA);
    FBoundsA = PlaceA;
    SDL_Window* NativeA = SDL_GetWindowFromID(Uint32(FA));
    bool Mapped = NativeA && (SDL_GetWindowFlags(NativeA) & SDL_WINDOW_SHOWN);
    TSurface A = PictureA(PlaceA.Width(), PlaceA.Height());
    // The library paints straight into the window system's buffer: no copy of its own.
    bool Direct = FPlatform.WindowPixels(FA).Data() == SDL_GetWindowSurface(NativeA)->pixels;
    std::printf("{\"event\":\"before-present\",\"mapped\":%s,\"direct\":%s}\n",
                Mapped ? "true" : "false", Direct ? "true" : "false");
    Show(FA, A);
    FFirstFrame = TClock::now();

    FB = FPlatform.CreateWindow(PlaceB, "probe B");
    FPlatform.ShowWindow(FB, true);
    TSurface B = PictureB(PlaceB.Width(), PlaceB.Height());
    Show(FB, B);
    FPlatform.RaiseWindow(FA);
    if (DumpDir) {
      WritePpm(std::string(DumpDir) + "/A.ppm", A);
      WritePpm(std::string(DumpDir) + "/B.ppm", B);
      WritePpm(std::string(DumpDir) + "/A-grown.ppm", PictureA(GrownA.Width(), GrownA.Height()));
      WritePpm(std::string(DumpDir) + "/A-patched.ppm", Patched(GrownA));
    }
  }

  TClock::time_point FirstFrame() const { return FFirstFrame; }

  const char* Name(TNativeWindow Window) const {
    return Window == 0 ? "none" : Window == FA ? "A" : Window == FB ? "B" : "other";
  }

  // False once the probe should end.
  bool Handle(const TPlatformEvent& Event) {
    Print(Event);
    switch (Event.Kind) {
      case TEventKind::MouseDown:
        FPlatform.CaptureMouse(Event.Window, true);
        StartDrag(Event);
        break;
      case TEventKind::MouseMove:
        if (FDragging) Drag(TPoint{Event.X, Event.Y});
        break;
      case TEventKind::MouseUp:
        FPlatform.CaptureMouse(Event.Window, false);
        FDragging = false;
        break;
      case TEventKind::Moved:
        if (Event.Window == FA)
          OffsetRect(&FBoundsA, Event.X - FBoundsA.Left, Event.Y - FBoundsA.Top);
        break;
      case TEventKind::Resized:
        if (Event.Window == FA) {
          // As the library does: the window's bounds follow, then its new picture.
          FBoundsA = Bounds(FBoundsA.Left, FBoundsA.Top, Event.Width, Event.Height);
          FPlatform.SetWindowBounds(FA, FBoundsA);
          Show(FA, PictureA(Event.Width, Event.Height));
        }
        break;
      case TEventKind::KeyDown:
        return HandleKey(Event.Key);
      case TEventKind::CloseRequest:
        if (Event.Window == FA) return false;
        if (Event.Window == FB) {
          FPlatform.DestroyWindow(FB);
          std::printf("{\"event\":\"destroyed\",\"window\":\"B\"}\n");
          FB = 0;
          FPlatform.RaiseWindow(FA);  // the next window takes the focus, as the library does
        }
        break;
      default:
        break;
    }
    return true;
  }

 private:
  // Without a window manager the library moves a window by its caption itself, while it
  // holds the mouse captured; the probe does the same.
  void StartDrag(const TPlatformEvent& Event) {
    TPoint Point{Event.X, Event.Y};
    if (FPlatform.WindowSystemMovesWindows() || Event.Window != FA ||
        HitTest(FA, Point) != THitArea::Caption)
      return;
    FDragging = true;
    FDragStart = Point;
    FDragOrigin = TPoint{FBoundsA.Left, FBoundsA.Top};
  }

  void Drag(TPoint Point) {
    FBoundsA = Bounds(FDragOrigin.X + Point.X - FDragStart.X,
                      FDragOrigin.Y + Point.Y - FDragStart.Y, FBoundsA.Width(), FBoundsA.Height());
    FPlatform.SetWindowBounds(FA, FBoundsA);
  }

  bool HandleKey(int Key) {
    switch (Key) {
      case 'M':
        if (FB) {
          FPlatform.SetWindowBounds(FB, OverA);
          FPlatform.RaiseWindow(FB);
        }
        break;
      case 'N':
        if (FB) FPlatform.SetWindowBounds(FB, PlaceB);
        break;
      case 'R':
        FPlatform.SetWindowBounds(FA, GrownA);
        FBoundsA = GrownA;
        Show(FA, PictureA(GrownA.Width(), GrownA.Height()));
        break;
      case 'H':
        if (FB) FPlatform.ShowWindow(FB, false);
        FPlatform.RaiseWindow(FA);
        break;
      case 'S':
        if (FB) {
          FPlatform.ShowWindow(FB, true);
          FPlatform.SetWindowBounds(FB, ElsewhereB);
        }
        break;
      case 'P': {  // a new picture in part of the window, and only that part presented
        FPlatform.Present(FA, PutPatch(FPlatform.WindowPixels(FA)));
        break;
      }
      case 'I':
        FPlatform.MinimizeWindow(FA);
        break;
      case 'Q':
        return false;
      default:
        return true;
    }
    std::printf("{\"event\":\"did\",\"key\":\"%c\"}\n", char(Key));
    return true;
  }

  // Paints Picture (of the window's size) into Window's pixels and presents them whole.
  void Show(TNativeWindow Window, const TSurface& Picture) {
    TSurface& Pixels = FPlatform.WindowPixels(Window);
    if (Pixels.Width() != Picture.Width() || Pixels.Height() != Picture.Height()) {
      std::printf("{\"event\":\"lent-size\",\"width\":%d,\"height\":%d}\n", Pixels.Width(),
                  Pixels.Height());
      return;
    }
    std::copy_n(Picture.Data(), size_t(Picture.Width()) * Picture.Height(), Pixels.Data());
    FPlatform.Present(Window, Picture.BoundsRect());
  }

  void Print(const TPlatformEvent& E) const {
    std::printf("{\"event\":\"%s\",\"window\":\"%s\",\"x\":%d,\"y\":%d", KindName(E.Kind),
                Name(E.Window), E.X, E.Y);
    if (E.Kind == TEventKind::Resized)
      std::printf(",\"width\":%d,\"height\":%d", E.Width, E.Height);
    if (E.Kind == TEventKind::MouseDown || E.Kind == TEventKind::MouseUp)
      std::printf(",\"button\":%d,\"clicks\":%d", E.Button, E.Clicks);
    if (E.Kind == TEventKind::KeyDown || E.Kind == TEventKind::KeyUp)
      std::printf(",\"key\":%d", E.Key);
    std::printf(",\"shift\":%d}\n", E.Shift);
    std::fflush(stdout);
  }

  IPlatform& FPlatform;
  TNativeWindow FA = 0;
  TNativeWindow FB = 0;
  TRect FBoundsA = PlaceA;
  TClock::time_point FFirstFrame;
  bool FDragging = false;
  TPoint FDragStart;
  TPoint FDragOrigin;
};

// TESSERA_LAUNCH_NS is the wall clock (ns since the epoch) just before the probe was started,
// so the figure includes loading the program and its libraries.
double MillisecondsSinceLaunch(TClock::time_point Then) {
  const char* Launch = std::getenv("TESSERA_LAUNCH_NS");
  if (!Launch) return -1;
  auto WallThen = std::chrono::system_clock::now() - (TClock::now() - Then);
  double ThenNs = double(
      std::chrono::duration_cast<std::chrono::nanoseconds>(WallThen.time_since_epoch()).count());
  return (ThenNs - std::atof(Launch)) / 1e6;
}

}  // namespace

int main(int ArgCount, char** Args) {
  TClock::time_point Start = TClock::now();
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const char* DumpDir = nullptr;
  for (int I = 1; I + 1 < ArgCount; ++I)
    if (std::strcmp(Args[I], "--dump") == 0) DumpDir = Args[I + 1];
  try {
    std::unique_ptr<IPlatform> Platform = CreateSdlPlatform();
    TProbe Probe(*Platform);
    Platform->SetClient(&Probe);
    TRect Screen = Platform->ScreenRect();
    // Asked before any window exists, as the program's first form asks: the window the
    // backend makes to read it on SDL's connection is the one A then gets.
    int PixelsPerInch = Platform->PixelsPerInch();
    Probe.Open(DumpDir);
    double InMain = std::chrono::duration<double, std::milli>(Probe.FirstFrame() - Start).count();
    std::printf(
        "{\"event\":\"ready\",\"wm\":%s,\"ppi\":%d,\"screen\":[%d,%d,%d,%d],"
        "\"first_frame_ms_in_main\":%.1f,\"first_frame_ms_since_launch\":%.1f}\n",
        Platform->WindowSystemMovesWindows() ? "true" : "false", PixelsPerInch,
        Screen.Left, Screen.Top, Screen.Right, Screen.Bottom, InMain,
        MillisecondsSinceLaunch(Probe.FirstFrame()));
    std::fflush(stdout);
    TPlatformEvent Event;
    while (Platform->NextEvent(Event, true))
      if (!Probe.Handle(Event)) break;
  } catch (const Exception& Error) {
    std::fprintf(stderr, "%s\n", Error.Message().c_str());
    return 1;
  }
  std::printf("{\"event\":\"exit\"}\n");
  return 0;
}
