// Icons as pictures: the image each drawing uses, the size they report, and their masked and
// translucent pixels composed over what lies beneath.
#include <gtest/gtest.h>

#include <memory>

#include "graphics/Canvas.h"
#include "graphics/Icon.h"
#include "graphics/RasterCases.h"
#include "imaging/SurfaceFiles.h"
#include "support/LibraryError.h"
#include "support/PixelCompare.h"
#include "support/ScratchFolder.h"

namespace {

class IconTest : public testing::Test {
 protected:
  TScratchFolder Folder{"icon"};

  std::unique_ptr<TIcon> Load(const std::vector<uint8_t>& Bytes) {
    auto icon = std::make_unique<TIcon>();
    icon->LoadFromFile(Folder.Write("test.ico", Bytes));
    return icon;
  }
  // The icon drawn into Dest of a Width x Height surface of the background colour.
  static TSurface Drawn(const TIcon& Icon, int Width, int Height, const TRect& Dest) {
    TSurface surface(Width, Height, Back);
    TCanvas canvas;
    canvas.SetTarget(&surface, TPoint{0, 0}, surface.BoundsRect());
    canvas.StretchDraw(Dest, &Icon);
    return surface;
  }
};

TEST_F(IconTest, EachDrawingUsesTheImageClosestToItsSize) {
  std::unique_ptr<TIcon> icon =
      Load(IconOf({TSurface(16, 16, Red), TSurface(32, 32, Green), TSurface(48, 48, Blue)}));
  ASSERT_EQ(icon->Images().size(), 3u);
  const struct {
    TRect Dest;
    TPixel Expected;
  } cases[] = {
      {Rect(0, 0, 16, 16), Red},   {Rect(2, 3, 10, 11), Red},  // smaller than all: the smallest
      {Rect(0, 0, 20, 20), Green},                             // the nearest larger one
      {Rect(0, 0, 32, 32), Green}, {Rect(0, 0, 40, 40), Blue},
      {Rect(0, 0, 70, 64), Blue},   // larger than all: the largest
      {Rect(0, 0, 40, 16), Blue},   // by the larger side
      {Rect(32, 32, 0, 0), Green},  // mirrored
  };
  for (const auto& c : cases) {
    TSurface expected(70, 64, Back);
    const TRect box{std::min(c.Dest.Left, c.Dest.Right), std::min(c.Dest.Top, c.Dest.Bottom),
                    std::max(c.Dest.Left, c.Dest.Right), std::max(c.Dest.Top, c.Dest.Bottom)};
    Raster::FillRect(expected, expected.BoundsRect(), box, c.Expected);
    EXPECT_TRUE(SurfacesEqual(expected, Drawn(*icon, 70, 64, c.Dest),
                              "icon-choice-" + std::to_string(c.Dest.Right - c.Dest.Left) + "x" +
                                  std::to_string(c.Dest.Bottom - c.Dest.Top)));
  }
}

TEST_F(IconTest, ItsSizeIsThatOfTheImageClosestToALargeIcon) {
  const struct {
    std::vector<int> Sides;
    int Expected;
  } cases[] = {
      {{16, 32, 48}, 32},
      {{48, 16}, 48},  // none of 32: the nearest larger
      {{16, 24}, 24},  // all smaller: the largest
      {{64}, 64},
  };
  for (const auto& c : cases) {
    std::vector<TSurface> images;
    for (int side : c.Sides) images.emplace_back(side, side, Red);
    std::unique_ptr<TIcon> icon = Load(IconOf(images));
    EXPECT_EQ(icon->Width(), c.Expected);
    EXPECT_EQ(icon->Height(), c.Expected);
  }
  EXPECT_EQ(TIcon().Width(), 0);
  EXPECT_TRUE(TIcon().Empty());
}

TEST_F(IconTest, TranslucentAndMaskedPixelsShowWhatLiesBeneath) {
  TSurface translucent(2, 2);
  translucent.At(0, 0) = 0x00000000;  // fully transparent
  translucent.At(1, 0) = 0x80FF0000;  // half red
  translucent.At(0, 1) = Blue;        // opaque
  translucent.At(1, 1) = 0x4000FF00;  // a quarter green
  const TPixel halfRed = PixelRGB(248, 120, 120), quarterGreen = PixelRGB(180, 244, 180);
  TSurface expected(6, 5, Back);
  Raster::FillRect(expected, expected.BoundsRect(), Rect(3, 1, 5, 3), halfRed);
  Raster::FillRect(expected, expected.BoundsRect(), Rect(1, 3, 3, 5), Blue);
  Raster::FillRect(expected, expected.BoundsRect(), Rect(3, 3, 5, 5), quarterGreen);
  EXPECT_TRUE(SurfacesEqual(expected, Drawn(*Load(IconOf({translucent})), 6, 5, Rect(1, 1, 5, 5)),
                            "icon-translucent"));

  // A 1-bit image, white then black, whose mask hides the white pixel.
  TIcoFile file;
  file.Entries.push_back(
      Entry(IconDib(Layout(2, 1, 1, {0x80, 0, 0, 0}, {0x000000, 0xFFFFFF}), {0x80, 0, 0, 0})));
  EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture({".K"}, Palette),
                            Drawn(*Load(MakeIco(file)), 2, 1, Rect(0, 0, 2, 1)), "icon-masked"));
}

TEST_F(IconTest, AFailedLoadKeepsThePreviousImages) {
  std::unique_ptr<TIcon> icon = Load(IconOf({TSurface(16, 16, Red), TSurface(32, 32, Green)}));
  const std::string broken = Folder.Write("broken.ico", std::vector<uint8_t>{0, 0, 1, 0, 0, 0});
  EXPECT_TRUE(ThrowsLibraryError<EInvalidGraphic>([&] { icon->LoadFromFile(broken); },
                                                  "Icon image is not valid"));
  EXPECT_EQ(icon->Images().size(), 2u);
  EXPECT_EQ(icon->Width(), 32);
}

}  // namespace
