// The error report: the period rule, the box's modality, and exceptions that escape event
// handlers being reported while the loop goes on.
#include <stdexcept>

#include "fFunc2.h"
#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "forms/Resources.h"
#include "support/ProgramFixture.h"

namespace {

// A drawing window whose every paint fails after the background is drawn. The count goes up before
// the throw, so a test can tell how often the library tried to paint.
class TfrmFuncThrowing : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncThrowing, TfrmFunc)
 public:
  // The default constructor finishes before Construct runs, so an exception out of Construct still
  // runs the destructor.
  explicit TfrmFuncThrowing(TComponent* Owner) : TfrmFuncThrowing() { Construct(Owner); }
  TfrmFuncThrowing() = default;
  // Shared by all windows of the class and read at paint time, so a test sets it before it creates
  // the window.
  static inline bool ThrowForeign = false;
  int Paints = 0;

 protected:
  void PaintFigure() override {
    ++Paints;
    PaintBackground();
    if (ThrowForeign) throw std::runtime_error("not ours");
    throw Exception("Paint failed");
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncThrowing)

TEST(PeriodRuleTest, AppendsAPeriodOnlyAfterCharactersAboveThePeriod) {
  // The last character decides: a period follows only if its code is above that of '.', 0x2E. So
  // '-' (0x2D), '!' and ')' get none, while '/' (0x2F), digits and letters do. The 0xE9 row needs
  // an unsigned comparison: as a signed char it is -23 and would count as below.
  struct {
    const char* Message;
    const char* Shown;
  } rows[] = {{"", ""},
              {"Bitmap image is not valid", "Bitmap image is not valid."},
              {"Done.", "Done."},
              {"Unknown picture file extension (.xyz)", "Unknown picture file extension (.xyz)"},
              {"Stop!", "Stop!"},
              {"Error 42", "Error 42."},
              {"dash-", "dash-"},
              {"slash/", "slash/."},
              {"caf\xe9", "caf\xe9."}};
  for (const auto& row : rows) EXPECT_EQ(WithPeriod(row.Message).Str(), row.Shown) << row.Message;
}

class ErrorReportTest : public ProgramTest {
 protected:
  // The flag is static and outlives the fixture; left set, it would make a later paint test in the
  // same process throw the foreign exception.
  void TearDown() override {
    TfrmFuncThrowing::ThrowForeign = false;
    ProgramTest::TearDown();
  }
  // Searches from the rearmost window forward, so with two boxes up it finds the lower one. Null
  // means that no box is open.
  TErrorBox* OpenBox() const {
    for (TForm* form : Application->Desktop().ZOrder())
      if (auto* box = dynamic_cast<TErrorBox*>(form)) return box;
    return nullptr;
  }
};

TEST_F(ErrorReportTest, BoxIsModalTitledCentredAndDismissedByOk) {
  StartProgram();
  Click(frmMain->btnNewFormA);
  TForm* a = Screen->Forms(1);
  bool checked = false;
  // ShowException returns only once its box is gone, so the checks are queued beforehand and run
  // inside the box's loop. A failed ASSERT leaves just this lambda, and then checked stays false.
  Backend->QueueAction([&] {
    TErrorBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption().Str(), "tessera");
    EXPECT_EQ(box->Text().Str(), "Something broke.");
    // The middle of the 1024 by 768 screen.
    EXPECT_EQ(box->Left() + box->Width() / 2, 512);
    EXPECT_EQ(box->Top() + box->Height() / 2, 384);
    EXPECT_EQ(Application->Desktop().ZOrder().back(), box);
    // A fixed frame with a close box only.
    TRect minimize = Look::CaptionBoxRect(box->Width(), Look::TCaptionBox::Minimize);
    // Five pixels into the place where other windows have their minimise box; here the spot is
    // plain caption. The point on the left border likewise answers Client, not a sizing area.
    TPoint onMinimize{box->Left() + minimize.Left + 5, box->Top() + minimize.Top + 5};
    EXPECT_EQ(Application->Desktop().HitTest(box->Handle(), onMinimize), THitArea::Caption);
    TPoint onBorder{box->Left() + 1, box->Top() + box->Height() / 2};
    EXPECT_EQ(Application->Desktop().HitTest(box->Handle(), onBorder), THitArea::Client);
    EXPECT_FALSE(frmMain->Enabled());
    EXPECT_FALSE(a->Enabled());
    // Input to the other windows is ignored while the box is up.
    Press(CentreOf(frmMain->btnNewFormB));
    Release(CentreOf(frmMain->btnNewFormB));
    Press(CloseBoxOf(a));
    Release(CloseBoxOf(a));
    // Queued from within the action so that the clicks above are handled first. A window B opened
    // by them would make the count 4, a closed A would make it 2.
    Backend->QueueAction([&] {
      EXPECT_EQ(Screen->FormCount(), 3);  // the launcher, A and the box
      Press(CentreOf(OpenBox()->OkButton()));
      Release(CentreOf(OpenBox()->OkButton()));
      checked = true;
    });
  });
  Application->ShowException(Exception("Something broke"));
  EXPECT_TRUE(checked);
  EXPECT_EQ(OpenBox(), nullptr);
  EXPECT_TRUE(frmMain->Enabled());
  EXPECT_TRUE(a->Enabled());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(Boxes, std::vector<std::string>{"Something broke."});
}

