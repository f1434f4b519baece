// Drawing window D: a picture file shown through an image control stretched over the client
// area, loaded once per change of the name; a missing file, a broken one, and what a new
// picture repaints.
#include "fFunc2.h"
#include "graphics/Raster.h"
#include "imaging/BmpTestWriter.h"
#include "imaging/SurfaceFiles.h"
#include "scenarios/PictureWindowFixture.h"
#include "support/LibraryError.h"
#include "support/PixelCompare.h"

namespace {

const TPixel Face = ColorToPixel(clBtnFace);
const TPixel Blue = PixelRGB(0, 0, 255);

// Quarters stretched to Width x Height: offset x takes source column floor(2x / Width).
TSurface StretchedQuarters(int Width, int Height) {
  TSurface expected(Width, Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      expected.At(x, y) = Quarters[2 * y < Height ? 0 : 1][2 * x < Width ? 0 : 1];
  return expected;
}

class StretchedImageWindowTest : public PictureWindowTest {
 protected:
  TfrmFuncD* OpenD() { return Open<TfrmFuncD>(frmMain->btnNewFormD); }
  static TImage* ImageOf(const TForm* Form) {
    return Form->ControlCount() == 1 ? dynamic_cast<TImage*>(Form->Controls(0)) : nullptr;
  }
  static const TGraphic* GraphicOf(const TForm* Form) {
    return ImageOf(Form)->Picture()->Graphic();
  }
};

TEST_F(StretchedImageWindowTest, OpensInTheLowerRightCellWithAnImageOverTheClientArea) {
  StartProgram();
  TfrmFuncD* d = OpenD();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->BoundsRect(), Bounds(310, 310, 300, 300));
  EXPECT_EQ(Backend->Window(d->Handle())->Bounds, Bounds(310, 310, 300, 300));
  EXPECT_EQ(d->Caption().Str(), "TfrmFuncD");
  EXPECT_EQ(d->FileName().Str(), "BACK1.BMP");
  EXPECT_EQ(d->Owner(), frmMain);
  TImage* image = ImageOf(d);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Owner(), d);
  EXPECT_EQ(image->Parent(), d);
  EXPECT_EQ(image->BoundsRect(), d->ClientRect());
  EXPECT_TRUE(image->Stretch());
  EXPECT_FALSE(image->Proportional());
  EXPECT_FALSE(image->Center());
  // Every click opens another window.
  TfrmFuncD* second = OpenD();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, d);
  EXPECT_EQ(second->BoundsRect(), Bounds(310, 310, 300, 300));
  // Closing frees the window and its image with it.
  const int forms = Screen->FormCount();
  ClickCloseBox(second);
  EXPECT_EQ(Screen->FormCount(), forms - 1);
  EXPECT_EQ(d->ControlCount(), 1);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(StretchedImageWindowTest, WithTheFileMissingOnlyTheFormColourShows) {
  StartProgram();
  TfrmFuncD* d = OpenD();
  EXPECT_EQ(GraphicOf(d), nullptr);
  EXPECT_TRUE(SurfacesEqual(TSurface(292, 273, Face), PresentedClient(d), "kind-d-missing"));
  d->SetColor(clRed);
  Settle();
  EXPECT_TRUE(SurfacesEqual(TSurface(292, 273, PixelRGB(255, 0, 0)), PresentedClient(d),
                            "kind-d-missing-red"));
  // Its own paint draws nothing at all, not even its background.
  const TPixel untouched = PixelRGB(1, 2, 3);
  TSurface canvas(40, 30, untouched);
  d->Canvas()->SetTarget(&canvas, TPoint{0, 0}, canvas.BoundsRect());
  d->FormPaint(d);
  d->Canvas()->SetTarget(nullptr, TPoint{}, TRect{});
  EXPECT_TRUE(SurfacesEqual(TSurface(40, 30, untouched), canvas, "kind-d-own-paint"));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(StretchedImageWindowTest, ThePictureIsStretchedOverTheClientAreaAtEverySize) {
  WriteFile("BACK1.BMP", QuartersBmp());
  StartProgram();
  TfrmFuncD* d = OpenD();
  ASSERT_NE(GraphicOf(d), nullptr);
  EXPECT_EQ(GraphicOf(d)->ClassName().Str(), "TBitmap");  // the upper-case extension
  struct {
    int Width, Height;
  } sizes[] = {{292, 273}, {101, 57}, {40, 18}, {1, 1}, {300, 200}};
  for (const auto& size : sizes) {
    if (size.Width != d->ClientWidth() || size.Height != d->ClientHeight())
      SetClientSize(d, size.Width, size.Height);
    EXPECT_EQ(ImageOf(d)->BoundsRect(), d->ClientRect());
    EXPECT_TRUE(
        SurfacesEqual(StretchedQuarters(size.Width, size.Height), PresentedClient(d),
                      "kind-d-" + std::to_string(size.Width) + "x" + std::to_string(size.Height)));
  }
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(StretchedImageWindowTest, TheSameNameAgainDoesNotReloadAChangedFile) {
  WriteFile("BACK1.BMP", QuartersBmp());
  StartProgram();
  TfrmFuncD* d = OpenD();
  const TGraphic* first = GraphicOf(d);
  const TPixel grey = PixelRGB(9, 9, 9);
  WriteFile("BACK1.BMP", BmpOf(TSurface(2, 2, grey)));
  d->SetFileName(std::string("BACK1.BMP"));  // equal bytes in a buffer of its own
  EXPECT_EQ(GraphicOf(d), first);
  EXPECT_FALSE(d->NeedsPaint());
  ResizeTo(d, 250, 260);  // a whole repaint does not read the file either
  EXPECT_EQ(PresentedClient(d).At(1, 1), Quarters[0][0]);
  // Another name (the comparison is case-sensitive), stored. On Linux no file has that name:
  // the picture stays. On Windows it names the same file, which loads as it is now.
  d->SetFileName("back1.bmp");
  EXPECT_EQ(d->FileName().Str(), "back1.bmp");
#ifdef _WIN32
  Settle();
  EXPECT_EQ(PresentedClient(d).At(1, 1), grey);
#else
  EXPECT_EQ(GraphicOf(d), first);
#endif
  // Another name for the same file loads it as it is now.
  d->SetFileName("./BACK1.BMP");
  Settle();
  EXPECT_EQ(PresentedClient(d).At(1, 1), grey);
}

TEST_F(StretchedImageWindowTest, AFileThatCannotBeLoadedIsReportedOnce) {
  WriteFile("BACK1.BMP", std::string("this is not a picture"));
  StartProgram();
  AnswerBoxes();
  TfrmFuncD* d = OpenD();
  EXPECT_EQ(Boxes, std::vector<std::string>{"Bitmap image is not valid."});
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Visible());
  EXPECT_EQ(d->FileName().Str(), "BACK1.BMP");
  EXPECT_EQ(GraphicOf(d), nullptr);
  EXPECT_TRUE(SurfacesEqual(TSurface(292, 273, Face), PresentedClient(d), "kind-d-broken"));
  // The name is already stored: setting it again does not try again, nor does painting.
  d->SetFileName("BACK1.BMP");
  ResizeTo(d, 200, 200);
  EXPECT_EQ(Boxes.size(), 1u);
}

TEST_F(StretchedImageWindowTest, AFailingLoadKeepsThePictureAndStoresTheName) {
  WriteFile("GOOD.BMP", QuartersBmp());
  WriteFile("BAD.ico", std::string("not an icon either"));
  WriteFile("notes.txt", std::string("text"));
  StartProgram();
  TfrmFuncD* d = OpenD();
  d->SetFileName("GOOD.BMP");
  const TGraphic* good = GraphicOf(d);
  ASSERT_NE(good, nullptr);
  const struct {
    const char* Name;
    const char* Message;
  } cases[] = {
      {"BAD.ico", "Icon image is not valid"},
      {"notes.txt", "Unknown picture file extension (.txt)"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ThrowsLibraryError<EInvalidGraphic>([&] { d->SetFileName(c.Name); }, c.Message));
    EXPECT_EQ(d->FileName().Str(), c.Name);
    EXPECT_EQ(GraphicOf(d), good);
    d->SetFileName(c.Name);  // no second try
  }
  Settle();
  EXPECT_TRUE(SurfacesEqual(StretchedQuarters(292, 273), PresentedClient(d), "kind-d-kept"));
}

// An image that paints all of its bounds with opaque pixels repaints alone, without the
// window's own paint; anything that shows or uncovers what lies beneath repaints the client.
TEST_F(StretchedImageWindowTest, WhatANewPictureOrNewBoundsRepaint) {
  WriteFile("OPAQUE.BMP", QuartersBmp());
  TSurface halfClear(2, 1);
  halfClear.At(0, 0) = 0x00000000;
  halfClear.At(1, 0) = Blue;
  WriteFile("HALF.ico", IconOf({halfClear}));
  StartProgram();
  TfrmFuncD* d = OpenD();
  TImage* image = ImageOf(d);
  int paints = 0;
  d->OnPaint = [&](TObject*) { ++paints; };
  const int presents = PresentCount(d);

  d->SetFileName("OPAQUE.BMP");
  EXPECT_TRUE(d->NeedsPaint());
  Settle();
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(PresentCount(d), presents + 1);
  EXPECT_TRUE(SurfacesEqual(StretchedQuarters(292, 273), PresentedClient(d), "kind-d-opaque"));

  image->SetBounds(0, 0, 100, 80);  // uncovers the rest of the client area
  Settle();
  EXPECT_EQ(paints, 1);
  TSurface expected(292, 273, Face);
  Raster::StretchCopy(expected, expected.BoundsRect(), Rect(0, 0, 100, 80),
                      StretchedQuarters(100, 80));
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(d), "kind-d-shrunk"));

  image->SetBoundsRect(d->ClientRect());  // covers what it covered before
  Settle();
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(SurfacesEqual(StretchedQuarters(292, 273), PresentedClient(d), "kind-d-grown"));

  d->SetFileName("HALF.ico");  // see-through on the left: the window paints beneath
  Settle();
  EXPECT_EQ(paints, 2);
  expected = TSurface(292, 273, Face);
  Raster::FillRect(expected, expected.BoundsRect(), Rect(146, 0, 292, 273), Blue);
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(d), "kind-d-icon"));
  EXPECT_TRUE(Boxes.empty());
}

