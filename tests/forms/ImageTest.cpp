// The image control: where each combination of Stretch, Proportional and Center puts the
// picture, and when the control hides everything beneath it.
#include <gtest/gtest.h>

#include <memory>

#include "forms/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/RasterCases.h"
#include "imaging/BmpTestWriter.h"
#include "imaging/SurfaceFiles.h"
#include "support/PixelCompare.h"
#include "support/ScratchFolder.h"

namespace {

// Each option is one bit, so a case can combine them with | and pass the sum as a plain int.
// Stretched | Centred is 5, and MakeImage takes it apart again with &.
enum TOptions { None = 0, Stretched = 1, Kept = 2, Centred = 4 };  // Kept: Proportional

// A string is one row and a letter one pixel: Small is 2 by 1, Wide 4 by 2 and Tall 1 by 2. The
// expected placements below depend on these sizes.
const std::vector<std::string_view> Small = {"RG"};
const std::vector<std::string_view> Wide = {"RRGG", "BBWW"};
const std::vector<std::string_view> Tall = {"R", "G"};

std::unique_ptr<TImage> MakeImage(const std::vector<std::string_view>& Picture, int Width,
                                  int Height, int Options) {
  // With no owner passed, the unique_ptr alone holds the control and frees it.
  auto image = std::make_unique<TImage>(nullptr);
  // The position 1, 1 has to agree with the one-pixel margin that Painted leaves.
  image->SetBounds(1, 1, Width, Height);
  image->SetStretch(Options & Stretched);
  image->SetProportional(Options & Kept);
  image->SetCenter(Options & Centred);
  // An empty Picture sets no graphic at all, which serves the "no picture" cases and the test that
  // loads its own files afterwards.
  if (!Picture.empty()) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixels(SurfaceFromPicture(Picture, Palette));
    image->Picture()->SetGraphic(std::move(bitmap));
  }
  return image;
}

// The image painted as its parent paints it, into a surface one pixel larger all round.
TSurface Painted(TImage& Image) {
  // The margin keeps the Back colour unless the control draws outside its bounds, so a spill shows
  // up in the comparison.
  TSurface surface(Image.Width() + 2, Image.Height() + 2, Back);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{1, 1}, Image.BoundsRect());
  Image.Paint(canvas);
  return surface;
}

