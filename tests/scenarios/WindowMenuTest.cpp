// The window menu: opened by Alt+Space or the caption icon, its entries enabled by the
// window's state, driven by keys and by the mouse, closing with its window, and the keyboard
// move and size it starts.
#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "forms/LookMenu.h"
#include "graphics/FontEngine.h"
#include "support/PinnedPicture.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

using TCommand = TWindowMenu::TCommand;

class WindowMenuTest : public ProgramTest {
 protected:
  TForm* OpenA() { return Open(frmMain->btnNewFormA); }
  static TWindowMenu& Menu() { return Application->Desktop().WindowMenu(); }
  static TPoint IconOf(const TForm* Form) {
    TRect r = Look::CaptionIconRect(Form->Width());
    return TPoint{Form->Left() + r.Left + r.Width() / 2, Form->Top() + r.Top + r.Height() / 2};
  }
  // The centre of the item of Command, on the screen.
  static TPoint ItemOf(TCommand Command) {
    const TMenuWindow& window = Menu().Window();
    TRect r =
        Look::MenuItemRect(window.Items(), Menu().IndexOf(Command), window.BoundsRect().Width());
    return TPoint{window.BoundsRect().Left + r.Left + r.Width() / 2,
                  window.BoundsRect().Top + r.Top + r.Height() / 2};
  }
  static int Highlighted() { return Menu().Window().Highlighted(); }
  static std::string Enabled() {
    std::string out;
    for (const Look::TMenuItem& item : Menu().Window().Items())
      if (!item.IsSeparator()) out += item.Enabled ? '1' : '0';
    return out;
  }
  // A key pressed and released, queued only (for scripted actions inside a modal loop).
  void QueueKey(int KeyCode, int Shift = 0) {
    TPlatformEvent event;
    event.Kind = TEventKind::KeyDown;
    event.Key = KeyCode;
    event.Shift = Shift;
    Backend->QueueEvent(event);
    event.Kind = TEventKind::KeyUp;
    Backend->QueueEvent(event);
  }
  // The backend's popup windows that are shown.
  std::vector<const THeadlessPlatform::TWindow*> Popups() const {
    std::vector<const THeadlessPlatform::TWindow*> popups;
    for (TNativeWindow handle : Backend->ZOrder())
      if (const auto* w = Backend->Window(handle); w->Popup && w->Visible) popups.push_back(w);
    return popups;
  }
};

TEST_F(WindowMenuTest, AltSpaceOpensItBelowTheIconAboveEveryWindow) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_SPACE, ssAlt);
  ASSERT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Menu().Owner(), a);
  TRect bounds = Menu().Window().BoundsRect();
  EXPECT_EQ((TPoint{bounds.Left, bounds.Top}), (TPoint{14, 33}));  // under the caption bar
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Popups()[0]->Bounds, bounds);
  EXPECT_EQ(Backend->ZOrder().back(), Menu().Window().Handle());
  // The popup shows the menu as drawn, with its highlight.
  TSurface drawn(bounds.Width(), bounds.Height());
  Look::PaintMenu(drawn, Menu().Window().Items(), Menu().Window().Highlighted());
  EXPECT_GT(Popups()[0]->PresentCount, 0);
  EXPECT_TRUE(SurfacesEqual(Popups()[0]->Pixels, drawn, "menu"));
  // The window keeps the focus and its active caption; the keyboard starts on Move.
  EXPECT_TRUE(a->Active());
  EXPECT_EQ(Highlighted(), Menu().IndexOf(TWindowMenu::cmMove));
  std::vector<std::string> captions;
  for (const Look::TMenuItem& item : Menu().Window().Items())
    captions.push_back(item.Text + (item.Shortcut.empty() ? "" : "\t" + item.Shortcut));
  EXPECT_EQ(captions, (std::vector<std::string>{"&Restore", "&Move", "&Size", "Mi&nimise",
                                                "Ma&ximise", "", "&Close\tAlt+F4"}));
  Key(VK_ESCAPE);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

TEST_F(WindowMenuTest, AltSpaceDuringAPressDoesNothing) {
  StartProgram();
  TForm* a = OpenA();
  Press(TPoint{100, 20});
  Move(TPoint{120, 30});
  Key(VK_SPACE, ssAlt);
  EXPECT_FALSE(Menu().IsOpen());
  Release(TPoint{120, 30});
  Settle();
  EXPECT_EQ(a->BoundsRect(), Bounds(30, 20, 300, 300));  // the drag went on to its end
  EXPECT_FALSE(Backend->MouseCaptured());
  Key(VK_SPACE, ssAlt);
  EXPECT_TRUE(Menu().IsOpen());
}

