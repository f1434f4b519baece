// The object model as the drawing windows rely on it: final class during base construction,
// failed construction, owners, destruction order and unique form names.
#include <string>
#include <vector>

#include "fFunc2.h"
#include "forms/ClassRegistry.h"
#include "support/LibraryError.h"
#include "support/ProgramFixture.h"

namespace {

std::vector<std::string>* Log = nullptr;

void Note(const std::string& What) {
  if (Log) Log->push_back(What);
}

// A drawing window kind that records what its resize reaction sees during construction.
class TfrmFuncProbe : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncProbe, TfrmFunc)
 public:
  explicit TfrmFuncProbe(TComponent* Owner) : TfrmFuncProbe() { Construct(Owner); }
  TfrmFuncProbe() = default;
  ~TfrmFuncProbe() override { Note("window " + Name().Str()); }

  int ResizesBeforeOwnBody = 0;
  bool SawOwnFieldUnset = true;
  std::string ClassNameSeen;
  bool OwnBodyRan = false;
  int* Pointer = nullptr;  // must read as null while the base classes build the window

 protected:
  void Create(TComponent* Owner) override {
    inherited::Create(Owner);
    OwnBodyRan = true;
  }
  void ClientResized() override {
    if (!OwnBodyRan) {
      ++ResizesBeforeOwnBody;
      SawOwnFieldUnset = SawOwnFieldUnset && Pointer == nullptr;
      ClassNameSeen = ClassName().Str();
    }
    TfrmFunc::ClientResized();
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncProbe)

// A kind whose own construction step fails after the base has built the window.
class TfrmFuncFailing : public TfrmFunc {
  TESSERA_CLASS(TfrmFuncFailing, TfrmFunc)
 public:
  explicit TfrmFuncFailing(TComponent* Owner) : TfrmFuncFailing() { Construct(Owner); }
  TfrmFuncFailing() = default;

 protected:
  void Create(TComponent* Owner) override {
    inherited::Create(Owner);
    throw Exception("kind failed");
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncFailing)

// The same with a destructor of its own, which must run too.
class TfrmFuncFailingLogged : public TfrmFuncFailing {
  TESSERA_CLASS(TfrmFuncFailingLogged, TfrmFuncFailing)
 public:
  explicit TfrmFuncFailingLogged(TComponent* Owner) : TfrmFuncFailingLogged() { Construct(Owner); }
  TfrmFuncFailingLogged() = default;
  ~TfrmFuncFailingLogged() override { Note("failed window destroyed"); }
};
TESSERA_PLAIN_CLASS(TfrmFuncFailingLogged)

// Classes that get the construction protocol wrong: one whose public constructor runs its
// base's public constructor (and so the chain twice), one that never runs the chain.
class TTwiceConstructed : public TfrmFunc {
  TESSERA_CLASS(TTwiceConstructed, TfrmFunc)
 public:
  explicit TTwiceConstructed(TComponent* Owner) : TfrmFunc(Owner) { Construct(Owner); }
};
TESSERA_PLAIN_CLASS(TTwiceConstructed)

class TNeverConstructed : public TForm {
  TESSERA_CLASS(TNeverConstructed, TForm)
 public:
  explicit TNeverConstructed(TComponent* Owner) : TNeverConstructed() {}
  TNeverConstructed() = default;
};
TESSERA_PLAIN_CLASS(TNeverConstructed)

class TfrmMainProbe : public TfrmMain {
  TESSERA_CLASS(TfrmMainProbe, TfrmMain)
 public:
  explicit TfrmMainProbe(TComponent* Owner) : TfrmMainProbe() { Construct(Owner); }
  TfrmMainProbe() = default;
  ~TfrmMainProbe() override { Note("main"); }
};
TESSERA_PLAIN_CLASS(TfrmMainProbe)

class TLoggedButton : public TButton {
  TESSERA_CLASS(TLoggedButton, TButton)
 public:
  explicit TLoggedButton(TComponent* Owner) : TLoggedButton() { Construct(Owner); }
  TLoggedButton() = default;
  ~TLoggedButton() override { Note("button " + Name().Str()); }
};
TESSERA_PLAIN_CLASS(TLoggedButton)

class ObjectModelTest : public ProgramTest {};

TEST_F(ObjectModelTest, BaseConstructionReachesTheKindsOverrideTwiceWithItsClassName) {
  StartProgram();
  auto* probe = new TfrmFuncProbe(frmMain);
  EXPECT_EQ(probe->ResizesBeforeOwnBody, 2);
  EXPECT_TRUE(probe->SawOwnFieldUnset);
  EXPECT_EQ(probe->ClassNameSeen, "TfrmFuncProbe");
  EXPECT_EQ(probe->Caption().Str(), "TfrmFuncProbe");
  EXPECT_EQ(probe->Width(), 300);
  EXPECT_EQ(probe->Height(), 300);
  EXPECT_TRUE(probe->Visible());
}

// Run under the sanitizers, a window left behind in any list shows up as a use after free
// at the next loop turn.
TEST_F(ObjectModelTest, FailedConstructionTakesTheWindowOutOfEveryListAndTheExceptionGoesOn) {
  std::vector<std::string> log;
  Log = &log;
  struct {
    const char* Case;
    std::function<void()> Construct;
    const char* Message;
    std::vector<std::string> Logged;
  } rows[] = {
      {"a kind whose own step fails", [] { new TfrmFuncFailing(frmMain); }, "kind failed", {}},
      {"a form without a definition",
       [] { new TForm(Application); },
       "Resource TForm not found",
       {}},
      {"a kind with its own destructor",
       [] { new TfrmFuncFailingLogged(frmMain); },
       "kind failed",
       {"failed window destroyed"}},
  };
  StartProgram();
  for (const auto& row : rows) {
    log.clear();
    size_t forms = Screen->FormCount(), owned = frmMain->ComponentCount(),
           stacked = Application->Desktop().ZOrder().size(), native = Backend->ZOrder().size();
    EXPECT_TRUE(ThrowsLibraryError<Exception>(row.Construct, row.Message)) << row.Case;
    EXPECT_EQ(size_t(Screen->FormCount()), forms) << row.Case;
    EXPECT_EQ(size_t(frmMain->ComponentCount()), owned) << row.Case;
    EXPECT_EQ(Application->Desktop().ZOrder().size(), stacked) << row.Case;
    EXPECT_EQ(Backend->ZOrder().size(), native) << row.Case;
    EXPECT_EQ(log, row.Logged) << row.Case;
    Click(frmMain->btnNewFormA);  // a loop turn with input and paints
    EXPECT_EQ(size_t(Screen->FormCount()), forms + 1) << row.Case;
  }
  Log = nullptr;
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(ObjectModelTest, AClassThatConstructsTwiceOrNeverStopsTheProgramSayingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        StartProgram();
        new TTwiceConstructed(frmMain);
      },
      "TTwiceConstructed is constructed twice");
  EXPECT_DEATH(
      {
        StartSession();
        TNeverConstructed* form = nullptr;
        Application->CreateForm(form);
      },
      "TNeverConstructed never ran its construction chain");
}

