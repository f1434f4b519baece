#include "support/HostileMetafiles.h"

#include <cmath>
#include <initializer_list>
#include <numeric>
#include <string>

namespace Hostile {
namespace {

constexpr uint32_t Red = 0x0000FF;

void PutU16(std::vector<uint8_t>& Out, uint32_t V) {
  Out.push_back(uint8_t(V)), Out.push_back(uint8_t(V >> 8));
}
void PutU32(std::vector<uint8_t>& Out, uint32_t V) { PutU16(Out, V), PutU16(Out, V >> 16); }

// EMF records as 32-bit values after each record's type and size.
class TEmf {
 public:
  TEmf& Record(uint32_t Type, const std::vector<uint32_t>& Values) {
    FRecords.push_back(Type);
    FRecords.push_back(uint32_t(8 + 4 * Values.size()));
    FRecords.insert(FRecords.end(), Values.begin(), Values.end());
    ++FCount;
    return *this;
  }
  TEmf& Handles(uint16_t Count) {
    FHandles = Count;
    return *this;
  }
  TEmf& RedBrush(uint32_t Slot) {
    return Record(39, {Slot, 0, Red, 0}).Record(37, {Slot});  // EMR_CREATEBRUSHINDIRECT, select
  }
  TEmf& Rectangle(int L, int T, int R, int B) { return Record(43, Ints({L, T, R, B})); }
  TEmf& ExcludeClip(int L, int T, int R, int B) { return Record(29, Ints({L, T, R, B})); }

  // The header says Bounds (inclusive device pixels) and Frame (0.01 mm) as given, and a
  // device of 1024 x 768 pixels at 96 per inch (its size in micrometres in the long form).
  std::vector<uint8_t> Bytes(std::vector<int32_t> Bounds = {0, 0, Width - 1, Height - 1},
                             std::vector<int32_t> Frame = {0, 0, 27093, 20320},
                             bool ShortHeader = false) const {
    const uint32_t headerSize = ShortHeader ? 88 : 108;
    std::vector<uint32_t> header = {1, headerSize};
    for (int32_t v : Bounds) header.push_back(uint32_t(v));
    for (int32_t v : Frame) header.push_back(uint32_t(v));
    const uint32_t bytes = uint32_t(headerSize + 4 * FRecords.size() + 20);
    header.insert(header.end(), {0x464D4520, 0x10000, bytes, FCount + 2, FHandles, 0, 0, 0,
                                 uint32_t(Width), uint32_t(Height), 271, 203});
    if (!ShortHeader) header.insert(header.end(), {0, 0, 0, 270933, 203200});
    std::vector<uint8_t> out;
    out.reserve(bytes);
    for (uint32_t v : header) PutU32(out, v);
    for (uint32_t v : FRecords) PutU32(out, v);
    for (uint32_t v : {14, 20, 0, 16, 20}) PutU32(out, v);  // EMR_EOF
    return out;
  }

  static std::vector<uint32_t> Ints(std::initializer_list<int> Values) {
    std::vector<uint32_t> out;
    for (int v : Values) out.push_back(uint32_t(v));
    return out;
  }

 private:
  std::vector<uint32_t> FRecords;
  uint32_t FCount = 0;
  uint16_t FHandles = 2;
};

// WMF records as 16-bit words after each record's size and function, stored in reverse
// argument order as the format keeps them.
class TWmf {
 public:
  TWmf& Record(uint16_t Function, const std::vector<int>& Words) {
    const uint32_t size = uint32_t(Words.size() + 3);
    FWords.insert(FWords.end(), {uint16_t(size), uint16_t(size >> 16), Function});
    for (int w : Words) FWords.push_back(uint16_t(w));
    return *this;
  }
  TWmf& Objects(uint16_t Count) {
    FObjects = Count;
    return *this;
  }
  TWmf& Brush(uint32_t Color) {
    return Record(0x02FC, {0, int(Color & 0xFFFF), int(Color >> 16), 0});
  }
  TWmf& Rectangle(int L, int T, int R, int B) { return Record(0x041B, {B, R, T, L}); }

