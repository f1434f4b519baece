// Drawing windows A and B: placement, caption and size; the figures' shapes, pixels and
// counts at the boundary sizes; repaint after a resize; closing.
#include "fFunc2.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

const TPixel Face = ColorToPixel(clBtnFace);
const TPixel Red = ColorToPixel(clRed);
const TPixel Blue = ColorToPixel(clBlue);

class DrawingWindowTest : public ProgramTest {
 protected:
  TForm* Open(char Kind) {
    return ProgramTest::Open(Kind == 'A' ? frmMain->btnNewFormA : frmMain->btnNewFormB);
  }
  // Runs of Color along row Y from the left edge to the middle: one per nested shape.
  static int RunsToMiddle(const TSurface& S, int Y, TPixel Color) {
    int runs = 0;
    bool inside = false;
    for (int x = 0; x <= (S.Width() - 1) / 2; ++x) {
      bool hit = S.At(x, Y) == Color;
      if (hit && !inside) ++runs;
      inside = hit;
    }
    return runs;
  }
};

TEST_F(DrawingWindowTest, KindsOpenInTheTopRowCaptionedWithTheirClassAt300By300) {
  StartProgram();
  TForm* a = Open('A');
  // The first picture is the only one: shown at its final place, never at the definition's.
  EXPECT_EQ(PresentCount(a), 1);
  EXPECT_EQ(Backend->Window(a->Handle())->Bounds, Bounds(10, 10, 300, 300));
  TForm* b = Open('B');
  TForm* second = Open('A');
  EXPECT_EQ(a->BoundsRect(), Bounds(10, 10, 300, 300));
  EXPECT_EQ(b->BoundsRect(), Bounds(310, 10, 300, 300));
  EXPECT_EQ(second->BoundsRect(), a->BoundsRect());
  EXPECT_EQ(a->Caption().Str(), "TfrmFuncA");
  EXPECT_EQ(b->Caption().Str(), "TfrmFuncB");
  EXPECT_EQ(a->Owner(), frmMain);
  EXPECT_TRUE(b->Visible());
  EXPECT_EQ(Application->Desktop().ActiveForm(), second);
}

TEST_F(DrawingWindowTest, EveryWindowCarriesTheProgramsIcon) {
  StartProgram();
  TForm* a = Open('A');
  const TSurface& icon = Application->Icon();
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  for (const TForm* form : {static_cast<const TForm*>(frmMain), static_cast<const TForm*>(a)}) {
    const TSurface& carried = Backend->Window(form->Handle())->Icon;
    ASSERT_EQ(carried.Width(), 32);
    EXPECT_TRUE(SurfacesEqual(icon, carried, "carried-icon"));
  }
}

TEST_F(DrawingWindowTest, KindAPenAndBrushPixels) {
  StartProgram();
  TSurface s = PresentedClient(Open('A'));
  ASSERT_EQ(s.Width(), 292);
  ASSERT_EQ(s.Height(), 273);
  struct {
    int X, Y;
    TPixel Color;
  } rows[] = {{0, 0, Red},     {291, 0, Red},    {0, 272, Red}, {291, 272, Red}, {1, 1, Face},
              {4, 4, Face},    {5, 5, Red},      {5, 100, Red}, {6, 6, Face},    {10, 10, Red},
              {286, 267, Red}, {287, 268, Face}, {3, 136, Face}};
  for (const auto& row : rows) EXPECT_EQ(s.At(row.X, row.Y), row.Color) << row.X << "," << row.Y;
}

TEST_F(DrawingWindowTest, KindBTwoPixelPenGrowsUpAndLeftOnly) {
  StartProgram();
  TSurface s = PresentedClient(Open('B'));
  int middle = s.Height() / 2;
  // The pen's extra pixel goes left, outside the client area; on the right the stroke ends
  // at the box's last column.
  EXPECT_EQ(s.At(0, middle), Blue);
  EXPECT_EQ(s.At(1, middle), Face);
  EXPECT_EQ(s.At(s.Width() - 1, middle), Blue);
  EXPECT_EQ(s.At(s.Width() - 2, middle), Blue);
  EXPECT_EQ(s.At(s.Width() - 3, middle), Face);
  EXPECT_EQ(s.At(5, middle), Blue);
  EXPECT_EQ(s.At(6, middle), Blue);
  EXPECT_EQ(s.At(0, 0), Face);  // the corner lies outside every ellipse
}

