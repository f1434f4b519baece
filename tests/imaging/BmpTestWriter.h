#pragma once
// Builds small bitmap files in memory for the reader tests, so every case states its header
// fields, colour table and stored bytes next to the pixels it expects.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct TBmpLayout {
  int32_t Width = 1;
  int32_t Height = 1;
  uint16_t BitCount = 24;
  uint32_t Compression = 0;
  uint32_t HeaderSize = 40;
  uint16_t Planes = 1;
  uint32_t ColorsUsed = 0;
  uint32_t ImageSize = 0;               // biSizeImage
  std::vector<uint32_t> Palette;        // 0xRRGGBB, written as B,G,R[,0]
  std::vector<uint32_t> Masks;          // R, G, B[, A]: after a 40-byte header, else inside it
  std::vector<uint8_t> Pixels;          // exactly as stored
  std::optional<uint32_t> PixelOffset;  // bfOffBits; by default the end of the colour table
};

inline void PutU16(std::vector<uint8_t>& Bytes, size_t At, uint16_t Value) {
  if (Bytes.size() < At + 2) Bytes.resize(At + 2);
  Bytes[At] = uint8_t(Value);
  Bytes[At + 1] = uint8_t(Value >> 8);
}

inline void PutU32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  PutU16(Bytes, At, uint16_t(Value));
  PutU16(Bytes, At + 2, uint16_t(Value >> 16));
}

// A layout of the given size and depth: Pixels exactly as stored, and a colour table whose
// every entry is counted as used.
inline TBmpLayout Layout(int32_t Width, int32_t Height, uint16_t BitCount,
                         std::vector<uint8_t> Pixels, std::vector<uint32_t> Palette = {}) {
  TBmpLayout layout;
  layout.Width = Width;
  layout.Height = Height;
  layout.BitCount = BitCount;
  layout.Pixels = std::move(Pixels);
  layout.Palette = std::move(Palette);
  layout.ColorsUsed = uint32_t(layout.Palette.size());
  return layout;
}

// Layout with another header size, compression and masks.
inline TBmpLayout With(TBmpLayout Layout, uint32_t HeaderSize, uint32_t Compression = 0,
                       std::vector<uint32_t> Masks = {}) {
  Layout.HeaderSize = HeaderSize;
  Layout.Compression = Compression;
  Layout.Masks = std::move(Masks);
  return Layout;
}

// The info header, masks and colour table, without pixels.
inline std::vector<uint8_t> MakeDibHeader(const TBmpLayout& Layout) {
  std::vector<uint8_t> bytes;
  if (Layout.HeaderSize == 12) {
    PutU32(bytes, 0, 12);
    PutU16(bytes, 4, uint16_t(Layout.Width));
    PutU16(bytes, 6, uint16_t(Layout.Height));
    PutU16(bytes, 8, Layout.Planes);
    PutU16(bytes, 10, Layout.BitCount);
  } else {
    bytes.assign(124, 0);
    PutU32(bytes, 0, Layout.HeaderSize);
    PutU32(bytes, 4, uint32_t(Layout.Width));
    PutU32(bytes, 8, uint32_t(Layout.Height));
    PutU16(bytes, 12, Layout.Planes);
    PutU16(bytes, 14, Layout.BitCount);
    PutU32(bytes, 16, Layout.Compression);
    PutU32(bytes, 20, Layout.ImageSize);
    PutU32(bytes, 32, Layout.ColorsUsed);
    for (size_t i = 0; i < Layout.Masks.size(); ++i) PutU32(bytes, 40 + 4 * i, Layout.Masks[i]);
    size_t trailingMasks = Layout.HeaderSize == 40 ? 4 * Layout.Masks.size() : 0;
    bytes.resize(Layout.HeaderSize + trailingMasks);
  }
  for (uint32_t colour : Layout.Palette) {
    bytes.push_back(uint8_t(colour));
    bytes.push_back(uint8_t(colour >> 8));
    bytes.push_back(uint8_t(colour >> 16));
    if (Layout.HeaderSize != 12) bytes.push_back(0);
  }
  return bytes;
}

inline std::vector<uint8_t> MakeDib(const TBmpLayout& Layout) {
  std::vector<uint8_t> bytes = MakeDibHeader(Layout);
  bytes.insert(bytes.end(), Layout.Pixels.begin(), Layout.Pixels.end());
  return bytes;
}

inline std::vector<uint8_t> MakeBmp(const TBmpLayout& Layout) {
  std::vector<uint8_t> dib = MakeDib(Layout);
  std::vector<uint8_t> bytes = {'B', 'M'};
  PutU32(bytes, 2, uint32_t(14 + dib.size()));
  PutU32(bytes, 6, 0);
  PutU32(bytes, 10, Layout.PixelOffset.value_or(uint32_t(14 + MakeDibHeader(Layout).size())));
  bytes.insert(bytes.end(), dib.begin(), dib.end());
  return bytes;
}

// Rows as stored, each padded with zeros to a multiple of 4 bytes.
inline std::vector<uint8_t> PadRows(std::initializer_list<std::vector<uint8_t>> Rows) {
  std::vector<uint8_t> bytes;
  for (const std::vector<uint8_t>& row : Rows) {
    bytes.insert(bytes.end(), row.begin(), row.end());
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
  }
  return bytes;
}

// The stored bytes of a valid file with one thing changed, for the error cases.
inline std::vector<uint8_t> Patch16(std::vector<uint8_t> Bytes, size_t At, uint16_t Value) {
  PutU16(Bytes, At, Value);
  return Bytes;
}

inline std::vector<uint8_t> Patch32(std::vector<uint8_t> Bytes, size_t At, uint32_t Value) {
  PutU32(Bytes, At, Value);
  return Bytes;
}

inline std::vector<uint8_t> Truncate(std::vector<uint8_t> Bytes, size_t Size) {
  Bytes.resize(Size);
  return Bytes;
}