  // A placeable file whose bounding box is Box at Inch units per inch.
  std::vector<uint8_t> Bytes(std::vector<int> Box = {0, 0, Width, Height}, int Inch = 96) const {
    std::vector<uint8_t> out;
    std::vector<uint16_t> placeable = {0xCDD7, 0x9AC6, 0};
    for (int v : Box) placeable.push_back(uint16_t(v));
    placeable.insert(placeable.end(), {uint16_t(Inch), 0, 0});
    uint16_t checksum = 0;
    for (uint16_t w : placeable) checksum ^= w;
    placeable.push_back(checksum);
    const uint32_t words = uint32_t(9 + FWords.size() + 3);
    for (uint16_t w : placeable) PutU16(out, w);
    for (uint32_t w :
         {2u, 9u, 0x0300u, words & 0xFFFF, words >> 16, uint32_t(FObjects), 0u, 0u, 0u})
      PutU16(out, w);
    for (uint16_t w : FWords) PutU16(out, w);
    for (uint32_t w : {3u, 0u, 0u}) PutU16(out, w);  // META_EOF
    return out;
  }

 private:
  std::vector<uint16_t> FWords;
  uint16_t FObjects = 1;
};

// One-pixel holes on the even pixels of the picture, visited in a scattered order so that
// no two neighbours in the file are neighbours in the region.
struct TPixel {
  int X, Y;
};
TPixel ScatteredHole(int Index) {
  constexpr int Columns = Width / 2, Rows = Height / 2, Cells = Columns * Rows;
  const int cell = int((int64_t(Index) * 7919) % Cells);  // 7919 is prime to 2^16 * 3
  return TPixel{2 * (cell % Columns), 2 * (cell / Columns)};
}

// Vertex I of a star of Points points: each edge jumps nearly half way round.
TPixel StarVertex(int Index, int Points) {
  int step = std::max(1, Points / 2 - 1);
  while (step > 1 && std::gcd(step, Points) != 1) --step;
  const double angle = 2 * M_PI * double((int64_t(Index) * step) % Points) / Points;
  return TPixel{int(std::lround(Width / 2 + 380 * std::cos(angle))),
                int(std::lround(Height / 2 + 380 * std::sin(angle)))};
}

}  // namespace

std::vector<uint8_t> EmfClipStorm(int Holes) {
  TEmf emf;
  for (int i = 0; i < Holes; ++i) {
    const TPixel p = ScatteredHole(i);
    emf.ExcludeClip(p.X, p.Y, p.X + 1, p.Y + 1);
  }
  return emf.RedBrush(1).Rectangle(0, 0, Width, Height).Bytes();
}

std::vector<uint8_t> WmfClipStorm(int Holes) {
  TWmf wmf;
  for (int i = 0; i < Holes; ++i) {
    const TPixel p = ScatteredHole(i);
    wmf.Record(0x0415, {p.Y + 1, p.X + 1, p.Y, p.X});  // META_EXCLUDECLIPRECT
  }
  return wmf.Brush(Red).Record(0x012D, {0}).Rectangle(0, 0, Width, Height).Bytes();
}

std::vector<uint8_t> EmfSavedRegion(int Columns, int Rows, int Saves) {
  TEmf emf;
  for (int y = 0; y < Rows; ++y) emf.ExcludeClip(0, 2 * y + 1, Width, 2 * y + 2);
  for (int x = 0; x < Columns; ++x) emf.ExcludeClip(2 * x + 1, 0, 2 * x + 2, Height);
  for (int i = 0; i < Saves; ++i) {
    const TPixel p = ScatteredHole(i);
    emf.Record(33, {}).ExcludeClip(p.X, p.Y, p.X + 1, p.Y + 1);  // EMR_SAVEDC
  }
  return emf.RedBrush(1).Rectangle(0, 0, Width, Height).Bytes();
}

std::vector<uint8_t> EmfFiguresUnderGrid(int Figures, bool Lines) {
  TEmf emf;
  for (int y = 0; y < Height / 2; ++y) emf.ExcludeClip(0, 2 * y + 1, Width, 2 * y + 2);
  for (int x = 0; x < Width / 2; ++x) emf.ExcludeClip(2 * x + 1, 0, 2 * x + 2, Height);
  emf.RedBrush(1);
  for (int i = 0; i < Figures; ++i) {
    if (Lines) {
      emf.Record(27, TEmf::Ints({0, i % Height})).Record(54, TEmf::Ints({Width, 7 * i % Height}));
      continue;
    }
    const TPixel p = ScatteredHole(i);
    emf.ExcludeClip(p.X, p.Y, p.X + 1, p.Y + 1).Rectangle(p.X, p.Y, p.X + 3, p.Y + 3);
  }
  return emf.Bytes();
}

std::vector<uint8_t> EmfDashedPenSaves(int Entries, int Times) {
  // EMR_EXTCREATEPEN: ihPen, four bitmap offsets and sizes, then PS_USERSTYLE | PS_COSMETIC,
  // width 1, BS_SOLID, the colour, no hatch, the entries.
  std::vector<uint32_t> pen = {1, 0, 0, 0, 0, 7, 1, 0, Red, 0, uint32_t(Entries)};
  for (int i = 0; i < Entries; ++i) pen.push_back(1 + uint32_t(i % 3));
  TEmf emf;
  emf.Record(95, pen);
  for (int i = 0; i < Times; ++i) emf.Record(37, {1}).Record(33, {});
  emf.Record(27, TEmf::Ints({0, Height / 2})).Record(54, TEmf::Ints({Width, Height / 2}));
  return emf.Bytes();
}

std::vector<uint8_t> WmfManyObjects(int Objects, int Churn) {
  TWmf wmf;
  wmf.Objects(uint16_t(Objects));
  for (int i = 0; i < Objects; ++i) wmf.Brush(uint32_t(i) * 0x010203u & 0xFFFFFF);
  for (int i = 0; i < Churn; ++i) wmf.Record(0x01F0, {Objects - 1}).Brush(uint32_t(i) & 0xFFFF);
  return wmf.Record(0x012D, {Objects - 1}).Rectangle(0, 0, Width, Height).Bytes();
}

std::vector<uint8_t> EmfTangledPolygon(int Points) {
  std::vector<uint32_t> values = {0, 0, uint32_t(Width - 1), uint32_t(Height - 1),
                                  uint32_t(Points)};
  for (int i = 0; i < Points; ++i) {
    const TPixel p = StarVertex(i, Points);
    values.insert(values.end(), {uint32_t(p.X), uint32_t(p.Y)});
  }
  TEmf emf;
  return emf.RedBrush(1).Record(3, values).Bytes();  // EMR_POLYGON
}

std::vector<uint8_t> WmfTangledPolygon(int Points) {
  Points = std::min(Points, 32767);
  std::vector<int> words = {Points};
  for (int i = 0; i < Points; ++i) {
    const TPixel p = StarVertex(i, Points);
    words.insert(words.end(), {p.X, p.Y});
  }
  TWmf wmf;
  return wmf.Brush(Red).Record(0x012D, {0}).Record(0x0324, words).Bytes();  // META_POLYGON
}

std::vector<uint8_t> EmfBigFonts(int Fonts, int EmPixels) {
  const std::u16string text = u"The quick brown fox jumps over the lazy dog 0123456789";
  TEmf emf;
  emf.Handles(uint16_t(Fonts + 1));
  for (int f = 0; f < Fonts; ++f) {
    // EMR_EXTCREATEFONTINDIRECTW: ihFont, then LOGFONTW (height, width, escapement,
    // orientation, weight; italic, underline, strike-out, charset and four more bytes; the
    // face name in 32 UTF-16 units). Each font differs in its name and its style.
    std::vector<uint32_t> font = {
        1, uint32_t(-EmPixels), 0, 0, 0, f % 2 ? 700u : 400u, f % 4 >= 2 ? 1u : 0u, 0};
    const std::u16string name = u"Sans " + std::u16string(1, char16_t(u'A' + f % 26)) +
                                std::u16string(1, char16_t(u'a' + f / 26));
    std::vector<uint16_t> units(32, 0);
    std::copy(name.begin(), name.end(), units.begin());
    for (size_t i = 0; i < units.size(); i += 2) font.push_back(units[i] | units[i + 1] << 16);
    emf.Record(82, font).Record(37, {1});
    // EMR_EXTTEXTOUTW: bounds, graphics mode, scales, then EMRTEXT (reference, count, string
    // offset, options, rectangle, advances offset) and the string from offset 76.
    std::vector<uint32_t> record = {0,
                                    0,
                                    uint32_t(Width - 1),
                                    uint32_t(Height - 1),
                                    1,
                                    0,
                                    0,
                                    uint32_t(-EmPixels / 4 * (f % 4)),
                                    uint32_t(f * Height / Fonts),
                                    uint32_t(text.size()),
                                    76,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0};
    for (size_t i = 0; i < text.size(); i += 2)
      record.push_back(text[i] | (i + 1 < text.size() ? text[i + 1] << 16 : 0));
    emf.Record(84, record);
  }
  return emf.Bytes();
}

std::vector<uint8_t> EmfHugeFrame() {
  return TEmf().Bytes({0, 0, 999'999'999, 999'999'999}, {0, 0, 0, 0}, true);
}

std::vector<uint8_t> WmfHugeFrame() {
  return TWmf().Objects(0).Bytes({-32768, -32768, 32767, 32767}, 1);
}

}  // namespace Hostile