TEST_F(DrawingWindowTest, ShapeCountsFollowTheSmallerClientSide) {
  StartProgram();
  struct {
    char Kind;
    int Width, Height, Shapes;
  } rows[] = {{'A', 10, 10, 1},  {'A', 11, 11, 2},  {'A', 1, 1, 1},    {'A', 20, 20, 2},
              {'A', 21, 21, 3},  {'A', 100, 21, 3}, {'A', 95, 95, 10}, {'B', 14, 14, 1},
              {'B', 15, 15, 2},  {'B', 26, 26, 2},  {'B', 27, 27, 3},  {'B', 300, 27, 3},
              {'B', 100, 100, 9}};
  for (const auto& row : rows) {
    TForm* form = Open(row.Kind);
    SetClientSize(form, row.Width, row.Height);
    TSurface s = PresentedClient(form);
    EXPECT_EQ(RunsToMiddle(s, row.Height / 2, row.Kind == 'A' ? Red : Blue), row.Shapes)
        << row.Kind << " " << row.Width << "x" << row.Height;
  }
}

TEST_F(DrawingWindowTest, EmptyClientAreaPaintsWithoutFailing) {
  StartProgram();
  for (char kind : {'A', 'B'}) {
    TForm* form = Open(kind);
    int presents = PresentCount(form);
    ResizeTo(form, 300, 27);
    EXPECT_EQ(form->ClientHeight(), 0);
    EXPECT_GT(PresentCount(form), presents);
  }
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(DrawingWindowTest, ResizeRepaintsTheWholeFigureAtTheNewSize) {
  StartProgram();
  TForm* a = Open('A');
  int presents = PresentCount(a);
  ResizeTo(a, 200, 150);
  EXPECT_EQ(PresentCount(a), presents + 1);
  TSurface s = PresentedClient(a);
  ASSERT_EQ(s.Width(), 192);
  ASSERT_EQ(s.Height(), 123);
  EXPECT_EQ(s.At(191, 60), Red);
  EXPECT_EQ(s.At(60, 122), Red);
  EXPECT_EQ(s.At(190, 60), Face);
  // The new picture is mapped on its own, so that closing the window gives it back.
  EXPECT_EQ(Backend->Window(a->Handle())->Pixels.Memory(), TPixelMemory::Mapped);
  // A pure move raises no resize and no repaint.
  a->SetBounds(40, 40, 200, 150);
  Settle();
  EXPECT_EQ(PresentCount(a), presents + 1);
}

// A window's pixels exist once: the library paints into the memory the backend shows, and
// each present names only the part that changed.
TEST_F(DrawingWindowTest, PaintsIntoTheShownPixelsAndPresentsWhatChanged) {
  StartProgram();
  TForm* a = Open('A');
  const THeadlessPlatform::TWindow* shown = Backend->Window(a->Handle());
  EXPECT_EQ(a->Canvas()->Target(), &shown->Pixels);
  EXPECT_EQ(shown->LastPresented, Bounds(0, 0, 300, 300));

  // One button of the launcher: its bounds alone, in window coordinates.
  TButton* button = frmMain->btnNewFormB;
  const THeadlessPlatform::TWindow* launcher = Backend->Window(frmMain->Handle());
  TSurface before = launcher->Pixels.Clone();
  int presents = launcher->PresentCount;
  button->SetCaption("Changed");
  Settle();
  ASSERT_EQ(launcher->PresentCount, presents + 1);
  TPoint client{frmMain->ClientOrigin().X - frmMain->Left(),
                frmMain->ClientOrigin().Y - frmMain->Top()};
  const TRect expected = Bounds(client.X + button->Left(), client.Y + button->Top(),
                                button->Width(), button->Height());
  EXPECT_EQ(launcher->LastPresented, expected);
  int outside = 0, inside = 0;
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x) {
      bool changed = before.At(x, y) != launcher->Pixels.At(x, y);
      (expected.Contains(TPoint{x, y}) ? inside : outside) += changed;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);

  // A new size: new pixels, painted and presented whole.
  ResizeTo(a, 220, 180);
  EXPECT_EQ(shown->Pixels.Width(), 220);
  EXPECT_EQ(shown->LastPresented, Bounds(0, 0, 220, 180));
  EXPECT_EQ(a->Canvas()->Target(), &shown->Pixels);
}

TEST_F(DrawingWindowTest, ClosingAWindowFreesItAndLeavesTheOthers) {
  StartProgram();
  TForm* a = Open('A');
  TForm* b = Open('B');
  TNativeWindow handle = a->Handle();
  ClickCloseBox(a);
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1), b);
  EXPECT_EQ(frmMain->ComponentCount(), 5);  // four buttons and B
  EXPECT_EQ(Backend->Window(handle), nullptr);
  EXPECT_TRUE(b->Visible());
  EXPECT_FALSE(Application->Terminated());
}

}  // namespace
