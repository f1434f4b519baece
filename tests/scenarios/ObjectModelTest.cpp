// The object model as the drawing windows rely on it: final class during base construction,
// failed construction, owners, destruction order and unique form names.
#include <string>
#include <vector>

#include "fFunc2.h"
#include "forms/ClassRegistry.h"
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
  explicit TfrmFuncProbe(TComponent* Owner) { Construct(Owner); }
  ~TfrmFuncProbe() override { Note("window " + Name().Str()); }

  int ResizesBeforeOwnBody = 0;
  bool SawOwnFieldUnset = true;
  std::string ClassNameSeen;
  bool OwnBodyRan = false;
  int* Pointer;  // no initialiser: must still read as null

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
  explicit TfrmFuncFailing(TComponent* Owner) { Construct(Owner); }

 protected:
  void Create(TComponent* Owner) override {
    inherited::Create(Owner);
    throw Exception("kind failed");
  }
};
TESSERA_PLAIN_CLASS(TfrmFuncFailing)

class TfrmMainProbe : public TfrmMain {
  TESSERA_CLASS(TfrmMainProbe, TfrmMain)
 public:
  explicit TfrmMainProbe(TComponent* Owner) { Construct(Owner); }
  ~TfrmMainProbe() override { Note("main"); }
};
TESSERA_PLAIN_CLASS(TfrmMainProbe)

class TLoggedButton : public TButton {
  TESSERA_CLASS(TLoggedButton, TButton)
 public:
  explicit TLoggedButton(TComponent* Owner) { Construct(Owner); }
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

TEST_F(ObjectModelTest, FailedConstructionDestroysTheWindowAndTheExceptionGoesOn) {
  StartProgram();
  int forms = Screen->FormCount(), owned = frmMain->ComponentCount();
  try {
    new TfrmFuncFailing(frmMain);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().Str(), "kind failed");
  }
  EXPECT_EQ(Screen->FormCount(), forms);
  EXPECT_EQ(frmMain->ComponentCount(), owned);
  EXPECT_EQ(Backend->ZOrder().size(), size_t(forms));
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
