// Drawing window C: the bitmap file stretched over the client area at every paint under
// nested black frames; the file name as its only state; a missing file and a broken one.
#include "fFunc2.h"
#include "forms/ErrorBox.h"
#include "scenarios/PictureWindowFixture.h"
#include "support/PixelCompare.h"

namespace {

const TPixel Face = ColorToPixel(clBtnFace);
const TPixel Black = PixelRGB(0, 0, 0);

// What the client area must show: Under at every pixel that no frame covers, and black on
// every frame. Frame i is the ring just inside [5i, W-5i) x [5i, H-5i), so a pixel lies on a
// frame exactly when its distance to the nearest edge is a multiple of 5.
TSurface FramedPicture(int Width, int Height, const std::function<TPixel(int, int)>& Under) {
  TSurface expected(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      int edge = std::min({x, y, Width - 1 - x, Height - 1 - y});
      expected.At(x, y) = edge % 5 == 0 ? Black : Under(x, y);
    }
  return expected;
}

class FramedBitmapWindowTest : public PictureWindowTest {
 protected:
  TfrmFuncC* OpenC() { return Open<TfrmFuncC>(frmMain->btnNewFormC); }
};

TEST_F(FramedBitmapWindowTest, OpensInTheLowerLeftCellWithTheFileName) {
  StartProgram();
  TfrmFuncC* c = OpenC();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BoundsRect(), Bounds(10, 310, 300, 300));
  EXPECT_EQ(Backend->Window(c->Handle())->Bounds, Bounds(10, 310, 300, 300));
  EXPECT_EQ(c->Caption().Str(), "TfrmFuncC");
  EXPECT_EQ(c->FileName().Str(), "BACK1.BMP");
  EXPECT_EQ(c->Owner(), frmMain);
  EXPECT_EQ(PresentCount(c), 1);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(FramedBitmapWindowTest, FramesLieOverThePictureStretchedToTheClientArea) {
  WriteFile("BACK1.BMP", QuartersBmp());
  StartProgram();
  TfrmFuncC* c = OpenC();
  struct {
    int Width, Height;
  } sizes[] = {{292, 272}, {40, 18}, {1, 1}};
  for (const auto& size : sizes) {
    SetClientSize(c, size.Width, size.Height);
    TSurface expected = FramedPicture(size.Width, size.Height, [&](int X, int Y) {
      return Quarters[Y < size.Height / 2 ? 0 : 1][X < size.Width / 2 ? 0 : 1];
    });
    EXPECT_TRUE(
        SurfacesEqual(expected, PresentedClient(c),
                      "kind-c-" + std::to_string(size.Width) + "x" + std::to_string(size.Height)));
  }
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(FramedBitmapWindowTest, MissingFileShowsTheBackgroundAndTheFramesOnly) {
  StartProgram();
  TfrmFuncC* c = OpenC();
  TSurface expected = FramedPicture(292, 273, [](int, int) { return Face; });
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(c), "kind-c-missing"));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(FramedBitmapWindowTest, AFileReplacedOnDiskShowsAtTheNextPaint) {
  StartProgram();
  TfrmFuncC* c = OpenC();
  EXPECT_EQ(PresentedClient(c).At(2, 2), Face);
  WriteFile("BACK1.BMP", QuartersBmp());
  ResizeTo(c, 300, 299);
  EXPECT_EQ(PresentedClient(c).At(2, 2), Quarters[0][0]);
  std::filesystem::remove("BACK1.BMP");
  c->Invalidate();
  Settle();
  EXPECT_EQ(PresentedClient(c).At(2, 2), Face);
}

TEST_F(FramedBitmapWindowTest, OnlyADifferentNameInvalidates) {
  StartProgram();
  TfrmFuncC* c = OpenC();
  ASSERT_FALSE(c->NeedsPaint());
  c->SetFileName(std::string("BACK1.BMP"));  // equal bytes in a buffer of its own
  EXPECT_FALSE(c->NeedsPaint());
  c->SetFileName("back1.bmp");  // no such file, and the comparison is case-sensitive
  EXPECT_TRUE(c->NeedsPaint());
  EXPECT_EQ(c->FileName().Str(), "back1.bmp");
  Settle();
  c->SetFileName("");
  EXPECT_TRUE(c->NeedsPaint());
}

TEST_F(FramedBitmapWindowTest, ABrokenFileIsReportedAtEveryPaintWithoutFrames) {
  WriteFile("BACK1.BMP", std::string("this is not a picture"));
  StartProgram();
  AnswerBoxes();
  TfrmFuncC* c = OpenC();
  EXPECT_EQ(Boxes, std::vector<std::string>{"Bitmap image is not valid."});
  EXPECT_TRUE(SurfacesEqual(TSurface(292, 273, Face), PresentedClient(c), "kind-c-broken"));
  EXPECT_TRUE(c->Visible());
  // Dismissing the box shows the retained picture again; it does not paint C anew.
  EXPECT_FALSE(c->NeedsPaint());
  ResizeTo(c, 200, 200);
  EXPECT_EQ(Boxes.size(), 2u);
  Click(frmMain->btnNewFormA);  // the program goes on
  EXPECT_EQ(Screen->Forms(Screen->FormCount() - 1)->ClassName().Str(), "TfrmFuncA");
  EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(FramedBitmapWindowTest, DraggingABorderOverABrokenFileShowsOneBox) {
  WriteFile("BACK1.BMP", std::string("BM broken"));
  StartProgram();
  AnswerBoxes();
  TfrmFuncC* c = OpenC();
  ASSERT_EQ(Boxes.size(), 1u);
  // The right border, dragged 10 pixels: C is sized and painted, and the paint fails. The
  // user goes on dragging while the box is up; the box is modal, so the drag has ended and
  // those moves size nothing.
  TPoint border{c->Left() + c->Width() - 2, c->Top() + c->Height() / 2};
  Application->OnMessageBoxShown = [&](const AnsiString&, const AnsiString& Text) {
    Boxes.push_back(Text.Str());
    Backend->QueueAction([&] {
      for (int step = 2; step <= 5; ++step) Move(TPoint{border.X + 10 * step, border.Y});
    });
    Backend->QueueAction([&] { PressOk(); });
  };
  Press(border);
  Move(TPoint{border.X + 10, border.Y});
  Settle();
  Move(TPoint{border.X + 60, border.Y});
  Release(TPoint{border.X + 60, border.Y});
  Settle();
  EXPECT_EQ(Boxes.size(), 2u);
  EXPECT_EQ(c->Width(), 310);
  EXPECT_FALSE(Backend->MouseCaptured());
}

// The window system sizes C twice while its box is up (a manager's resize does). Each size
// paints C, and each paint fails; the box already up is the report, so no second box comes,
// and the one box stays the enabled, visible, active window in front.
TEST_F(FramedBitmapWindowTest, FailuresWhileTheBoxIsUpShowNoSecondBox) {
  WriteFile("BACK1.BMP", std::string("this is not a picture"));
  StartProgram();
  TfrmFuncC* c = nullptr;
  Application->OnMessageBoxShown = [&](const AnsiString&, const AnsiString& Text) {
    Boxes.push_back(Text.Str());
    if (Boxes.size() > 1) return;
    for (TForm* form : Application->Desktop().ZOrder())
      if (auto* kindC = dynamic_cast<TfrmFuncC*>(form)) c = kindC;
    Backend->QueueAction([&] { QueueResize(c, 250, 250); });
    Backend->QueueAction([&] { QueueResize(c, 260, 240); });
    Backend->QueueAction([&] {
      std::vector<TErrorBox*> boxes = ErrorBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      TForm* top = Application->Desktop().ZOrder().back();
      EXPECT_EQ(top, boxes[0]);
      EXPECT_TRUE(top->Enabled() && top->Visible() && top->Active());
      EXPECT_EQ(Backend->ZOrder().back(), top->Handle());
      EXPECT_FALSE(c->Enabled());
      EXPECT_EQ(c->Width(), 260);
      Key(VK_RETURN);
    });
  };
  Click(frmMain->btnNewFormC);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Boxes, std::vector<std::string>{"Bitmap image is not valid."});
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_TRUE(c->Enabled() && frmMain->Enabled());
  EXPECT_TRUE(Backend->ScriptFinished());
  EXPECT_EQ(Application->Desktop().NextFormToPaint(), nullptr);
  // With the box gone, C reports its file at the next paint again.
  AnswerBoxes();
  ResizeTo(c, 300, 300);
  EXPECT_EQ(Boxes.size(), 2u);
}

}  // namespace