TEST_F(WindowMenuTest, EntriesAreEnabledAsTheWindowsStateAllows) {
  StartProgram();
  TForm* a = OpenA();
  // Restore, Move, Size, Minimise, Maximise, Close.
  struct {
    TWindowState State;
    const char* Expected;
  } rows[] = {{wsNormal, "011111"}, {wsMaximized, "100101"}, {wsMinimized, "100011"}};
  for (const auto& row : rows) {
    a->SetWindowState(row.State);
    Settle();
    Menu().Open(a, true);
    EXPECT_EQ(Enabled(), row.Expected) << row.State;
    Key(VK_ESCAPE);
  }
  a->SetWindowState(wsNormal);
  // A dialog's frame: Move and Close only.
  Backend->QueueAction([this] { QueueKey(VK_SPACE, ssAlt); });
  Backend->QueueAction([this] {
    TForm* box = Application->Desktop().ModalForm();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Menu().Owner(), box);
    EXPECT_EQ(Enabled(), "010001");
    QueueKey('C');  // closes the box
  });
  Application->MessageBox("Text", "Title", MB_OK);
  EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(WindowMenuTest, UpAndDownSkipDisabledEntriesAndWrap) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_SPACE, ssAlt);
  const int move = Menu().IndexOf(TWindowMenu::cmMove);
  const int close = Menu().IndexOf(TWindowMenu::cmClose);
  Key(VK_UP);  // over the disabled Restore, round to Close
  EXPECT_EQ(Highlighted(), close);
  Key(VK_DOWN);
  EXPECT_EQ(Highlighted(), move);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Highlighted(), Menu().IndexOf(TWindowMenu::cmMaximize));
  Key(VK_DOWN);  // over the separator
  EXPECT_EQ(Highlighted(), close);
  Key(VK_UP);
  Key(VK_RETURN);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(a->WindowState(), wsMaximized);
  Key(VK_SPACE, ssAlt);
  EXPECT_EQ(Highlighted(), Menu().IndexOf(TWindowMenu::cmRestore));
  Key(VK_RETURN);
  EXPECT_EQ(a->WindowState(), wsNormal);
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

TEST_F(WindowMenuTest, MnemonicsChooseTheirEntries) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_SPACE, ssAlt);
  Key('R');  // disabled: nothing happens
  EXPECT_TRUE(Menu().IsOpen());
  Key('Q');
  EXPECT_TRUE(Menu().IsOpen());
  Key('X');
  EXPECT_EQ(a->WindowState(), wsMaximized);
  Key(VK_SPACE, ssAlt);
  Key('N');
  EXPECT_EQ(a->WindowState(), wsMinimized);
  EXPECT_TRUE(a->MinimizedToStrip());
  Menu().Open(a, true);
  Key('R');
  EXPECT_EQ(a->WindowState(), wsMaximized);
  EXPECT_TRUE(a->Active());  // a restored window comes back to the front, active
  Key(VK_SPACE, ssAlt);
  Key('C');
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_FALSE(Menu().IsOpen());
}

TEST_F(WindowMenuTest, TheIconOpensItAndTheMouseChooses) {
  StartProgram();
  TForm* a = OpenA();
  Click(IconOf(a));
  ASSERT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Highlighted(), -1);
  Move(ItemOf(TWindowMenu::cmSize));
  Settle();
  EXPECT_EQ(Highlighted(), Menu().IndexOf(TWindowMenu::cmSize));
  Move(ItemOf(TWindowMenu::cmRestore));  // disabled: not highlighted
  Settle();
  EXPECT_EQ(Highlighted(), -1);
  Click(ItemOf(TWindowMenu::cmRestore));
  EXPECT_TRUE(Menu().IsOpen());
  Click(ItemOf(TWindowMenu::cmMaximize));
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(a->WindowState(), wsMaximized);

  // Pressed on the icon, released over an entry.
  Press(IconOf(a));
  Settle();
  ASSERT_TRUE(Menu().IsOpen());
  Move(ItemOf(TWindowMenu::cmRestore));
  Release(ItemOf(TWindowMenu::cmRestore));
  Settle();
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(a->WindowState(), wsNormal);
}

