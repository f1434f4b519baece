// A session of the program recorded on the headless backend and replayed on a fresh one:
// each kind of recorded input leads the replay to the state the session ended in, pixel for
// pixel; a part of a recording, a broken one, and a changed picture file.
#include <fstream>
#include <functional>
#include <sstream>

#include "fMain.h"
#include "forms/ErrorBox.h"
#include "graphics/FontEngine.h"
#include "platform/RecordingPlatform.h"
#include "platform/ReplayPlatform.h"
#include "scenarios/PictureWindowFixture.h"
#include "support/PixelCompare.h"

namespace {

// What a session ended in: the screen, and each window's class, bounds and state, the window
// menu, the error boxes and the mouse capture in words.
struct TEndState {
  TSurface Screen;
  std::string Description;
};

std::string Describe(const THeadlessPlatform& Backend) {
  std::ostringstream out;
  for (const TForm* form : Application->Desktop().ZOrder()) {
    const TRect r = form->BoundsRect();
    out << form->ClassName().Str() << " " << r.Left << "," << r.Top << " " << r.Width() << "x"
        << r.Height() << " state " << int(form->WindowState()) << (form->Visible() ? "" : " hidden")
        << (form->Active() ? " active" : "") << "\n";
  }
  const TWindowMenu& menu = Application->Desktop().WindowMenu();
  out << "menu " << (menu.IsOpen() ? menu.Owner()->ClassName().Str() : "closed") << "\n";
  out << "capture " << Backend.MouseCaptured() << "\n";
  return out.str();
}

TEndState EndStateOf(const THeadlessPlatform& Backend) {
  return {Backend.ComposeScreen(), Describe(Backend)};
}

int FormsOfClass(const char* Name) {
  int count = 0;
  for (const TForm* form : Application->Desktop().ZOrder())
    if (form->ClassName().Str() == Name && form->Visible()) ++count;
  return count;
}

TForm* Newest() { return Screen->Forms(Screen->FormCount() - 1); }

std::vector<uint8_t> BrokenBmp() { return {'B', 'M', 1, 2, 3}; }

}  // namespace

class ReplayTest : public PictureWindowTest {
 protected:
  std::string RecordingFile() const { return "session.jsonl"; }

  void StartOn(std::unique_ptr<IPlatform> Platform) {
    Session = std::make_unique<TProgramSession>(std::move(Platform));
    Application->Initialize();
    Application->CreateForm(frmMain);
    frmMain->Show();
    Settle();
  }
  // As the end of a process would: faces loaded stay loaded for the process, and a replay
  // names the font files it opens itself.
  void EndSession() {
    Session.reset();
    frmMain = nullptr;
    TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);
    TFontFace::UseSources(TFontFace::TSources::System);
  }

  // The program run under a recorder with Steps, each once everything before it has been
  // handled (inside an error box's loop too, as a user's hand would); the state it ended in,
  // and whether Reached held then.
  TEndState Record(std::vector<std::function<void()>> Steps, const std::function<bool()>& Reached,
                   bool WindowManager = false) {
    auto headless = std::make_unique<THeadlessPlatform>();
    headless->SetWindowManager(WindowManager);
    Backend = headless.get();
    StartOn(std::make_unique<TRecordingPlatform>(std::move(headless), RecordingFile()));
    TEndState end;
    bool done = false;
    size_t step = 0;
    std::function<void()> next = [&] {
      if (step == Steps.size()) {
        end = EndStateOf(*Backend);
        ReachedAtEnd = Reached();
        done = true;
        return;
      }
      Steps[step++]();
      Backend->QueueAction(next);
    };
    Backend->QueueAction(next);
    for (int guard = 0; !done && guard < 100000; ++guard) Application->HandleMessage();
    EndSession();
    return end;
  }

  // The recording replayed on a fresh headless backend, until its end or Until events.
  // Handles differ from the recording's: a hidden window of the backend's own comes first.
  TEndState Replay(int64_t Until = -1) {
    auto reader = std::make_unique<TRecordingReader>(RecordingFile());
    EXPECT_EQ(reader->Error(), "");
    auto headless = std::make_unique<THeadlessPlatform>();
    headless->CreateWindow(TRect{0, 0, 10, 10}, "not the program's");
    headless->SetWindowManager(reader->Start().WindowManager);
    Backend = headless.get();
    TEndState end;
    TReplayPlatform::TOptions options;
    options.Until = Until;
    options.Finished = [this, &end] { end = EndStateOf(*Backend); };
    auto replay = std::make_unique<TReplayPlatform>(std::move(headless), std::move(reader),
                                                    std::move(options));
    Player = replay.get();
    StartOn(std::move(replay));
    for (int guard = 0; !Player->Over() && guard < 100000; ++guard) Application->HandleMessage();
    EXPECT_TRUE(Player->Over());
    Error = Player->Error();
    Differences = Player->Differences();
    Events = Player->EventsReplayed();
    EndSession();
    return end;
  }

  static void ExpectSame(const TEndState& Replayed, const TEndState& Recorded) {
    EXPECT_EQ(Replayed.Description, Recorded.Description);
    EXPECT_TRUE(SurfacesEqual(Recorded.Screen, Replayed.Screen, "replayed-screen"));
  }

  void ClickAt(TPoint At, int Clicks = 1) { Press(At, Clicks), Release(At); }
  void ClickOn(const TControl* Control) { ClickAt(CentreOf(Control)); }
  static TPoint CaptionOf(const TForm* Form) {
    return TPoint{Form->Left() + Form->Width() / 2, Form->Top() + 12};
  }
  void WindowSystem(TEventKind Kind, int X = 0, int Y = 0) {
    TPlatformEvent event;
    event.Kind = Kind;
    event.Window = Newest()->Handle();
    event.X = event.Width = X;
    event.Y = event.Height = Y;
    Backend->QueueEvent(event);
  }
  void KeyStroke(int Key) {
    TPlatformEvent event;
    event.Kind = TEventKind::KeyDown;
    event.Key = Key;
    Backend->QueueEvent(event);
    event.Kind = TEventKind::KeyUp;
    Backend->QueueEvent(event);
  }

  bool ReachedAtEnd = false;
  TReplayPlatform* Player = nullptr;
  std::string Error;
  std::vector<std::string> Differences;
  int64_t Events = 0;
};

