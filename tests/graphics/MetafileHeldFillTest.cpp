// A player that holds back its opaque solid fills must leave exactly the picture of drawing
// each record at once, whatever the figures, pens, brushes, mixing modes, clips and order.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "graphics/MetafilePlayer.h"
#include "imaging/MetafileReader.h"
#include "imaging/MetafileTestWriter.h"
#include "support/PixelCompare.h"

namespace {

// Generates metafiles of random records from numbered seeds, decodes each once and plays it twice
// onto identical surfaces, first drawing at once and then holding fills back. The two surfaces
// must match pixel for pixel, so no expected picture is needed. The generator keeps pen, brush,
// mixing mode, clip and transform in force from record to record, which makes later figures depend
// on earlier ones, the very case in which a fill held too long or dropped would show.
constexpr int Width = 181;  // wide enough for figures the player holds (128 pixels and more)
constexpr int Height = 47;

// EMF record types.
constexpr uint32_t EmfSetPixelV = 15, EmfSetRop2 = 20, EmfExcludeClip = 29, EmfIntersectClip = 30,
                   EmfSaveDc = 33, EmfRestoreDc = 34, EmfModifyWorldTransform = 36,
                   EmfDeleteObject = 40, EmfRoundRect = 44, EmfBeginPath = 59, EmfEndPath = 60,
                   EmfStrokeAndFillPath = 63, EmfExtSelectClipRgn = 75, EmfBitBlt = 76,
                   EmfExtTextOutW = 84, EmfPolygon16 = 86;
// One fixed slot each, so a new pen or brush replaces the one before and the handle table need not
// grow.
constexpr uint32_t PenSlot = 1, BrushSlot = 2;

class TRandomEmf {
 public:
  explicit TRandomEmf(unsigned Seed) : FRandom(Seed) { FEmf.Handles(4); }

  std::vector<uint8_t> Bytes(int Records) {
    for (int i = 0; i < Records; ++i) AddRecord();
    return FEmf.Bytes();
  }

 private:
  // Gives 0 to Below - 1; Below must be positive. The slight bias of the remainder does not matter
  // here.
  int Pick(int Below) { return int(FRandom() % unsigned(Below)); }
  // Runs from -8 to Width + 7, so that figures also start or end outside the surface.
  int X() { return Pick(Width + 16) - 8; }
  int Y() { return Pick(Height + 16) - 8; }
  uint32_t Color() {
    const uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0xFFFFFF, 0x808080};
    return colors[Pick(6)];
  }
  // Boxes over most of the picture or wide across it more often than not, as overdrawn files
  // have them.
  std::vector<uint32_t> Box() {
    // Kind 0 covers the whole picture; kind 1 spans at least from x = 31 to 150, with its two y
    // values in either order; kind 2 takes any two corners, which may be swapped or level.
    const int kind = Pick(3);
    if (kind == 0) return TEmfWriter::Ints({-Pick(3), -Pick(3), Width + Pick(3), Height + Pick(3)});
    if (kind == 1) return TEmfWriter::Ints({Pick(40) - 8, Y(), Width + 8 - Pick(40), Y()});
    return TEmfWriter::Ints({X(), Y(), X(), Y()});
  }