TEST_F(WindowMenuTest, APressOutsideClosesItAndGoesOn) {
  StartProgram();
  TForm* a = OpenA();
  Click(IconOf(a));
  ASSERT_TRUE(Menu().IsOpen());
  Click(IconOf(a));  // the icon again: just closed
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(Screen->FormCount(), 2);

  Click(IconOf(a));
  Click(frmMain->btnNewFormB);
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(Screen->FormCount(), 3);
}

TEST_F(WindowMenuTest, ADoubleClickOnTheIconClosesTheWindow) {
  StartProgram();
  TForm* a = OpenA();
  Press(IconOf(a), 1);
  Release(IconOf(a));
  Press(IconOf(a), 2);
  Release(IconOf(a));
  Settle();
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_EQ(Screen->FormCount(), 1);
  EXPECT_TRUE(Popups().empty());
}

TEST_F(WindowMenuTest, ItClosesWithItsWindow) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_SPACE, ssAlt);
  TPlatformEvent event;
  event.Kind = TEventKind::Deactivated;
  event.Window = a->Handle();
  Backend->QueueEvent(event);
  Settle();
  EXPECT_FALSE(Menu().IsOpen());

  Click(IconOf(a));
  ASSERT_TRUE(Menu().IsOpen());
  a->Release();
  Settle();
  EXPECT_FALSE(Menu().IsOpen());
  EXPECT_TRUE(Popups().empty());

  Key(VK_SPACE, ssAlt);  // the launcher's menu
  EXPECT_EQ(Menu().Owner(), frmMain);
  Key(VK_F4, ssAlt);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(WindowMenuTest, MoveAndSizeByTheArrowKeys) {
  StartProgram();
  TForm* a = OpenA();
  Key(VK_SPACE, ssAlt);
  Key('M');
  EXPECT_TRUE(Menu().Tracker().Active());
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_EQ(a->BoundsRect(), Bounds(26, 18, 300, 300));
  Key(VK_RETURN);
  EXPECT_FALSE(Menu().Tracker().Active());
  Key(VK_LEFT);  // no longer tracked
  EXPECT_EQ(a->BoundsRect(), Bounds(26, 18, 300, 300));

  // The first arrow picks the edge: left, then top; Escape puts everything back.
  Key(VK_SPACE, ssAlt);
  Key('S');
  Key(VK_LEFT);
  Key(VK_UP);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(a->BoundsRect(), Rect(34, 10, 326, 318));
  Key(VK_ESCAPE);
  EXPECT_EQ(a->BoundsRect(), Bounds(26, 18, 300, 300));

  // Never below the minimum; a press ends it and keeps the size.
  Key(VK_SPACE, ssAlt);
  Key('S');
  Key(VK_RIGHT);  // the right edge, then the bottom one
  Key(VK_DOWN);
  for (int i = 0; i < 50; ++i) Key(i % 2 ? VK_UP : VK_LEFT);
  EXPECT_EQ(a->BoundsRect(), Bounds(26, 18, 112, 108));
  Key(VK_RIGHT);
  Click(TPoint{600, 400});
  EXPECT_FALSE(Menu().Tracker().Active());
  EXPECT_EQ(a->BoundsRect(), Bounds(26, 18, 120, 108));
}

TEST_F(WindowMenuTest, AStripsMenuOpensAboveIt) {
  StartProgram();
  TForm* a = OpenA();
  a->SetWindowState(wsMinimized);
  Settle();
  Click(IconOf(a));
  ASSERT_TRUE(Menu().IsOpen());
  TRect bounds = Menu().Window().BoundsRect();
  EXPECT_EQ(bounds.Left, 4);
  EXPECT_EQ(bounds.Bottom, 768 - 27 + 4);
  Click(ItemOf(TWindowMenu::cmRestore));
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
}

// On the built-in face, so that the picture is the same on every machine: the menu of a
// normal window opened by the keyboard, Move highlighted and Restore disabled.
TEST_F(WindowMenuTest, TheMenuLooksAsPinned) {
  TFontFace::UseSources(TFontFace::TSources::BuiltinOnly);
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    StartProgram(1024 * ppi / 96, 768 * ppi / 96, ppi);
    OpenA();
    Key(VK_SPACE, ssAlt);
    ASSERT_EQ(Popups().size(), 1u);
    std::string name = "window-menu-" + std::to_string(ppi);
    EXPECT_TRUE(SurfacesEqual(PinnedPicture(name + ".png"), Popups()[0]->Pixels, name));
    Session.reset();
  }
}

}  // namespace