TEST_F(ReplayTest, EachKindOfInputReplaysToTheStateItLedTo) {
  struct TCase {
    const char* Name;
    bool WindowManager;
    std::vector<std::function<void()>> Steps;
    std::function<bool()> Reached;  // the session really is in that state
  };
  auto openA = [this] { ClickOn(frmMain->btnNewFormA); };
  auto openBrokenC = [this] {
    WriteFile("BACK1.BMP", BrokenBmp());
    ClickOn(frmMain->btnNewFormC);
  };
  const TCase cases[] = {
      {"a window opened by a click", false, {openA}, [] { return FormsOfClass("TfrmFuncA") == 1; }},
      {"a window opened by the keyboard", false, {[this] { KeyStroke(VK_SPACE); }},
       [] { return Screen->FormCount() == 2; }},
      {"a caption double-clicked: maximised", false,
       {openA, [this] { ClickAt(CaptionOf(Newest())), ClickAt(CaptionOf(Newest()), 2); }},
       [] { return Newest()->WindowState() == wsMaximized; }},
      {"the minimise box: a minimised strip", false,
       {openA, [this] { ClickAt(CaptionBoxOf(Newest(), Look::TCaptionBox::Minimize)); }},
       [] { return Newest()->WindowState() == wsMinimized; }},
      {"the caption icon: an open window menu", false,
       {openA,
        [this] {
          TRect icon = Look::CaptionIconRect(Newest()->Width());
          ClickAt(TPoint{Newest()->Left() + icon.Left + icon.Width() / 2,
                         Newest()->Top() + icon.Top + icon.Height() / 2});
        }},
       [] { return Application->Desktop().WindowMenu().IsOpen(); }},
      {"a broken picture: an error box", false, {openBrokenC},
       [] { return !ErrorBoxes().empty() && ErrorBoxes().back()->Visible(); }},
      {"an error box dismissed", false, {openBrokenC, [this] { KeyStroke(VK_RETURN); }},
       [] { return ErrorBoxes().empty() && FormsOfClass("TfrmFuncC") == 1; }},
      {"a drag in progress", false,
       {openA,
        [this] {
          TPoint at = CaptionOf(Newest());
          Press(at);
          Move(TPoint{at.X + 40, at.Y + 30});
        }},
       [] { return Newest()->Left() != 10; }},
      {"a window closed", false, {openA, [this] { ClickAt(CloseBoxOf(Newest())); }},
       [] { return Screen->FormCount() == 1; }},
      {"moved by a window manager", true,
       {openA, [this] { WindowSystem(TEventKind::Moved, 200, 150); }},
       [] { return Newest()->Left() == 200 && Newest()->Top() == 150; }},
      {"sized by a window manager", true,
       {openA, [this] { WindowSystem(TEventKind::Resized, 400, 260); }},
       [] { return Newest()->Width() == 400 && Newest()->Height() == 260; }},
      {"minimised by a window manager", true,
       {openA, [this] { WindowSystem(TEventKind::Minimized); }},
       [] { return Newest()->WindowState() == wsMinimized; }},
      {"minimised and restored by a window manager", true,
       {openA, [this] { WindowSystem(TEventKind::Minimized); },
        [this] { WindowSystem(TEventKind::Restored); }},
       [] { return Newest()->WindowState() == wsNormal; }},
      {"the focus taken away", true, {openA, [this] { WindowSystem(TEventKind::Deactivated); }},
       [] { return !Newest()->Active(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile("BACK1.BMP", QuartersBmp());
    TEndState recorded = Record(c.Steps, c.Reached, c.WindowManager);
    EXPECT_TRUE(ReachedAtEnd);
    TEndState replayed = Replay();  // BACK1.BMP as the session left it
    EXPECT_EQ(Error, "");
    EXPECT_TRUE(Differences.empty()) << (Differences.empty() ? "" : Differences.front());
    EXPECT_GT(Events, 0);
    ExpectSame(replayed, recorded);
  }
}