// A box opened from another box's loop (a message box of the program's, shown while a report
// is up) is the one in front, enabled and active; the one beneath takes over once it goes.
TEST_F(ErrorReportTest, ABoxOpenedFromABoxIsInFrontUntilDismissed) {
  StartProgram();
  auto expectInFront = [this](TErrorBox* Box) {
    EXPECT_EQ(Application->Desktop().ZOrder().back(), Box);
    EXPECT_EQ(Backend->ZOrder().back(), Box->Handle());
    EXPECT_TRUE(Box->Enabled() && Box->Visible() && Box->Active());
  };
  // One check runs while the inner box is up and one after it has gone; a total of 2 shows that
  // neither action was skipped or cut short by an ASSERT.
  int checks = 0;
  Backend->QueueAction([&] {
    TErrorBox* outer = ErrorBoxes().at(0);
    Backend->QueueAction([&, outer] {
      ASSERT_EQ(ErrorBoxes().size(), 2u);
      // Takes whichever box is not the outer one, so the test does not depend on the order of the
      // list.
      TErrorBox* inner = ErrorBoxes()[0] == outer ? ErrorBoxes()[1] : ErrorBoxes()[0];
      expectInFront(inner);
      EXPECT_FALSE(outer->Enabled());
      ++checks;
      Key(VK_RETURN);
    });
    // Blocks in a second loop nested in the outer box's loop; the action queued just before runs
    // there and dismisses the inner box.
    Application->MessageBox("Inner", "tessera", MB_OK);
    ASSERT_EQ(ErrorBoxes(), std::vector<TErrorBox*>{outer});
    expectInFront(outer);
    ++checks;
    Key(VK_RETURN);
  });
  Application->ShowException(Exception("Outer"));
  EXPECT_EQ(checks, 2);
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_TRUE(frmMain->Enabled() && frmMain->Active());
}

// Whatever leaves a box's loop, the windows it disabled are enabled again, and the next
// failure is reported.
TEST_F(ErrorReportTest, AnExceptionLeavingTheBoxLoopEnablesTheWindowsAgain) {
  StartProgram();
  // Runs in the box's loop and throws through ShowException, so the box goes without anyone
  // dismissing it.
  Backend->QueueAction([] { throw Exception("Out of the loop"); });
  EXPECT_THROW(Application->ShowException(Exception("First")), Exception);
  EXPECT_EQ(OpenBox(), nullptr);
  EXPECT_TRUE(frmMain->Enabled());
  Backend->QueueAction([this] { Key(VK_RETURN); });
  Application->ShowException(Exception("Second"));
  EXPECT_EQ(Boxes, (std::vector<std::string>{"First.", "Second."}));
}

TEST_F(ErrorReportTest, EnterSpaceAndEscapeDismissTheBox) {
  for (int key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
    StartProgram();
    bool stillOpen = false;
    Backend->QueueAction([&, key] {
      TPlatformEvent event;
      event.Kind = TEventKind::KeyDown;
      event.Key = key;
      Backend->QueueEvent(event);
      event.Kind = TEventKind::KeyUp;
      Backend->QueueEvent(event);
    });
    // Reached only if the box's loop is still running after the key; the flag staying false shows
    // that the key itself ended the loop.
    Backend->QueueAction([&] { stillOpen = true; });
    // 1 is the result for OK (IDOK), and Escape gives it too, since the box has no other button.
    EXPECT_EQ(Application->MessageBox("Text", "tessera", MB_OK | MB_ICONSTOP), 1);
    EXPECT_FALSE(stillOpen) << key;
    EXPECT_FALSE(Application->Terminated()) << key;
    Session.reset();
  }
}

TEST_F(ErrorReportTest, PaintFailureIsReportedAndTheWindowStaysWithItsBackground) {
  StartProgram();
  // Queued before the window exists: the failing paint raises the box, and this action dismisses
  // it from inside that box's loop.
  Backend->QueueAction([&] {
    Press(CentreOf(OpenBox()->OkButton()));
    Release(CentreOf(OpenBox()->OkButton()));
  });
  auto* window = new TfrmFuncThrowing(frmMain);
  Settle();
  EXPECT_EQ(Boxes, std::vector<std::string>{"Paint failed."});
  // Closing the box must not paint the window again, as each paint would throw and raise another
  // box.
  EXPECT_EQ(window->Paints, 1);
  EXPECT_TRUE(window->Visible());
  // Kind A has a red figure pixel at this point; here only the background was painted before the
  // throw.
  EXPECT_EQ(PresentedClient(window).At(10, 10), ColorToPixel(clBtnFace));
  EXPECT_FALSE(Application->Terminated());
  // The loop goes on: the launcher still opens windows.
  Click(frmMain->btnNewFormB);
  EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1)->ClassName().Str(), "TfrmFuncB");
}

TEST_F(ErrorReportTest, ForeignExceptionIsReportedWithAnEmptyMessage) {
  StartProgram();
  TfrmFuncThrowing::ThrowForeign = true;
  Backend->QueueAction([&] {
    Press(CentreOf(OpenBox()->OkButton()));
    Release(CentreOf(OpenBox()->OkButton()));
  });
  new TfrmFuncThrowing(frmMain);
  Settle();
  // The text "not ours" is not passed on, and an empty message gets no period, so the box shows
  // nothing at all.
  EXPECT_EQ(Boxes, std::vector<std::string>{""});
}

TEST_F(ErrorReportTest, FailedStartIsReportedAndWinMainStillReturnsZero) {
  // Left is given a string where a number belongs, so reading the launcher's definition fails. The
  // replacement has to be in place before WinMain creates the launcher, which is why only the
  // session is started here.
  TScopedResource broken("TFRMMAIN", "object frmMain: TfrmMain\n  Left = \"x\"\nend\n");
  StartSession();
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Boxes, std::vector<std::string>{"Error reading frmMain.Left: Invalid property value."});
  EXPECT_EQ(frmMain, nullptr);
}

}  // namespace
