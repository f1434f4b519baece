// A window manager that maximises a window of its own accord (its window menu, or another
// client asking it) and takes that back: the library follows as it follows its own maximise,
// in the window's state, its caption's boxes and the bounds it comes back to.
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

class ManagerMaximizeTest : public ProgramTest {
 protected:
  TForm* OpenA() {
    Backend->SetWindowManager(true);
    return Open(frmMain->btnNewFormA);
  }
  // What the manager's maximise reports, in the order it reports it: the state, then the
  // new bounds.
  void QueueManagerMaximize(const TForm* Form) {
    Queue(Form, TEventKind::Maximized);
    Queue(Form, TEventKind::Moved, 0, 0);
    Queue(Form, TEventKind::Resized, 0, 0, 1024, 768);
  }
  void Queue(const TForm* Form, TEventKind Kind, int X = 0, int Y = 0, int Width = 0,
             int Height = 0) {
    TPlatformEvent event;
    event.Kind = Kind;
    event.Window = Form->Handle();
    event.X = X, event.Y = Y, event.Width = Width, event.Height = Height;
    Backend->QueueEvent(event);
  }
};

TEST_F(ManagerMaximizeTest, TheWindowLooksAsMaximisedByItsOwnBox) {
  StartProgram();
  TForm* a = OpenA();
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  ASSERT_EQ(a->BoundsRect(), Bounds(0, 0, 1024, 768));
  TSurface ownMaximize = Presented(a).Clone();
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));
  ASSERT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));

  QueueManagerMaximize(a);
  Settle();
  EXPECT_EQ(a->WindowState(), wsMaximized);
  EXPECT_EQ(a->BoundsRect(), Bounds(0, 0, 1024, 768));
  EXPECT_TRUE(SurfacesEqual(ownMaximize, Presented(a), "manager-maximized"));
}

// The manager's restore, or the library's restore box after the manager's maximise: both
// come back to the bounds from before it.
TEST_F(ManagerMaximizeTest, ARestoreGoesBackToTheBoundsBeforeTheMaximise) {
  StartProgram();
  TForm* a = OpenA();
  a->SetBounds(200, 150, 320, 240);
  Settle();

  QueueManagerMaximize(a);
  Queue(a, TEventKind::Unmaximized);
  Queue(a, TEventKind::Moved, 200, 150);
  Queue(a, TEventKind::Resized, 0, 0, 320, 240);
  Settle();
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(200, 150, 320, 240));
  EXPECT_EQ(Backend->Window(a->Handle())->Bounds, Bounds(200, 150, 320, 240));

  QueueManagerMaximize(a);
  Settle();
  Click(CaptionBoxOf(a, Look::TCaptionBox::Maximize));  // the restore box now
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(200, 150, 320, 240));
  EXPECT_EQ(Backend->Window(a->Handle())->Bounds, Bounds(200, 150, 320, 240));
}

}  // namespace