  void AddRecord() {
    // Repeated labels set the weights: of 20 draws, 4 give rectangles and 2 ellipses, the figures
    // most likely to cover one another.
    switch (Pick(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
        FEmf.Record(43, Box());  // EMR_RECTANGLE
        return;
      case 4:
      case 5:
        FEmf.Record(42, Box());  // EMR_ELLIPSE
        return;
      case 6: {
        const uint32_t styles[] = {0, 0, 5, 6, 2};
        const int widths[] = {0, 1, 3, 6};
        // Deleting first frees the slot for the new pen, which takes effect only once selected.
        // Styles 5, 6 and 2 are no pen, inside frame and dotted; the repeated 0 makes solid pens
        // more frequent.
        FEmf.Record(EmfDeleteObject, {PenSlot})
            .Pen(PenSlot, styles[Pick(5)], widths[Pick(4)], Color())
            .Select(PenSlot);
        return;
      }
      case 7: {
        const uint32_t styles[] = {0, 0, 1, 1, 2};
        FEmf.Record(EmfDeleteObject, {BrushSlot})
            .Brush(BrushSlot, styles[Pick(5)], Color(), uint32_t(Pick(6)))
            .Select(BrushSlot);
        return;
      }
      case 8: {
        // 13 is the plain copy, listed twice to come up more often. Mode 7 is XOR, whose result
        // depends on the pixels already there, so earlier fills must be on the surface by then.
        const uint32_t modes[] = {13, 13, 1, 16, 4, 7, 11};
        FEmf.Mode(EmfSetRop2, modes[Pick(7)]);
        return;
      }
      case 9:
        FEmf.MoveTo(X(), Y()).LineTo(X(), Y());
        return;
      case 10:
        // Points pack x into the low and y into the high 16 bits. The mask keeps the sign bits of
        // a negative x out of y: (-3, 5) becomes 0x0005FFFD.
        FEmf.Record(EmfPolygon16, {0, 0, 0, 0, 3, uint32_t(X() & 0xFFFF) | uint32_t(Y()) << 16,
                                   uint32_t(X() & 0xFFFF) | uint32_t(Y()) << 16,
                                   uint32_t(X() & 0xFFFF) | uint32_t(Y()) << 16});
        return;
      case 11:
        FEmf.Record(Pick(2) ? EmfIntersectClip : EmfExcludeClip, Box());
        return;
      case 12: {
        // Intersecting and excluding can only shrink the clip, so without restores and resets long
        // runs would soon draw nothing. A restore may also come with no state saved.
        const int kind = Pick(3);
        if (kind == 0) FEmf.Record(EmfSaveDc, {});
        if (kind == 1) FEmf.Record(EmfRestoreDc, {uint32_t(-1)});
        if (kind == 2) FEmf.Record(EmfExtSelectClipRgn, {0, 5});  // RGN_COPY of none: all
        return;
      }
      case 13: {
        // PATCOPY, BLACKNESS, WHITENESS, DSTINVERT, PATINVERT, without a source.
        const uint32_t rops[] = {0x00F00021, 0x00F00021, 0x00000042,
                                 0x00FF0062, 0x00550009, 0x005A0049};
        std::vector<uint32_t> values{0, 0, 0, 0};
        // The first corner is kept because the record stores a size, not a second corner; the
        // differences may be negative.
        const int left = X(), top = Y();
        for (int v : {left, top, X() - left, Y() - top}) values.push_back(uint32_t(v));
        values.push_back(rops[Pick(6)]);
        values.insert(values.end(),
                      {0, 0, 0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        FEmf.Record(EmfBitBlt, values);
        return;
      }
      case 14: {
        std::vector<uint32_t> values = Box();
        values.push_back(uint32_t(Pick(20)));
        values.push_back(uint32_t(Pick(20)));
        FEmf.Record(EmfRoundRect, values);
        return;
      }
      case 15: {
        const uint32_t options = Pick(2) ? 2 : 0;  // ETO_OPAQUE
        std::vector<uint32_t> values = TEmfWriter::Ints({0, 0, 0, 0, 1, 0, 0, X(), Y()});
        values.insert(values.end(), {2, 76, options});
        for (uint32_t v : Box()) values.push_back(v);
        // Zero is the offset of the advances, so none are given, and the last word holds both
        // UTF-16 characters, H in the low half.
        values.insert(values.end(), {0, 'H' | uint32_t('i') << 16});
        FEmf.Record(EmfExtTextOutW, values);
        return;
      }
      case 16:
        FEmf.Record(EmfSetPixelV, {uint32_t(X()), uint32_t(Y()), Color()});
        return;
      case 17:
        // A scale keeps the rasteriser's shapes; a turn makes the figures polygons.
        if (Pick(3) == 0)
          FEmf.Transform(1, 0, 0, 1, 0, 0, 1);
        else if (Pick(2))
          FEmf.Transform(1.5f, 0, 0, 0.75f, 3, -2, 4);
        else
          FEmf.Transform(0.9f, 0.3f, -0.3f, 0.9f, 5, 0, 4);
        return;
      case 18:
        FEmf.Record(EmfBeginPath, {}).Record(43, Box()).Record(EmfEndPath, {});
        FEmf.Record(EmfStrokeAndFillPath, {0, 0, 0, 0});
        return;
      default:
        // Mode 1 resets the transform to the identity, so that later figures are plain boxes
        // again.
        FEmf.Record(EmfModifyWorldTransform, {0x3F800000, 0, 0, 0x3F800000, 0, 0, 1});
        return;
    }
  }

  std::mt19937 FRandom;
  TEmfWriter FEmf;
};

// The picture of the records played onto a patterned surface, within Clip, with or without
// held fills.
TSurface Play(const TMetafileRecords& Records, const TRect& Clip, bool HoldFills) {
  TSurface surface(Width, Height);
  // Neighbouring pixels differ, which shows up modes that read the surface. Red wraps round every
  // 64 columns; blue is constant.
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) surface.At(x, y) = PixelRGB(uint8_t(4 * x), uint8_t(5 * y), 99);
  TMetafileTarget target;
  target.Surface = &surface;
  target.Clip = Clip;
  target.HoldFills = HoldFills;
  // The surface is returned right after this statement, so fills still held when the records end
  // must have been drawn by then.
  TMetafilePlayer(Records, target).Play();
  return surface;
}

TEST(MetafileHeldFill, RandomRecordsLookAsPlayedAtOnce) {
  const TRect clips[] = {TRect{0, 0, Width, Height}, TRect{3, 2, Width - 5, Height - 4}};
  for (unsigned seed = 1; seed <= 600; ++seed) {
    // Lengths cycle from 1 to 60 records: seed 59 gives 60 and seed 60 gives 1. Odd seeds use the
    // inset clip, even ones the full surface.
    const std::vector<uint8_t> bytes = TRandomEmf(seed).Bytes(1 + int(seed % 60));
    const TMetafileRecords records = DecodeMetafile(bytes);
    const TRect& clip = clips[seed % 2];
    // Stops at the first seed that differs; its number is in the message, so that one file can be
    // played again alone.
    ASSERT_TRUE(SurfacesEqual(Play(records, clip, false), Play(records, clip, true),
                              "metafile-held-" + std::to_string(seed)))
        << "seed " << seed;
  }
}

}  // namespace