TEST_F(ObjectModelTest, OwnerDestroysWhatItOwnsAndForgetsWhatIsFreedFirst) {
  StartSession();
  auto* owner = new TComponent(nullptr);
  auto* first = new TComponent(owner);
  auto* second = new TComponent(owner);
  ASSERT_EQ(owner->ComponentCount(), 2);
  delete first;
  ASSERT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), second);
  delete owner;  // destroys second; a double free would show under the sanitizers
}

TEST_F(ObjectModelTest, EndOfRunDestroysMainWindowThenButtonsThenOpenWindowsNewestFirst) {
  std::vector<std::string> log;
  Log = &log;
  StartSession();
  RegisterComponentClass("TButton",
                         [](TComponent* Owner) -> TComponent* { return new TLoggedButton(Owner); });
  TfrmMainProbe* main = nullptr;
  Application->CreateForm(main);
  frmMain = main;
  auto* first = new TfrmFuncProbe(main);
  new TfrmFuncProbe(main);
  new TfrmFuncProbe(main);
  delete first;  // a window the user closed earlier is simply gone
  log.clear();
  Session.reset();
  Log = nullptr;
  RegisterComponentClass("TButton",
                         [](TComponent* Owner) -> TComponent* { return new TButton(Owner); });
  EXPECT_EQ(log, (std::vector<std::string>{"main", "button btnNewFormD", "button btnNewFormC",
                                           "button btnNewFormB", "button btnNewFormA",
                                           "window frmFunc_2", "window frmFunc_1"}));
}

TEST_F(ObjectModelTest, FormNamesTakeTheSmallestFreeNumber) {
  StartProgram();
  Click(frmMain->btnNewFormA);
  Click(frmMain->btnNewFormA);
  Click(frmMain->btnNewFormB);
  std::vector<std::string> names;
  for (int i = 0; i < Screen->FormCount(); ++i) names.push_back(Screen->Forms(i)->Name().Str());
  EXPECT_EQ(names, (std::vector<std::string>{"frmMain", "frmFunc", "frmFunc_1", "frmFunc_2"}));

  ClickCloseBox(Screen->Forms(2));  // frmFunc_1
  Click(frmMain->btnNewFormB);
  EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1)->Name().Str(), "frmFunc_1");
}

}  // namespace
