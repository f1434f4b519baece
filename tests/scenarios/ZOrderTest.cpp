// The desktop's order of windows and the native one: bringing a window to the front leaves
// both in the same order, and raises natively only what must move (each raise also moves the
// keyboard focus, so raising windows already in place would hand it from one to the next).
#include <algorithm>
#include <random>

#include "support/ProgramFixture.h"

namespace {

class ZOrderTest : public ProgramTest {
 protected:
  std::vector<TNativeWindow> DesktopOrder() const {
    std::vector<TNativeWindow> order;
    for (const TForm* form : Application->Desktop().ZOrder()) order.push_back(form->Handle());
    return order;
  }
  std::vector<TNativeWindow> NativeOrder() const {
    std::vector<TNativeWindow> order;
    for (TNativeWindow window : Backend->ZOrder())
      if (!Backend->Window(window)->Popup) order.push_back(window);
    return order;
  }
  int Raises() const {
    int raises = 0;
    for (const TForm* form : Application->Desktop().ZOrder())
      raises += Backend->Window(form->Handle())->RaiseCount;
    return raises;
  }
};

TEST_F(ZOrderTest, BringingToTheFrontRaisesTheMovedWindowsAndTheTopOne) {
  StartProgram();
  std::vector<TForm*> windows;
  for (int i = 0; i < 6; ++i)
    windows.push_back(Open(i % 2 ? frmMain->btnNewFormB : frmMain->btnNewFormA));
  ASSERT_EQ(NativeOrder(), DesktopOrder());
  TDesktop& desktop = Application->Desktop();

  // The top window again: nothing moves, and it alone is raised, for the focus.
  int before = Raises();
  desktop.BringToFront(windows.back());
  EXPECT_EQ(Raises() - before, 1);
  // One from the middle: it alone moves, so it alone is raised.
  before = Raises();
  desktop.BringToFront(windows[2]);
  EXPECT_EQ(Raises() - before, 1);
  EXPECT_EQ(NativeOrder(), DesktopOrder());
  // The bottom one (the launcher): the same.
  before = Raises();
  desktop.BringToFront(frmMain);
  EXPECT_EQ(Raises() - before, 1);
  EXPECT_EQ(NativeOrder(), DesktopOrder());

  // Any sequence keeps the two orders the same, however the windows were raised before; with
  // two windows held above the rest as modal ones, a window brought to the front stops below
  // them, so they must be raised again after it.
  std::mt19937 random(7);
  std::vector<TForm*> all = desktop.ZOrder();
  for (int modal = 0; modal <= 2; ++modal) {
    if (modal > 0) desktop.PushModal(windows[modal]);
    for (int step = 0; step < 100; ++step) {
      desktop.BringToFront(all[random() % all.size()]);
      ASSERT_EQ(NativeOrder(), DesktopOrder()) << modal << " modal, step " << step;
    }
  }
  desktop.PopModal(windows[2]);
  desktop.PopModal(windows[1]);
}

// A window minimised to its strip goes beneath the others: the windows above it keep their
// order and are not raised again, and the order still agrees natively.
TEST_F(ZOrderTest, AStripGoesBeneathWithoutRaisingTheOthers) {
  StartProgram();
  TForm* a = Open(frmMain->btnNewFormA);
  TForm* b = Open(frmMain->btnNewFormB);
  TForm* c = Open(frmMain->btnNewFormA);
  a->SetWindowState(wsMinimized);
  Settle();
  const int before = Raises();
  Application->Desktop().BringToFront(b);
  EXPECT_EQ(Application->Desktop().ZOrder().front(), a);
  EXPECT_EQ(Application->Desktop().ZOrder().back(), b);
  EXPECT_EQ(Raises() - before, 1);
  EXPECT_EQ(NativeOrder(), DesktopOrder());
  (void)c;
}

}  // namespace
