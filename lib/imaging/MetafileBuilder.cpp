/*
 * Gathers what the metafile parsers read into the flat arrays of one TMetafileRecords. The methods
 * that store points, counts, objects, texts or bitmaps append to an array and return the index of
 * the first new element, which a record then carries instead of the data. Item counts are checked
 * against the bytes left before memory is reserved for them. AddBitmap and AddPixels draw on one
 * shared pixel budget, while points and text references also widen the reach box.
 */
#include "imaging/MetafileBuilder.h"

#include <algorithm>
#include <array>

#include "imaging/BmpHeader.h"
#include "imaging/BmpReader.h"
#include "objects/Exception.h"

void ThrowInvalidMetafile() { throw EInvalidGraphic(Messages::MetafileInvalid); }

void RequireItems(const TByteReader& Reader, uint64_t Count, uint64_t ItemBytes) {
  // Dividing avoids the overflow that Count * ItemBytes could have; ItemBytes must not be 0. With
  // 10 bytes left and 4-byte items, 2 items pass and 3 are refused.
  if (Count > Reader.Remaining() / ItemBytes) ThrowInvalidMetafile();
}

namespace {

// Windows-1252 in 0x80-0x9F; zero marks the positions it leaves undefined.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ToWindows1252(char16_t Unit) {
  if (Unit < 0x80 || (Unit >= 0xA0 && Unit <= 0xFF)) return char(Unit);
  auto found = std::find(HighControlRange.begin(), HighControlRange.end(), Unit);
  // The table index is the distance from 0x80: U+20AC at index 0 gives 0x80, U+0178 at index 31
  // gives 0x9F.
  if (Unit != 0 && found != HighControlRange.end())
    return char(0x80 + (found - HighControlRange.begin()));
  return '?';
}

}  // namespace

// Converts unit by unit, so the result is as long as the input and a surrogate pair becomes two
// '?'.
std::string ToWindows1252(std::span<const char16_t> Text) {
  std::string text;
  text.reserve(Text.size());
  for (char16_t unit : Text) text.push_back(ToWindows1252(unit));
  return text;
}

TMetafileBuilder::TMetafileBuilder(TMetafileKind Kind, const TMetafileLimits& Limits)
    : FPixelsLeft(Limits.MaxBitmapPixels) {
  FData.Kind = Kind;
}

uint32_t TMetafileBuilder::ReadPoints(TByteReader& Reader, uint64_t Count, bool Wide) {
  RequireItems(Reader, Count, Wide ? 8 : 4);
  const uint32_t first = uint32_t(FData.Points.size());
  // Room for a file's worth of records grows by doubling: reserving just this record's points
  // would move all the points read so far once per record.
  std::vector<TMetaPoint>& points = FData.Points;
  // With 90 points in a capacity of 100, 20 more reserve max(110, 200) = 200.
  if (points.capacity() - points.size() < Count)
    points.reserve(std::max<size_t>(points.size() + Count, 2 * points.capacity()));
  for (uint64_t i = 0; i < Count; ++i) {
    TMetaPoint point;
    if (Wide) {
      point.X = Reader.ReadI32();
      point.Y = Reader.ReadI32();
    } else {
      // The cast restores the sign: 0xFFFF becomes -1, not 65535.
      point.X = int16_t(Reader.ReadU16());
      point.Y = int16_t(Reader.ReadU16());
    }
    Reach(point.X, point.Y);
    points.push_back(point);
  }
  return first;
}

uint32_t TMetafileBuilder::ReadCounts(TByteReader& Reader, uint64_t Count, bool Wide,
                                      uint64_t& Sum) {
  RequireItems(Reader, Count, Wide ? 4 : 2);
  const uint32_t first = uint32_t(FData.Counts.size());
  Sum = 0;
  for (uint64_t i = 0; i < Count; ++i) {
    const uint32_t count = Wide ? Reader.ReadU32() : Reader.ReadU16();
    // The sum is 64 bits wide, so two counts of 0xFFFFFFFF give 0x1FFFFFFFE instead of wrapping.
    Sum += count;
    FData.Counts.push_back(count);
  }
  return first;
}

uint32_t TMetafileBuilder::AddPen(TMetaPen Pen) {
  FData.Pens.push_back(std::move(Pen));
  return uint32_t(FData.Pens.size() - 1);
}

uint32_t TMetafileBuilder::AddBrush(TMetaBrush Brush) {
  FData.Brushes.push_back(Brush);
  return uint32_t(FData.Brushes.size() - 1);
}

uint32_t TMetafileBuilder::AddFont(TMetaFont Font) {
  FData.Fonts.push_back(std::move(Font));
  return uint32_t(FData.Fonts.size() - 1);
}

uint32_t TMetafileBuilder::AddText(TMetaText Text) {
  Reach(Text.Reference.X, Text.Reference.Y);
  FData.Texts.push_back(std::move(Text));
  return uint32_t(FData.Texts.size() - 1);
}

int32_t TMetafileBuilder::AddBitmap(std::span<const uint8_t> Dib, bool* TopDown) {
  TSurface pixels;
  try {
    if (Dib.size() < 4) ThrowInvalidMetafile();
    const TDibHeader header = ReadDibHeader(Dib);
    const uint64_t count = uint64_t(header.Width) * uint64_t(header.Height);
    if (count > FPixelsLeft) ThrowInvalidMetafile();
    // Charged before decoding allocates the pixels. Nothing is given back if decoding fails, since
    // that makes the whole metafile invalid.
    FPixelsLeft -= count;
    if (TopDown) *TopDown = header.TopDown;
    pixels = DecodeDib(Dib);
  } catch (const Exception&) {
    ThrowInvalidMetafile();
  }
  FData.Bitmaps.push_back(std::move(pixels));
  return int32_t(FData.Bitmaps.size() - 1);
}

int32_t TMetafileBuilder::AddPixels(TSurface Pixels) {
  const uint64_t count = uint64_t(Pixels.Width()) * uint64_t(Pixels.Height());
  if (count > FPixelsLeft) ThrowInvalidMetafile();
  FPixelsLeft -= count;
  FData.Bitmaps.push_back(std::move(Pixels));
  return int32_t(FData.Bitmaps.size() - 1);
}

void TMetafileBuilder::Reach(int32_t X, int32_t Y) {
  // The first point seeds the box, so a lone (50, 80) gives 50, 80, 50, 80 rather than a box
  // stretched to the origin.
  if (!FHasReach) {
    FReach = TMetaRect{X, Y, X, Y};
    FHasReach = true;
    return;
  }
  FReach.Left = std::min(FReach.Left, X);
  FReach.Top = std::min(FReach.Top, Y);
  FReach.Right = std::max(FReach.Right, X);
  FReach.Bottom = std::max(FReach.Bottom, Y);
}