// Kept with Stretched scales by the smaller ratio: Small in 4 by 3 allows 4/2 = 2 across and 3/1 =
// 3 down, so it becomes 4 by 2. Kept alone only shrinks: Wide in 2 by 3 is halved to 2 by 1.
// Centring splits the room left over, rounding down: a height of 5 less 2 leaves 3, so the picture
// starts one row down.
TEST(Image, PlacesThePictureAsItsOptionsSay) {
  const struct {
    const char* Name;
    std::vector<std::string_view> Picture;
    // The size of the control, not of the picture.
    int Width, Height, Options;
    // Expected covers the margin too, so it has Height + 2 rows of Width + 2 letters.
    std::vector<std::string_view> Expected;
  } cases[] = {
      {"at its size", Small, 4, 3, None, {"......", ".RG...", "......", "......", "......"}},
      {"centred", Small, 4, 3, Centred, {"......", "......", "..RG..", "......", "......"}},
      {"stretched", Small, 4, 3, Stretched, {"......", ".RRGG.", ".RRGG.", ".RRGG.", "......"}},
      {"stretched and centred",
       Small,
       4,
       3,
       Stretched | Centred,
       {"......", ".RRGG.", ".RRGG.", ".RRGG.", "......"}},
      {"fitted", Small, 4, 3, Stretched | Kept, {"......", ".RRGG.", ".RRGG.", "......", "......"}},
      {"fitted and centred",
       Small,
       4,
       5,
       Stretched | Kept | Centred,
       {"......", "......", ".RRGG.", ".RRGG.", "......", "......", "......"}},
      {"fitted by its height", Small, 4, 1, Stretched | Kept, {"......", ".RG...", "......"}},
      {"fitted tall",
       Tall,
       4,
       3,
       Stretched | Kept,
       {"......", ".R....", ".R....", ".G....", "......"}},
      {"fitted tall and centred",
       Tall,
       4,
       3,
       Stretched | Kept | Centred,
       {"......", "..R...", "..R...", "..G...", "......"}},
      {"proportional keeps a smaller picture at its size",
       Small,
       4,
       3,
       Kept,
       {"......", ".RG...", "......", "......", "......"}},
      {"proportional shrinks a larger picture",
       Wide,
       2,
       3,
       Kept,
       {"....", ".RG.", "....", "....", "...."}},
      {"proportional and centred",
       Wide,
       2,
       3,
       Kept | Centred,
       {"....", "....", ".RG.", "....", "...."}},
      {"larger at its size, cut off", Wide, 2, 1, None, {"....", ".RR.", "...."}},
      {"larger centred, cut off on every side", Wide, 2, 1, Centred, {"....", ".RG.", "...."}},
      {"no picture", {}, 3, 2, Stretched, {".....", ".....", ".....", "....."}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TImage> image = MakeImage(c.Picture, c.Width, c.Height, c.Options);
    const TSurface actual = Painted(*image);
    // A failure prints the painted surface in the same letters as the table, ready to be compared
    // with Expected.
    EXPECT_TRUE(SurfacesEqual(SurfaceFromPicture(c.Expected, Palette), actual,
                              std::string("image-") + c.Name))
        << c.Name << "\n"
        << PictureOf(actual, Palette);
  }
}

// Claiming to be opaque while a pixel stays uncovered would leave that pixel unpainted by whatever
// lies beneath. Small fitted into 4 by 3 becomes 4 by 2 and leaves a row open, while a control of
// 4 by 2 is filled exactly.
TEST(Image, IsOpaqueOnlyWhenOpaquePixelsCoverAllOfIt) {
  const struct {
    const char* Name;
    std::vector<std::string_view> Picture;
    int Width, Height, Options;
    bool Opaque;
  } cases[] = {
      {"stretched", Small, 4, 3, Stretched, true},
      {"at its size, smaller", Small, 4, 3, None, false},
      {"at its size, larger", Wide, 2, 1, None, true},
      {"centred, larger", Wide, 2, 1, Centred, true},
      {"centred, smaller", Small, 2, 2, Centred, false},
      {"fitted with room left", Small, 4, 3, Stretched | Kept, false},
      {"fitted exactly", Small, 4, 2, Stretched | Kept, true},
      {"no picture", {}, 4, 3, Stretched, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeImage(c.Picture, c.Width, c.Height, c.Options)->Opaque(), c.Opaque) << c.Name;
  // An icon may let anything through, however it is placed, even with no such pixel.
  TScratchFolder folder("image");
  // This one control is kept for the three files below; stretching makes each fill it, so only the
  // kind of picture and its pixels can change the answer.
  std::unique_ptr<TImage> image = MakeImage({}, 4, 3, Stretched);
  image->Picture()->LoadFromFile(folder.Write("solid.ico", IconOf({TSurface(4, 3, Red)})));
  // An image without a picture is not opaque either, so this makes sure the icon was loaded and
  // placed before the next check counts.
  ASSERT_FALSE(image->DestRect().IsEmpty());
  EXPECT_FALSE(image->Opaque());
  // So may a run-length bitmap that leaves pixels undefined; one that defines them all may not.
  const std::vector<uint8_t> half = {0x01, 0x00, 0x00, 0x01};  // one pixel, then the end
  // A run of two pixels of colour 0 fills the 2 by 1 bitmap before the end marker; the run in half
  // stops after one and never sets the second.
  const std::vector<uint8_t> whole = {0x02, 0x00, 0x00, 0x01};
  image->Picture()->LoadFromFile(
      folder.Write("half.bmp", MakeBmp(With(Layout(2, 1, 8, half, {0xFF0000}), 40, 1))));
  EXPECT_FALSE(image->Opaque());
  image->Picture()->LoadFromFile(
      folder.Write("whole.bmp", MakeBmp(With(Layout(2, 1, 8, whole, {0xFF0000}), 40, 1))));
  // Size and options are the same as for half.bmp, so the answer must follow the newly loaded
  // pixels and not one kept from the earlier picture.
  EXPECT_TRUE(image->Opaque());
}

}  // namespace
