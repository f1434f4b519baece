// The SDL backend's own logic that needs no display, on every window system: which
// window-system reports are news to the library, SDL's key and click names, double clicks on
// captions the window manager moves, and the error when there is no display to open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoDisplay.h"
#include "StartError.h"
#include "platform/sdl/BoundsTracker.h"
#include "platform/sdl/CaptionClicks.h"
#include "platform/sdl/SdlTranslate.h"

namespace {

// One step of a bounds script: the library sets bounds, or the window system reports a
// move or a size and the tracker says whether the library must hear of it.
struct TBoundsStep {
  enum { Request, Move, Size } Action;
  TRect Bounds;  // Request: the bounds; Move: Left/Top; Size: Width/Height via Right/Bottom
  // What AcceptMove or AcceptSize has to return; a request gives no answer and leaves this unused.
  bool News = false;
};

struct TBoundsScript {
  const char* Name;
  std::vector<TBoundsStep> Steps;
  TRect Final;
};

TBoundsStep Request(int X, int Y, int W, int H) {
  return {TBoundsStep::Request, Bounds(X, Y, W, H)};
}
TBoundsStep Move(int X, int Y, bool News) { return {TBoundsStep::Move, Rect(X, Y, 0, 0), News}; }
// Bounds takes a position and a size, Rect takes two corners. With the first corner at 0,0, Right
// and Bottom are the width and the height themselves.
TBoundsStep Size(int W, int H, bool News) { return {TBoundsStep::Size, Rect(0, 0, W, H), News}; }

// Where the trackers begin. A script that never changes the position or the size finds that part
// of it again in Final.
const TRect Start = Bounds(100, 100, 200, 150);

class BoundsTrackerTest : public testing::TestWithParam<TBoundsScript> {};

TEST_P(BoundsTrackerTest, ReportsOnlyWhatTheLibraryDidNotAskFor) {
  // One tracker lives through the whole script, because its answer to a report depends on the
  // requests still waiting from earlier steps.
  TBoundsTracker Tracker(Start);
  int Index = 0;
  for (const TBoundsStep& Step : GetParam().Steps) {
    SCOPED_TRACE("step " + std::to_string(Index++));
    switch (Step.Action) {
      case TBoundsStep::Request:
        Tracker.Request(Step.Bounds);
        break;
      case TBoundsStep::Move:
        EXPECT_EQ(Tracker.AcceptMove(TPoint{Step.Bounds.Left, Step.Bounds.Top}), Step.News);
        break;
      case TBoundsStep::Size:
        EXPECT_EQ(Tracker.AcceptSize(Step.Bounds.Right, Step.Bounds.Bottom), Step.News);
        break;
    }
  }
  // News has to be followed as well as reported: a move the library did not ask for becomes the
  // tracker's position.
  EXPECT_EQ(Tracker.Bounds(), GetParam().Final);
}

// In LateConfirmationsOfAQuickDrag the reports 110, 120 and 130 each meet a waiting request and
// are not news. In ConfirmationRetiresOlderRequests the report 120 also drops the older 110, so
// 110 coming later is news. An unexpected move drops what was waiting: after 50,60 even the
// requested 300,300 is news. The names become part of the test names, so they must be unique and
// without spaces.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BoundsTrackerTest,
    testing::Values(
        TBoundsScript{"ConfirmationIsNotNews",
                      {Request(300, 200, 200, 150), Move(300, 200, false)},
                      Bounds(300, 200, 200, 150)},
        TBoundsScript{"UserMoveIsNewsAndFollowed",
                      {Move(140, 120, true), Move(140, 120, false)},
                      Bounds(140, 120, 200, 150)},
        TBoundsScript{
            "LateConfirmationsOfAQuickDrag",
            {Request(110, 100, 200, 150), Request(120, 100, 200, 150), Request(130, 100, 200, 150),
             Move(110, 100, false), Move(120, 100, false), Move(130, 100, false)},
            Bounds(130, 100, 200, 150)},
        TBoundsScript{"ConfirmationRetiresOlderRequests",
                      {Request(110, 100, 200, 150), Request(120, 100, 200, 150),
                       Move(120, 100, false), Move(110, 100, true)},
                      Bounds(110, 100, 200, 150)},
        TBoundsScript{"UserMoveSettlesAnUnansweredRequest",
                      {Request(300, 300, 200, 150), Move(50, 60, true), Move(300, 300, true)},
                      Bounds(300, 300, 200, 150)},
        TBoundsScript{"WindowSystemOverridesARequest",
                      {Request(-500, 100, 200, 150), Move(0, 100, true)},
                      Bounds(0, 100, 200, 150)},
        TBoundsScript{"MoveOnlyRequestExpectsNoSize",
                      {Request(300, 200, 200, 150), Size(200, 150, false), Size(210, 150, true)},
                      Bounds(300, 200, 210, 150)},
        TBoundsScript{"SizeConfirmationIsNotNews",
                      {Request(100, 100, 400, 300), Size(400, 300, false), Move(100, 100, false)},
                      Bounds(100, 100, 400, 300)},
        TBoundsScript{"UserSizeKeepsThePosition",
                      {Request(90, 80, 200, 150), Size(250, 170, true)},
                      Bounds(90, 80, 250, 170)}),
    [](const testing::TestParamInfo<TBoundsScript>& Info) { return Info.param.Name; });