// Run-length data may leave pixels undefined; where it does, the window's erase shows through,
// never what the window showed before.
TEST_F(StretchedImageWindowTest, PixelsARunLengthPictureLeavesUndefinedShowTheFormColour) {
  WriteFile("OPAQUE.BMP", QuartersBmp());
  // 2x1 at 8 bits: one pixel of colour 0, then the end of the picture.
  WriteFile("HALF.BMP",
            MakeBmp(With(Layout(2, 1, 8, {0x01, 0x00, 0x00, 0x01}, {0x0000FF}), 40, 1)));
  StartProgram();
  TfrmFuncD* d = OpenD();
  d->SetFileName("OPAQUE.BMP");
  Settle();
  d->SetFileName("HALF.BMP");
  Settle();
  TSurface expected(292, 273, Face);
  Raster::FillRect(expected, expected.BoundsRect(), Rect(0, 0, 146, 273), Blue);
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(d), "kind-d-run-length"));
  d->Invalidate();
  Settle();
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(d), "kind-d-run-length-again"));
  EXPECT_TRUE(Boxes.empty());
}

// Painting the image alone would cover a control placed over it; the client is repainted.
TEST_F(StretchedImageWindowTest, AnImageUnderAnotherControlRepaintsWithItsParent) {
  WriteFile("OPAQUE.BMP", QuartersBmp());
  WriteFile("BLUE.BMP", BmpOf(TSurface(1, 1, Blue)));
  StartProgram();
  TfrmFuncD* d = OpenD();
  d->SetFileName("OPAQUE.BMP");
  auto* above = new TImage(d);
  above->SetParent(d);
  above->SetBounds(10, 10, 20, 20);
  above->SetStretch(true);
  above->Picture()->LoadFromFile("BLUE.BMP");
  Settle();
  int paints = 0;
  d->OnPaint = [&](TObject*) { ++paints; };
  WriteFile("OTHER.BMP", BmpOf(TSurface(1, 1, PixelRGB(9, 9, 9))));
  d->SetFileName("OTHER.BMP");
  Settle();
  EXPECT_EQ(paints, 1);
  TSurface expected(292, 273, PixelRGB(9, 9, 9));
  Raster::FillRect(expected, expected.BoundsRect(), Bounds(10, 10, 20, 20), Blue);
  EXPECT_TRUE(SurfacesEqual(expected, PresentedClient(d), "kind-d-overlapped"));
}

}  // namespace
