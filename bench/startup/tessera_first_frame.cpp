// The real program on the SDL backend, wrapped so that a benchmark can time its start-up.
//
//   tessera_first_frame           ends the process right after the first frame of a shown
//                                 window has reached the X server (status 0)
//   tessera_first_frame --close   then asks that window (the launcher) to close instead, so
//                                 the program shuts down the ordinary way
//   tessera_first_frame --stay    goes on as build/tessera does, for run.sh to look at the
//                                 frame on the screen
//
// The wrapper forwards every call to the SDL backend unchanged; the program is the same
// code as build/tessera and reads no arguments itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <set>
#include <utility>

#include "forms/WinMain.h"
#include "objects/Exception.h"
#include "platform/ForwardingPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

enum class TFirstFrameAction { Exit, Close, Stay };

// Outlives the backend, which the program destroys on its way out.
bool FirstFrameShown = false;

class TFirstFrameBackend final : public TForwardingPlatform {
 public:
  TFirstFrameBackend(std::unique_ptr<IPlatform> Inner, TFirstFrameAction Action)
      : TForwardingPlatform(std::move(Inner)), FAction(Action) {}

  void DestroyWindow(TNativeWindow Window) override {
    FShown.erase(Window);
    TForwardingPlatform::DestroyWindow(Window);
  }
  void ShowWindow(TNativeWindow Window, bool Visible) override {
    if (Visible)
      FShown.insert(Window);
    else
      FShown.erase(Window);
    TForwardingPlatform::ShowWindow(Window, Visible);
  }

  // A hidden window's picture reaches no screen, so only a shown window's counts. The SDL
  // backend maps the window and puts the picture up (synchronised with the server) before
  // returning, so the frame is on the screen once the call is back.
  void Present(TNativeWindow Window, const TRect& Changed) override {
    TForwardingPlatform::Present(Window, Changed);
    if (FirstFrameShown || !FShown.count(Window)) return;
    FirstFrameShown = true;
    if (FAction == TFirstFrameAction::Exit) std::_Exit(0);
    if (FAction == TFirstFrameAction::Stay) return;
    TPlatformEvent Close;
    Close.Kind = TEventKind::CloseRequest;
    Close.Window = Window;
    FQueued.push_back(Close);
  }

  bool NextEvent(TPlatformEvent& Event, bool Block) override {
    if (FQueued.empty()) return TForwardingPlatform::NextEvent(Event, Block);
    Event = FQueued.front();
    FQueued.pop_front();
    return true;
  }

 private:
  TFirstFrameAction FAction;
  std::set<TNativeWindow> FShown;
  std::deque<TPlatformEvent> FQueued;
};

bool ParseAction(int ArgumentCount, char** Arguments, TFirstFrameAction& Action) {
  Action = TFirstFrameAction::Exit;
  if (ArgumentCount == 1) return true;
  if (ArgumentCount != 2) return false;
  if (std::strcmp(Arguments[1], "--close") == 0)
    Action = TFirstFrameAction::Close;
  else if (std::strcmp(Arguments[1], "--stay") == 0)
    Action = TFirstFrameAction::Stay;
  else
    return false;
  return true;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  TFirstFrameAction Action;
  if (!ParseAction(ArgumentCount, Arguments, Action)) {
    std::fprintf(stderr, "usage: %s [--close | --stay]\n", Arguments[0]);
    return 2;
  }
  std::unique_ptr<IPlatform> Backend;
  try {
    Backend = CreateSdlPlatform();
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.Message().c_str());
    return 1;
  }
  int Result = RunProgram(std::make_unique<TFirstFrameBackend>(std::move(Backend), Action));
  if (!FirstFrameShown) {
    std::fprintf(stderr, "%s: the program ended before its first frame\n", Arguments[0]);
    return 1;
  }
  return Result;
}
