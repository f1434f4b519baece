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

// Writes one line for a form, in z-order, so two windows changing places alters the text even
// where their bounds agree. An active form at 10,10 sized 300x200 gives its class name, "10,10
// 300x200 state", the number of its window state and "active".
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

// The last entry of Screen's list, which need not be the topmost window. At least one form must
// exist: an empty list would give the index -1.
TForm* Newest() { return Screen->Forms(Screen->FormCount() - 1); }

// The BMP signature and three more bytes: five in all, fewer than the 14 of a BMP file header, so
// no picture can be read from it.
std::vector<uint8_t> BrokenBmp() { return {'B', 'M', 1, 2, 3}; }

}  // namespace

// Replay plays the file that Record, or the test itself, wrote before it. Both start through
// StartOn and finish through EndSession, and both point Backend at the headless platform of their
// own run. The results stay in the fields below until a later run overwrites them.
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
    // The platform went into the session, so Backend and Player must not be used after this;
    // Replay copies what a test needs from the player first.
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
    // Set before the recorder is made, because the first line of a recording says whether there
    // was a window manager, and Replay sets up its backend from that line.
    headless->SetWindowManager(WindowManager);
    // Taken before the pointer moves into the recorder: the steps queue their input on the
    // headless backend beneath it, and the recorder sees that input pass through.
    Backend = headless.get();
    StartOn(std::make_unique<TRecordingPlatform>(std::move(headless), RecordingFile()));
    TEndState end;
    bool done = false;
    size_t step = 0;
    // Runs one step, then queues itself behind the input that step queued. With a single step, the
    // first call runs it and raises step to 1; the second finds step equal to Steps.size() and
    // takes the end state. It holds the locals by reference, so EndSession has to come before they
    // go out of scope.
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
    // Runs while the session is still up, so the screen and the forms can be read.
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
  // The middle of the width, 12 pixels below the top edge: a form at 10,10 that is 300 wide gives
  // 160,22.
  static TPoint CaptionOf(const TForm* Form) {
    return TPoint{Form->Left() + Form->Width() / 2, Form->Top() + 12};
  }
  // X and Y fill both the position and the size, so one helper serves a move and a resize: 400,
  // 260 with Resized means 400 wide and 260 high.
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

