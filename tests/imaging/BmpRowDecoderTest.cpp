// Each way the row decoder picks for masked pixels (a plain copy for 8-8-8, a byte shuffle
// for other whole-byte masks, vector widening of 16-bit fields, channel tables otherwise) against
// the masks' arithmetic done pixel by pixel.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "imaging/BmpPixels.h"

namespace {

struct TMaskCase {
  const char* Name;
  uint16_t BitCount;
  TColorMasks Masks;
  bool KeepAlpha;
  int Height;
};

const TMaskCase MaskCases[] = {
    {"8-8-8, opaque", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, false, 1},
    {"8-8-8-8, alpha kept", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, true, 1},
    {"8-8-8, no alpha mask to keep", 32, {0xFF0000, 0xFF00, 0xFF, 0}, true, 1},
    {"R,G,B,A byte order", 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, true, 1},
    {"alpha in the low byte", 32, {0xFF000000u, 0xFF0000, 0xFF00, 0xFF}, true, 1},
    {"no green", 32, {0xFF0000, 0, 0xFF, 0}, false, 1},
    {"10-10-10", 32, {0x3FF00000, 0xFFC00, 0x3FF, 0}, false, 1},
    {"10-10-10-2, alpha kept", 32, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u}, true, 1},
    {"5-6-5", 16, {0xF800, 0x07E0, 0x001F, 0}, false, 1},
    {"5-6-5, a tall picture", 16, {0xF800, 0x07E0, 0x001F, 0}, false, 1024},
    {"1-5-5-5, alpha kept", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, true, 1024},
    {"4-4-4-4, alpha kept", 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, true, 1},
    {"1-5-5-5, alpha dropped", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, false, 1},
    {"16-bit fields wider than 8 bits", 16, {0xFFC0, 0, 0x003F, 0}, false, 1},
};

// A field stretched or cut to 8 bits, written out from the definition.
uint32_t Level(uint32_t Value, uint32_t Mask) {
  if (Mask == 0) return 0;
  const int width = std::popcount(Mask);
  uint32_t field = (Value & Mask) >> std::countr_zero(Mask);
  if (width > 8) return field >> (width - 8);
  const uint32_t top = (1u << width) - 1;
  return (field * 255 + top / 2) / top;
}

TEST(BmpRowDecoder, MaskedPixelsFollowTheMasks) {
  for (const TMaskCase& c : MaskCases) {
    SCOPED_TRACE(c.Name);
    TDibHeader header;
    header.Width = 1024;
    header.Height = c.Height;
    header.BitCount = c.BitCount;
    header.Compression = TBmpCompression::BitFields;
    header.Masks = c.Masks;
    const int bytes = c.BitCount / 8;
    std::vector<uint8_t> row(size_t(header.Width) * bytes);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t((i * 2654435761u) >> 13);
    TBmpPalette palette{};
    std::vector<TPixel> actual(header.Width);
    TBmpRowDecoder(header, palette, c.KeepAlpha).Decode(row.data(), actual.data());
    for (int x = 0; x < header.Width; ++x) {
      uint32_t value = 0;
      for (int b = 0; b < bytes; ++b) value |= uint32_t(row[size_t(x) * bytes + b]) << (8 * b);
      const bool alpha = c.KeepAlpha && c.Masks.Alpha;
      const TPixel expected = (alpha ? Level(value, c.Masks.Alpha) << 24 : 0xFF000000u) |
                              (Level(value, c.Masks.Red) << 16) |
                              (Level(value, c.Masks.Green) << 8) | Level(value, c.Masks.Blue);
      ASSERT_EQ(actual[x], expected) << "pixel " << x << ", value " << std::hex << value;
    }
  }
}

// Small pictures look each index up; large ones go two indices at a time through a table
// kept for the last palette, which a decoder of another palette made in between must not
// disturb.
TEST(BmpRowDecoder, IndexedPixelsFollowTheirOwnPalette) {
  TBmpPalette first{}, second{};
  for (uint32_t i = 0; i < 256; ++i) {
    first[i] = 0xFF000000u | (i * 0x010305u);
    second[i] = 0xFF000000u | ((255 - i) * 0x030201u);
  }
  std::vector<uint8_t> row(1024 + 5);
  for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t((i * 2654435761u) >> 11);
  for (int height : {1, 1024}) {
    TDibHeader header;
    header.Width = int(row.size());
    header.Height = height;
    header.BitCount = 8;
    const TBmpRowDecoder decodeFirst(header, first, false);
    const TBmpRowDecoder decodeSecond(header, second, false);
    std::vector<TPixel> actual(row.size());
    for (const auto& [decoder, palette] :
         {std::pair{&decodeFirst, &first}, std::pair{&decodeSecond, &second}}) {
      decoder->Decode(row.data(), actual.data());
      for (size_t x = 0; x < row.size(); ++x)
        ASSERT_EQ(actual[x], (*palette)[row[x]]) << "height " << height << ", pixel " << x;
    }
  }
}

}  // namespace
