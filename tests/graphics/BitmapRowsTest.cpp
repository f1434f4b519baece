// A bitmap loaded from a file decodes its rows only where it is first drawn, and the whole
// picture once when it is drawn again: what it draws either way must be what the whole
// decoded picture draws, the errors must come at loading as before, and a stretch must ask a
// row source for the rows it samples only, each once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/RasterCases.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpTestWriter.h"
#include "objects/Exception.h"

namespace {

class BitmapRows : public testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(FPath); }

  AnsiString Write(const std::vector<uint8_t>& Bytes) {
    FPath = testing::TempDir() + "tessera-bitmap-rows-" + std::to_string(getpid()) + ".bmp";
    std::ofstream(FPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    return AnsiString(FPath);
  }

 private:
  std::string FPath;
};

// Stored bytes that give every pixel of a picture its own colour.
std::vector<uint8_t> Numbered(size_t Count) {
  std::vector<uint8_t> bytes(Count);
  for (size_t i = 0; i < Count; ++i) bytes[i] = uint8_t(i * 29 + 7);
  return bytes;
}

TBmpLayout Picture(int32_t Width, int32_t Height, uint16_t BitCount) {
  TBmpLayout layout;
  layout.Width = Width;
  layout.Height = Height;
  layout.BitCount = BitCount;
  const size_t stride = (size_t(Width) * BitCount + 31) / 32 * 4;
  layout.Pixels = Numbered(stride * size_t(Height < 0 ? -Height : Height));
  if (BitCount <= 8)
    for (uint32_t i = 0; i < (1u << BitCount); ++i) layout.Palette.push_back(i * 0x030507);
  return layout;
}

TSurface Drawn(const std::function<void(TCanvas&)>& Draw) {
  TSurface surface(23, 17, Back);
  TCanvas canvas;
  canvas.SetTarget(&surface, TPoint{2, 1}, Rect(1, 1, 22, 15));
  Draw(canvas);
  return surface;
}

TEST_F(BitmapRows, DrawsWhatTheWholePictureDraws) {
  TBmpLayout topDown = Picture(7, -5, 32);
  const TBmpLayout layouts[] = {Picture(7, 5, 24), topDown, Picture(9, 6, 8), Picture(13, 4, 1),
                                Picture(40, 30, 24)};
  const TRect dests[] = {Rect(0, 0, 19, 13),   Rect(0, 0, 3, 2), Rect(18, 12, -1, -2),
                         Rect(-5, -3, 30, 20), Rect(4, 4, 5, 5), Rect(0, 0, 0, 5)};
  for (const TBmpLayout& layout : layouts) {
    const std::vector<uint8_t> bytes = MakeBmp(layout);
    const AnsiString name = Write(bytes);
    const TSurface whole = DecodeBmp(bytes).Pixels;
    for (const TRect& dest : dests) {
      SCOPED_TRACE(testing::Message()
                   << layout.Width << "x" << layout.Height << "x" << layout.BitCount << " into "
                   << dest.Left << "," << dest.Top << "," << dest.Right << "," << dest.Bottom);
      const TSurface expected = Drawn([&](TCanvas& c) { c.StretchSurface(dest, whole); });
      // The first drawing reads the file's rows, the second the picture decoded whole.
      TBitmap bitmap;
      bitmap.LoadFromFile(name);
      for (const char* drawing : {"first", "second"}) {
        SCOPED_TRACE(drawing);
        EXPECT_TRUE(SurfacesEqual(
            expected, Drawn([&](TCanvas& c) { c.StretchDraw(dest, &bitmap); }), "bitmap-rows"));
      }
      EXPECT_EQ(bitmap.Width(), whole.Width());
      EXPECT_EQ(bitmap.Height(), whole.Height());
      EXPECT_TRUE(SurfacesEqual(whole, bitmap.Pixels(), "bitmap-rows-pixels"));
    }
  }
}

