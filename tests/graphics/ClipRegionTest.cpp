// The banded clip region against a pixel mask: every operation, copies that share bands with
// a region that goes on changing, and the pieces it hands to a figure in part of it.
#include <gtest/gtest.h>

#include <random>

#include "graphics/ClipRegion.h"
#include "graphics/RasterLine.h"

namespace {

// Width and height of the test area. As Right and Bottom are exclusive, Size itself is a valid
// edge but not a valid pixel.
constexpr int Size = 24;

using TMask = std::vector<char>;

TMask MaskOf(const TClipRegion& Region) {
  // Pixels are counted, not just marked: two pieces overlapping on a pixel leave a 2 there, which
  // fails against a mask of 0s and 1s. Nothing is bounds-checked, so the region must lie within
  // the Size by Size area.
  TMask mask(Size * Size, 0);
  for (const TRect& r : Region.Rects())
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) ++mask[size_t(y * Size + x)];
  return mask;
}

TRect RandomRect(std::mt19937& Random) {
  std::uniform_int_distribution<int> coordinate(0, Size);
  const int a = coordinate(Random), b = coordinate(Random), c = coordinate(Random),
            d = coordinate(Random);
  // Sorting each pair keeps the edges in order. Equal draws, such as a = b = 5, give a rect of no
  // width, so empty operands are tried too.
  return Rect(std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d));
}

// Rects come band by band: tops ascending, the pieces of one band left to right and apart.
void ExpectBanded(const TClipRegion& Region) {
  const std::span<const TRect> rects = Region.Rects();
  for (size_t i = 1; i < rects.size(); ++i) {
    const TRect &a = rects[i - 1], &b = rects[i];
    // An equal Top means the same band. The strict comparison below also rejects pieces that
    // merely touch: [2, 5) and [5, 9) must have been joined into [2, 9).
    if (a.Top == b.Top) {
      ASSERT_EQ(a.Bottom, b.Bottom);
      ASSERT_LT(a.Right, b.Left);
    } else {
      // Bands may touch, but not overlap.
      ASSERT_LE(a.Bottom, b.Top);
    }
  }
  // Each band takes at least one of the Size rows.
  EXPECT_LE(Region.BandCount(), size_t(Size));
}

TEST(ClipRegion, EveryOperationMatchesAPixelMaskAndLeavesCopiesAlone) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    TClipRegion region(Rect(0, 0, Size, Size));
    TMask mask(Size * Size, 1);
    std::vector<std::pair<TClipRegion, TMask>> copies;
    for (int step = 0; step < 10; ++step) {
      const TRect r = RandomRect(random);
      // Two rects united less a third give an operand that is often not a plain rect.
      TClipRegion other(RandomRect(random));
      other.Unite(RandomRect(random));
      other.Exclude(RandomRect(random));
      const TMask otherMask = MaskOf(other);
      const int op = int(random() % 5);
      if (op == 0) region.Intersect(r);
      if (op == 1) region.Exclude(r);
      if (op == 2) region.Unite(r);
      if (op == 3) region.Intersect(other);
      if (op == 4) region.Set(r);
      for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
          const bool in = op == 3 ? otherMask[size_t(y * Size + x)] : r.Contains(TPoint{x, y});
          char& m = mask[size_t(y * Size + x)];
          // By op: 0 and 3 keep what both hold, 1 removes the operand, 2 adds it, and 4 forgets
          // the old mask.
          m = op == 0 || op == 3 ? m && in : op == 1 ? m && !in : op == 2 ? m || in : in;
        }
      ASSERT_EQ(MaskOf(region), mask) << "round " << round << " step " << step;
      ExpectBanded(region);
      for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
          ASSERT_EQ(region.Contains(x, y), mask[size_t(y * Size + x)] != 0);
      // Copies are taken after steps 0, 3, 6 and 9 and compared only once the round ends, so a
      // later operation that wrote into shared bands would show in them.
      if (step % 3 == 0) copies.emplace_back(region, mask);
    }
    for (const auto& [copy, copyMask] : copies) ASSERT_EQ(MaskOf(copy), copyMask);
  }
}

// Drawn against only the pieces RectsNear gives, a line covers the same pixels as against all.
TEST(ClipRegion, PiecesNearASegmentAreAllItCanReach) {
  std::mt19937 random(5);
  // Ends up to six pixels outside the area make segments that cross its edge or miss it.
  std::uniform_int_distribution<int> end(-6, Size + 6);
  for (int round = 0; round < 300; ++round) {
    TClipRegion region(Rect(0, 0, Size, Size));
    for (int i = 0; i < 12; ++i) region.Exclude(RandomRect(random));
    const Raster::TLineStyle style{
        PixelRGB(255, 0, 0), round % 2 ? std::vector<uint32_t>{2, 1} : std::vector<uint32_t>{}};
    TSurface all(Size, Size, 0), near(Size, Size, 0);
    // This line starts with no clip pieces and is given new ones before every segment. Both lines
    // live through all four segments, so whatever they carry from one to the next must agree too.
    Raster::TCosmeticLine everywhere(all, region.Rects(), style), nearby(near, {}, style);
    std::vector<TRect> pieces;
    for (int i = 0; i < 4; ++i) {
      const int x0 = end(random), y0 = end(random), x1 = end(random), y1 = end(random);
      everywhere.Segment(x0, y0, x1, y1);
      region.RectsNear(x0, y0, x1, y1, pieces);
      nearby.SetClip(pieces);
      nearby.Segment(x0, y0, x1, y1);
    }
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) ASSERT_EQ(near.At(x, y), all.At(x, y)) << round;
  }
}

TEST(ClipRegion, PiecesMeetingABoxAreEveryPieceItOverlaps) {
  std::mt19937 random(8);
  for (int round = 0; round < 300; ++round) {
    TClipRegion region(Rect(0, 0, Size, Size));
    for (int i = 0; i < 12; ++i) region.Exclude(RandomRect(random));
    const TRect box = RandomRect(random);
    std::vector<TRect> pieces;
    region.RectsMeeting(box, pieces);
    size_t overlapping = 0;
    for (const TRect& r : region.Rects()) overlapping += !Intersect(r, box).IsEmpty();
    size_t found = 0;
    // Pieces that miss the box are not counted, so extra ones are tolerated, while a missing or
    // repeated overlapping piece changes the count.
    for (const TRect& r : pieces) found += !Intersect(r, box).IsEmpty();
    EXPECT_EQ(found, overlapping) << round;
  }
}

}  // namespace