// Forty requests go unanswered, with left edges 1 to 40. Forgetting 1 while still expecting 20
// means that at least 21 requests are kept, and fewer than 40.
TEST(BoundsTracker, ForgetsTheOldestOfTooManyUnansweredRequests) {
  TBoundsTracker Tracker(Start);
  for (int Step = 1; Step <= 40; ++Step) Tracker.Request(Bounds(Step, 0, 200, 150));
  EXPECT_TRUE(Tracker.AcceptMove(TPoint{1, 0}));  // long forgotten: the window system's own
  // A second tracker is needed: the move just accepted as news dropped the waiting requests, so
  // the first one would call 20 news as well.
  TBoundsTracker Recent(Start);
  for (int Step = 1; Step <= 40; ++Step) Recent.Request(Bounds(Step, 0, 200, 150));
  EXPECT_FALSE(Recent.AcceptMove(TPoint{20, 0}));  // still expected
}

// SDL's letter codes are lower case and the library's are capitals; both Enter keys give
// VK_RETURN. A key without a counterpart gives VK_NONE, among them the keypad's 1, which is not
// taken for the digit.
TEST(SdlTranslate, Keys) {
  const std::vector<std::pair<SDL_Keycode, int>> Keys = {{SDLK_a, 'A'},
                                                         {SDLK_m, 'M'},
                                                         {SDLK_z, 'Z'},
                                                         {SDLK_0, '0'},
                                                         {SDLK_9, '9'},
                                                         {SDLK_TAB, VK_TAB},
                                                         {SDLK_RETURN, VK_RETURN},
                                                         {SDLK_KP_ENTER, VK_RETURN},
                                                         {SDLK_ESCAPE, VK_ESCAPE},
                                                         {SDLK_SPACE, VK_SPACE},
                                                         {SDLK_LEFT, VK_LEFT},
                                                         {SDLK_UP, VK_UP},
                                                         {SDLK_RIGHT, VK_RIGHT},
                                                         {SDLK_DOWN, VK_DOWN},
                                                         {SDLK_F4, VK_F4},
                                                         {SDLK_BACKSPACE, VK_BACK},
                                                         {SDLK_F5, VK_NONE},
                                                         {SDLK_LSHIFT, VK_NONE},
                                                         {SDLK_KP_1, VK_NONE},
                                                         {SDLK_CAPSLOCK, VK_NONE}};
  for (auto [Key, Expected] : Keys)
    EXPECT_EQ(TranslateSdlKey(Key), Expected) << SDL_GetKeyName(Key);
}

// The left and right keys give the same flag, and both together still give it once. The locks and
// the GUI key add nothing, so Num Lock left on does not turn a plain key into a combination.
TEST(SdlTranslate, ModifiersEitherSideAndNothingElse) {
  EXPECT_EQ(TranslateSdlModifiers(KMOD_LSHIFT), ssShift);
  EXPECT_EQ(TranslateSdlModifiers(KMOD_RALT), ssAlt);
  EXPECT_EQ(TranslateSdlModifiers(KMOD_RCTRL | KMOD_LSHIFT), ssCtrl | ssShift);
  EXPECT_EQ(TranslateSdlModifiers(KMOD_LALT | KMOD_RALT | KMOD_LCTRL), ssAlt | ssCtrl);
  EXPECT_EQ(TranslateSdlModifiers(KMOD_NUM | KMOD_CAPS | KMOD_GUI | KMOD_MODE), 0);
}

TEST(SdlTranslate, ClicksPairUp) {
  // SDL goes on counting while clicks follow quickly, but the library is told 1 or 2. Odd counts
  // give 1 and even ones 2, so a third click starts a new pair and a fourth completes it; a count
  // of 0 is taken as a single click.
  const int Expected[] = {1, 1, 2, 1, 2, 1};  // SDL's count 0 .. 5
  for (int Clicks = 0; Clicks < 6; ++Clicks)
    EXPECT_EQ(TranslateSdlClicks(Uint8(Clicks)), Expected[Clicks]) << Clicks << " clicks";
  EXPECT_EQ(TranslateSdlButton(SDL_BUTTON_X1), 0);
  EXPECT_EQ(TranslateSdlButton(SDL_BUTTON_RIGHT), 3);
}