// In a paint the canvas holds its figures. A picture stretched over a large window is kept in
// the list, its rows decoded straight into the list's storage where every column is sampled;
// over a small one it is drawn at once, a 24-bit file's sampled columns taken from its bytes.
// Under frames either must draw what the whole decoded picture draws.
TEST_F(BitmapRows, DrawsTheSameWhileTheCanvasHoldsItsFigures) {
  const TBmpLayout layouts[] = {Picture(40, 30, 24), Picture(41, -7, 24), Picture(41, -7, 32),
                                Picture(9, 6, 8)};
  const TPoint sizes[] = {{520, 400}, {61, 47}};
  for (const TBmpLayout& layout : layouts) {
    const std::vector<uint8_t> bytes = MakeBmp(layout);
    const AnsiString name = Write(bytes);
    const TSurface whole = DecodeBmp(bytes).Pixels;
    for (TPoint size : sizes) {
      const TRect dests[] = {Rect(0, 0, size.X, size.Y), Rect(size.X - 5, size.Y - 2, 3, 1),
                             Rect(-9, 20, size.X + 180, size.Y - 10), Rect(0, 0, 30, size.Y),
                             Rect(1, 2, 17, 11)};
      for (const TRect& dest : dests) {
        SCOPED_TRACE(testing::Message()
                     << layout.Width << "x" << layout.Height << "x" << layout.BitCount << " into "
                     << dest.Left << "," << dest.Top << "," << dest.Right << "," << dest.Bottom
                     << " on " << size.X << "x" << size.Y);
        auto paint = [&](bool Held, auto&& Stretch) {
          TSurface surface(size.X, size.Y, Back);
          TCanvas canvas;
          canvas.SetTarget(&surface, TPoint{0, 0}, Rect(0, 0, size.X, size.Y));
          {
            std::optional<TCanvasFills> fills;
            if (Held) fills.emplace(canvas);
            Stretch(canvas);
            canvas.Brush()->SetColor(clBlack);
            for (TRect r = Rect(0, 0, size.X, size.Y); r.Width() > 0 && r.Height() > 0;
                 InflateRect(&r, -7, -7))
              canvas.FrameRect(r);
          }
          canvas.SetTarget(nullptr, TPoint{0, 0}, TRect{});
          return surface;
        };
        const TSurface expected =
            paint(false, [&](TCanvas& c) { c.StretchSurface(dest, whole); });
        TBitmap bitmap;
        bitmap.LoadFromFile(name);
        EXPECT_TRUE(SurfacesEqual(
            expected, paint(true, [&](TCanvas& c) { c.StretchDraw(dest, &bitmap); }),
            "bitmap-rows-held"));
      }
    }
  }
}

TEST_F(BitmapRows, ErrorsComeAtLoadingAndKeepThePreviousPicture) {
  const std::vector<uint8_t> good = MakeBmp(Picture(3, 2, 24));
  TBmpLayout badPlanes = Picture(3, 2, 24);
  badPlanes.Planes = 2;
  TBmpLayout brokenRuns = Picture(2, 2, 8);
  brokenRuns.Compression = 1;
  brokenRuns.Pixels = {0x00, 0x02, 0x05, 0x00};  // a delta past the right edge
  struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    bool IsReadError;
  } cases[] = {
      {"rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 8), true},
      {"two planes", MakeBmp(badPlanes), false},
      {"broken run-length stream", MakeBmp(brokenRuns), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    bitmap.LoadFromFile(Write(good));
    try {
      bitmap.LoadFromFile(Write(c.Bytes));
      ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
      EXPECT_TRUE(c.IsReadError);
      EXPECT_EQ(e.Message().Str(), "Stream read error");
    } catch (const EInvalidGraphic& e) {
      EXPECT_FALSE(c.IsReadError);
      EXPECT_EQ(e.Message().Str(), "Bitmap image is not valid");
    }
    EXPECT_TRUE(SurfacesEqual(DecodeBmp(good).Pixels, bitmap.Pixels(), "bitmap-kept"));
  }
}

// Rows of one colour each, numbered from the top; counts what the stretch asks for.
class TCountingRows : public TRowSource {
 public:
  TCountingRows(int Width, int Height) : FWidth(Width), FHeight(Height), FRow(size_t(Width)) {}
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  const TPixel* Row(int Y) override {
    Asked.push_back(Y);
    std::fill(FRow.begin(), FRow.end(), 0xFF000000u | uint32_t(Y));
    return FRow.data();
  }
  std::vector<int> Asked;

 private:
  int FWidth, FHeight;
  std::vector<TPixel> FRow;
};

TEST(RowSourceStretch, AsksForEachSampledRowOnceAndForNoOther) {
  struct {
    const char* Name;
    int SourceHeight;
    TRect Dest;
    TRect Clip;
    std::vector<int> Asked;
  } cases[] = {
      {"shrink 10 rows to 3", 10, Rect(0, 0, 4, 3), Everything, {0, 3, 6}},
      {"enlarge 2 rows to 5", 2, Rect(0, 0, 4, 5), Everything, {0, 1}},
      {"mirrored", 3, Rect(0, 3, 4, 0), Everything, {2, 1, 0}},
      {"clipped to the middle rows", 10, Rect(0, 0, 4, 10), Rect(0, 4, 4, 6), {4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCountingRows source(3, c.SourceHeight);
    TSurface surface(4, 10, Back);
    Raster::StretchCopy(surface, c.Clip, c.Dest, source);
    EXPECT_EQ(source.Asked, c.Asked);
  }
}

}  // namespace