// Reached is asked in the recorded session, because a step that did nothing would let both runs
// agree without testing its input.
TEST_F(ReplayTest, EachKindOfInputReplaysToTheStateItLedTo) {
  struct TCase {
    const char* Name;
    bool WindowManager;
    std::vector<std::function<void()>> Steps;
    std::function<bool()> Reached;  // the session really is in that state
  };
  // The table is built before a session exists, so the steps look up frmMain and Newest() when
  // they run, not here.
  auto openA = [this] { ClickOn(frmMain->btnNewFormA); };
  auto openBrokenC = [this] {
    WriteFile("BACK1.BMP", BrokenBmp());
    ClickOn(frmMain->btnNewFormC);
  };
  // Steps after openA act on the window it opened, which Newest() finds. The cases with a window
  // manager are fed the reports such a manager sends, in place of mouse input on the frame.
  const TCase cases[] = {
      {"a window opened by a click", false, {openA}, [] { return FormsOfClass("TfrmFuncA") == 1; }},
      {"a window opened by the keyboard",
       false,
       {[this] { KeyStroke(VK_SPACE); }},
       [] { return Screen->FormCount() == 2; }},
      {"a caption double-clicked: maximised",
       false,
       {openA, [this] { ClickAt(CaptionOf(Newest())), ClickAt(CaptionOf(Newest()), 2); }},
       [] { return Newest()->WindowState() == wsMaximized; }},
      {"the minimise box: a minimised strip",
       false,
       {openA, [this] { ClickAt(CaptionBoxOf(Newest(), Look::TCaptionBox::Minimize)); }},
       [] { return Newest()->WindowState() == wsMinimized; }},
      {"the caption icon: an open window menu",
       false,
       {openA,
        [this] {
          // The icon's rectangle is relative to the window, so the form's corner is added, then
          // half the icon's size. A form at 10,10 with a 16x16 icon at 4,4 would be clicked at
          // 22,22.
          TRect icon = Look::CaptionIconRect(Newest()->Width());
          ClickAt(TPoint{Newest()->Left() + icon.Left + icon.Width() / 2,
                         Newest()->Top() + icon.Top + icon.Height() / 2});
        }},
       [] { return Application->Desktop().WindowMenu().IsOpen(); }},
      {"a broken picture: an error box",
       false,
       {openBrokenC},
       [] { return !ErrorBoxes().empty() && ErrorBoxes().back()->Visible(); }},
      {"an error box dismissed",
       false,
       {openBrokenC, [this] { KeyStroke(VK_RETURN); }},
       [] { return ErrorBoxes().empty() && FormsOfClass("TfrmFuncC") == 1; }},
      {"a drag in progress",
       false,
       {openA,
        [this] {
          // No release follows, so the session ends with the button still down. Form A opens with
          // its left edge at 10, and the move by 40 takes it away from there, which Reached
          // checks.
          TPoint at = CaptionOf(Newest());
          Press(at);
          Move(TPoint{at.X + 40, at.Y + 30});
        }},
       [] { return Newest()->Left() != 10; }},
      {"a window closed",
       false,
       {openA, [this] { ClickAt(CloseBoxOf(Newest())); }},
       [] { return Screen->FormCount() == 1; }},
      {"moved by a window manager",
       true,
       {openA, [this] { WindowSystem(TEventKind::Moved, 200, 150); }},
       [] { return Newest()->Left() == 200 && Newest()->Top() == 150; }},
      {"sized by a window manager",
       true,
       {openA, [this] { WindowSystem(TEventKind::Resized, 400, 260); }},
       [] { return Newest()->Width() == 400 && Newest()->Height() == 260; }},
      {"minimised by a window manager",
       true,
       {openA, [this] { WindowSystem(TEventKind::Minimized); }},
       [] { return Newest()->WindowState() == wsMinimized; }},
      {"minimised and restored by a window manager",
       true,
       {openA, [this] { WindowSystem(TEventKind::Minimized); },
        [this] { WindowSystem(TEventKind::Restored); }},
       [] { return Newest()->WindowState() == wsNormal; }},
      {"the focus taken away",
       true,
       {openA, [this] { WindowSystem(TEventKind::Deactivated); }},
       [] { return !Newest()->Active(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Written anew for each case, since openBrokenC leaves the file broken. It is not rewritten
    // before the replay, which has to meet the same bytes as the session did.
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

TEST_F(ReplayTest, UntilStopsInTheMiddleOfTheSession) {
  WriteFile("BACK1.BMP", QuartersBmp());
  int64_t eventsToOpenA = 0;
  TEndState middle;
  Record({[this] { ClickOn(frmMain->btnNewFormA); },
          [&] {
            // This step runs once the opening click has been handled, so the event lines in the
            // file by now are those that led to middle. The click on the minimise box is queued
            // after the count and stays out of it. A line counts when it begins with {"event",
            // which the start line does not.
            middle = EndStateOf(*Backend);
            std::ifstream file(RecordingFile());
            for (std::string line; std::getline(file, line);)
              eventsToOpenA += line.rfind("{\"event\"", 0) == 0;
            ClickAt(CaptionBoxOf(Newest(), Look::TCaptionBox::Minimize));
          }},
         [] { return Newest()->WindowState() == wsMinimized; });
  ASSERT_TRUE(ReachedAtEnd);
  ASSERT_GT(eventsToOpenA, 0);
  TEndState replayed = Replay(eventsToOpenA);
  EXPECT_EQ(Events, eventsToOpenA);
  EXPECT_EQ(Error, "");
  ExpectSame(replayed, middle);
}

TEST_F(ReplayTest, AChangedPictureFileIsNamed) {
  WriteFile("BACK1.BMP", QuartersBmp());
  Record({[this] { ClickOn(frmMain->btnNewFormC); }}, [] { return ErrorBoxes().empty(); });
  std::vector<uint8_t> changed = QuartersBmp();
  // One flipped bit in the last byte leaves the length and the header alone, so the picture still
  // loads and the digest is what tells the two files apart.
  changed.back() ^= 0x40;
  WriteFile("BACK1.BMP", changed);
  Replay();
  EXPECT_EQ(Error, "");
  ASSERT_EQ(Differences.size(), 1u);
  EXPECT_EQ(Differences[0].rfind("BACK1.BMP differs from the recording: digest ", 0), 0u)
      << Differences[0];
}

TEST_F(ReplayTest, AnotherScreenIsNamed) {
  Record({}, [] { return true; });
  auto reader = std::make_unique<TRecordingReader>(RecordingFile());
  // Built directly, since Replay would use the default screen. The differences are known as soon
  // as the player is constructed, before a message is handled.
  TReplayPlatform player(std::make_unique<THeadlessPlatform>(TRect{0, 0, 800, 600}, 120),
                         std::move(reader), {});
  EXPECT_EQ(player.Differences(),
            (std::vector<std::string>{
                "the screen is 800x600 at 0,0; in the recording it was 1024x768 at 0,0",
                "the screen has 120 pixels per inch; in the recording it had 96"}));
}

// Recordings written by hand: each replays what it can and says in one line why it stops.
TEST_F(ReplayTest, ABrokenRecordingSaysWhyItStops) {
  const std::string start =
      "{\"recording\":\"tessera\",\"version\":1,\"left\":0,\"top\":0,\"width\":1024,"
      "\"height\":768,\"ppi\":96,\"wm\":false}\n";
  const std::string press =
      "{\"event\":\"mousedown\",\"ms\":5,\"window\":1,\"button\":1,\"clicks\":1,\"x\":60,"
      "\"y\":660}\n";
  // Events is what was replayed before the fault: 1 where the press comes first, otherwise 0. Byte
  // positions count from 1: in the line with 1e3 the digit is byte 42 and the e is 43. The line
  // with a NUL is given its length, 15, because a string made from the bare literal would end at
  // the NUL.
  struct TCase {
    std::string Text;
    std::string Error;  // from the reader at the start, or from the replay
    int64_t Events;
  } cases[] = {
      {start + press + "{\"event\":\"mouseup\",\"ms\":6,\"win",
       "session.jsonl line 3: cut short: "
       "the recording ends inside this line",
       1},
      {start + "{\"event\":\"close\",\"ms\":0,\"window\":7}\n",
       "an event for window 7, which never opened (1 had opened by then)", 0},
      {start + "{\"event\":\"teleport\",\"ms\":0,\"window\":1}\n",
       "session.jsonl line 2: no event is called \"teleport\"", 0},
      {start + press + "{\"event\":\"mouseup\",\"ms\":6,\"window\":1,\"x\":1e3}\n",
       "session.jsonl line 3: a number that is not whole at byte 43", 1},
      {start + std::string(MaxRecordLineBytes + 10, ' ') + "\n",
       "session.jsonl line 2: longer than 16384 bytes", 0},
      {start + std::string("{\"font\":\"a\0b\"}\n", 15),
       "session.jsonl line 2: a NUL byte in the line", 0},
      {start + "{\"event\":\"close\",\"ms\":0,\"window\":1,\"window\":1}\n",
       "session.jsonl line 2: a key comes twice at byte 46", 0},
      {start + "{\"event\":\"keydown\",\"ms\":0,\"window\":1,\"key\":999}\n",
       "session.jsonl line 2: \"key\" wants a whole number from 0 to 255", 0},
      {start + "{\"event\":\"close\",\"ms\":0,\"window\":1,\"colour\":1}\n",
       "session.jsonl line 2: no line has a key \"colour\"", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    WriteFile(RecordingFile(), c.Text);
    Replay();
    EXPECT_EQ(Error, c.Error);
    EXPECT_EQ(Events, c.Events);
  }
}

// The reader's constructor reads the first line and sets Error(), so no session is needed. A newer
// version is reported as such, ahead of the unknown key "future" in the same line.
TEST_F(ReplayTest, ARecordingThatCannotBeStartedSaysWhy) {
  const struct {
    std::string Text, Error;
  } cases[] = {
      {"{\"recording\":\"tessera\",\"version\":2,\"future\":true}\n",
       "session.jsonl line 1: a recording of version 2; this program replays version 1 and older"},
      {"", "session.jsonl: the recording is empty"},
      {"{\"event\":\"close\",\"ms\":0,\"window\":1}\n",
       "session.jsonl line 1: a recording starts with {\"recording\":\"tessera\",\"version\":...}"},
      {"{\"recording\":\"other\",\"version\":1}\n",
       "session.jsonl line 1: \"recording\" is \"other\", not \"tessera\""},
      {"[1,2]\n", "session.jsonl line 1: an object does not start with { at byte 1"},
  };
  for (const auto& c : cases) {
    WriteFile(RecordingFile(), c.Text);
    EXPECT_EQ(TRecordingReader(RecordingFile()).Error(), c.Error);
  }
  EXPECT_EQ(TRecordingReader("missing.jsonl").Error(),
            "cannot open the recording missing.jsonl: No such file or directory");
}

// A window manager that starts while the program runs takes the drags from then on; the
// replay must hand them over at the same point, or it drags the window itself.
TEST_F(ReplayTest, AWindowManagerStartingMidwayIsReplayedThere) {
  WriteFile("BACK1.BMP", QuartersBmp());
  // Looks up the caption when it runs, so the second drag begins where the first one left the
  // window.
  auto dragA = [this] {
    TPoint at = CaptionOf(Newest());
    Press(at);
    Move(TPoint{at.X + 50, at.Y + 40});
    Release(TPoint{at.X + 50, at.Y + 40});
  };
  TEndState recorded =
      Record({[this] { ClickOn(frmMain->btnNewFormA); }, dragA,
              [this, dragA] {
                // A opens at 10 and the first drag takes it to 60. Under a window manager the
                // program no longer moves the window itself, so the same drag leaves it at 60;
                // otherwise it would end at 110.
                Backend->SetWindowManager(true);
                dragA();
              }},
             [] { return Newest()->Left() == 60; });  // moved by the first drag only
  EXPECT_TRUE(ReachedAtEnd);
  std::ifstream file(RecordingFile());
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The newline and brace in front match a line of its own, not the "wm" key inside the start
  // line.
  EXPECT_NE(text.find("\n{\"wm\":true,\"ms\":"), std::string::npos) << text;
  ExpectSame(Replay(), recorded);
  EXPECT_EQ(Error, "");
}