TEST(SdlTranslate, FrameAreasForTheWindowManager) {
  const std::vector<std::pair<THitArea, SDL_HitTestResult>> Areas = {
      {THitArea::Caption, SDL_HITTEST_DRAGGABLE},
      {THitArea::TopLeft, SDL_HITTEST_RESIZE_TOPLEFT},
      {THitArea::Top, SDL_HITTEST_RESIZE_TOP},
      {THitArea::TopRight, SDL_HITTEST_RESIZE_TOPRIGHT},
      {THitArea::Right, SDL_HITTEST_RESIZE_RIGHT},
      {THitArea::BottomRight, SDL_HITTEST_RESIZE_BOTTOMRIGHT},
      {THitArea::Bottom, SDL_HITTEST_RESIZE_BOTTOM},
      {THitArea::BottomLeft, SDL_HITTEST_RESIZE_BOTTOMLEFT},
      {THitArea::Left, SDL_HITTEST_RESIZE_LEFT},
      // The boxes take their own clicks; the window manager must not start a move there.
      {THitArea::CloseBox, SDL_HITTEST_NORMAL},
      {THitArea::MinimizeBox, SDL_HITTEST_NORMAL},
      {THitArea::MaximizeBox, SDL_HITTEST_NORMAL},
      {THitArea::Icon, SDL_HITTEST_NORMAL},
      {THitArea::Client, SDL_HITTEST_NORMAL},
      {THitArea::Nowhere, SDL_HITTEST_NORMAL}};
  for (auto [Area, Expected] : Areas) EXPECT_EQ(HitAreaToSdl(Area), Expected) << int(Area);
}

// Presses on captions the window manager moves, paired into double clicks by the backend.
TEST(CaptionClicks, PairsPressesCloseInTimeAndPlaceOnOneWindow) {
  struct TPress {
    TNativeWindow Window;
    TPoint At;
    unsigned long Time;
    bool Second;
  };
  // The rows mark the limits: 500 ms apart still pairs and 501 does not; an offset of 1 and 2
  // pixels pairs and one of 3 does not. A completed pair is used up, so a third press counts as a
  // first. Across the wrap, 0xFFFFFF00 to 0x10 is 0x110, or 272 ms, in 32 bits; where unsigned
  // long has 64 bits, plain subtraction would give a huge number instead.
  struct {
    const char* Name;
    std::vector<TPress> Presses;
  } Rows[] = {
      {"a double click", {{1, {100, 20}, 1000, false}, {1, {101, 18}, 1500, true}}},
      {"too slow", {{1, {100, 20}, 1000, false}, {1, {100, 20}, 1501, false}}},
      {"too far", {{1, {100, 20}, 1000, false}, {1, {103, 20}, 1100, false}}},
      {"another window", {{1, {100, 20}, 1000, false}, {2, {100, 20}, 1100, false}}},
      {"a third press starts a new pair",
       {{1, {100, 20}, 1000, false},
        {1, {100, 20}, 1100, true},
        {1, {100, 20}, 1200, false},
        {1, {100, 20}, 1300, true}}},
      {"a slow first pair, then a quick one",
       {{1, {100, 20}, 1000, false}, {1, {100, 20}, 2000, false}, {1, {100, 20}, 2100, true}}},
      {"across the wrap of the server's clock",
       {{1, {100, 20}, 0xFFFFFF00ul, false}, {1, {100, 20}, 0x10ul, true}}}};
  for (const auto& Row : Rows) {
    // Fresh for each row, so that the last press of one row cannot pair with the first of the
    // next.
    TCaptionClicks Clicks;
    int Index = 0;
    for (const TPress& Press : Row.Presses)
      EXPECT_EQ(Clicks.Press(Press.Window, Press.At, Press.Time), Press.Second)
          << Row.Name << ", press " << Index++;
  }
}

TEST(CaptionClicks, APressElsewhereBreaksThePair) {
  TCaptionClicks Clicks;
  EXPECT_FALSE(Clicks.Press(1, {100, 20}, 1000));
  // Without this the press at 1100 would pair with the one at 1000, being 100 ms later in the same
  // place. Now it counts as a first press, and the one at 1200 completes it.
  Clicks.Forget();
  EXPECT_FALSE(Clicks.Press(1, {100, 20}, 1100));
  EXPECT_TRUE(Clicks.Press(1, {100, 20}, 1200));
}

// Where no display answers, the start fails with one line for the user, and a failed
// start leaves nothing behind that makes the next one fail differently.
TEST(SdlPlatform, NoDisplayIsOneClearLineEachTime) {
  // Lives to the end of the test, so that both starts run without a display.
  TNoDisplay noDisplay;
  const std::string first = StartError();
  EXPECT_EQ(first.rfind("tessera: cannot open the display", 0), 0u) << first;
  EXPECT_EQ(first.find('\n'), std::string::npos) << first;
  // The second start must repeat the whole line, not just the beginning checked above.
  EXPECT_EQ(StartError(), first);
}

}  // namespace
