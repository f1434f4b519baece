#pragma once
// Bitmap files made by the benchmarks themselves: a natural-looking picture (smooth gradients,
// soft blobs and a band of fine detail), written uncompressed at 8, 16, 24 or 32 bits, or
// quantised to 256 colours and run-length encoded by the small RLE8 encoder below.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace BenchBmp {

struct TFile {
  std::vector<uint8_t> Bytes;
  int Width = 0;
  int Height = 0;
  size_t PixelOffset = 0;  // where the stored pixels start
  size_t PixelBytes() const { return Bytes.size() - PixelOffset; }
};

inline void PutU16(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  Bytes[At] = uint8_t(Value);
  Bytes[At + 1] = uint8_t(Value >> 8);
}

inline void PutU32(std::vector<uint8_t>& Bytes, size_t At, uint32_t Value) {
  PutU16(Bytes, At, Value & 0xFFFF);
  PutU16(Bytes, At + 2, Value >> 16);
}

// A smooth field in [0, 1): a diagonal gradient under three soft blobs, with a band of
// speckle across the lower third, the part where run-length coding has to use literals.
inline double Field(int X, int Y, int Width, int Height) {
  const double u = double(X) / Width, v = double(Y) / Height;
  double value = 0.35 * u + 0.25 * v;
  const double blobs[3][3] = {{0.3, 0.3, 0.02}, {0.7, 0.45, 0.04}, {0.5, 0.8, 0.015}};
  for (const auto& b : blobs) {
    const double du = u - b[0], dv = v - b[1];
    value += 0.3 * std::exp(-(du * du + dv * dv) / b[2]);
  }
  if (v > 0.6 && v < 0.7) value += 0.05 * (((X * 7919u) ^ (Y * 104729u)) % 5);
  return value - std::floor(value);
}

// The same picture in colour: the field mapped through a warm-to-cool ramp.
inline void ColourAt(int X, int Y, int Width, int Height, uint8_t& R, uint8_t& G, uint8_t& B) {
  const double f = Field(X, Y, Width, Height);
  R = uint8_t(255 * f);
  G = uint8_t(255 * (0.5 + 0.5 * std::sin(6.2831853 * f)));
  B = uint8_t(255 * (1 - f));
}

// The headers of a bottom-up file: a 14-byte file header and an info header of HeaderSize
// bytes (masks inside it from 52 bytes on, after it for a 40-byte header with bit fields).
inline TFile Start(int Width, int Height, int BitCount, uint32_t Compression, uint32_t HeaderSize,
                   const std::vector<uint32_t>& Masks, const std::vector<uint32_t>& Palette,
                   size_t PixelBytes) {
  TFile file;
  file.Width = Width;
  file.Height = Height;
  const size_t trailingMasks = HeaderSize == 40 ? 4 * Masks.size() : 0;
  file.PixelOffset = 14 + HeaderSize + trailingMasks + 4 * Palette.size();
  file.Bytes.assign(file.PixelOffset + PixelBytes, 0);
  std::vector<uint8_t>& b = file.Bytes;
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, uint32_t(b.size()));
  PutU32(b, 10, uint32_t(file.PixelOffset));
  PutU32(b, 14, HeaderSize);
  PutU32(b, 18, uint32_t(Width));
  PutU32(b, 22, uint32_t(Height));
  PutU16(b, 26, 1);
  PutU16(b, 28, uint32_t(BitCount));
  PutU32(b, 30, Compression);
  PutU32(b, 34, uint32_t(PixelBytes));
  PutU32(b, 46, uint32_t(Palette.size()));
  for (size_t i = 0; i < Masks.size(); ++i) PutU32(b, 14 + 40 + 4 * i, Masks[i]);
  for (size_t i = 0; i < Palette.size(); ++i)
    PutU32(b, 14 + HeaderSize + trailingMasks + 4 * i, Palette[i]);
  return file;
}

inline size_t Stride(int Width, int BitCount) { return (size_t(Width) * BitCount + 31) / 32 * 4; }

inline TFile Rgb24(int Width, int Height) {
  const size_t stride = Stride(Width, 24);
  TFile file = Start(Width, Height, 24, 0, 40, {}, {}, stride * Height);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = file.Bytes.data() + file.PixelOffset + size_t(Height - 1 - y) * stride;
    for (int x = 0; x < Width; ++x)
      ColourAt(x, y, Width, Height, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  return file;
}

// 32 bits with the masks 8-8-8 of B,G,R in a 108-byte header and no alpha mask.
inline TFile BitFields32(int Width, int Height) {
  TFile file =
      Start(Width, Height, 32, 3, 108, {0xFF0000, 0xFF00, 0xFF, 0}, {}, size_t(Width) * 4 * Height);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = file.Bytes.data() + file.PixelOffset + size_t(Height - 1 - y) * Width * 4;
    for (int x = 0; x < Width; ++x)
      ColourAt(x, y, Width, Height, row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
  return file;
}

// 16 bits, 5-6-5, masks after a 40-byte header.
inline TFile BitFields565(int Width, int Height) {
  const size_t stride = Stride(Width, 16);
  TFile file = Start(Width, Height, 16, 3, 40, {0xF800, 0x07E0, 0x001F}, {}, stride * Height);
  for (int y = 0; y < Height; ++y) {
    uint8_t* row = file.Bytes.data() + file.PixelOffset + size_t(Height - 1 - y) * stride;
    for (int x = 0; x < Width; ++x) {
      uint8_t r, g, b;
      ColourAt(x, y, Width, Height, r, g, b);
      PutU16(file.Bytes, size_t(row - file.Bytes.data()) + 2 * x,
             ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
  }
  return file;
}

// 256 colours along the ramp of ColourAt, as 0x00RRGGBB.
inline std::vector<uint32_t> RampPalette() {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 256; ++i) {
    uint8_t r, g, b;
    const double f = (i + 0.5) / 256;
    r = uint8_t(255 * f);
    g = uint8_t(255 * (0.5 + 0.5 * std::sin(6.2831853 * f)));
    b = uint8_t(255 * (1 - f));
    palette.push_back((uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
  }
  return palette;
}

// Palette indices of the picture, top row first.
inline std::vector<uint8_t> Indices(int Width, int Height) {
  std::vector<uint8_t> indices(size_t(Width) * Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      indices[size_t(y) * Width + x] = uint8_t(256 * Field(x, y, Width, Height));
  return indices;
}

inline TFile Palette8(int Width, int Height) {
  const size_t stride = Stride(Width, 8);
  TFile file = Start(Width, Height, 8, 0, 40, {}, RampPalette(), stride * Height);
  const std::vector<uint8_t> indices = Indices(Width, Height);
  for (int y = 0; y < Height; ++y)
    std::copy_n(indices.data() + size_t(y) * Width, Width,
                file.Bytes.data() + file.PixelOffset + size_t(Height - 1 - y) * stride);
  return file;
}

// One row as RLE8: runs of three or more equal indices are encoded runs; what lies between
// them goes into absolute runs (one or two indices as short encoded runs), each at most 255.
inline void EncodeRleRow(const uint8_t* Row, int Width, std::vector<uint8_t>& Out) {
  auto runAt = [&](int x) {
    int n = 1;
    while (x + n < Width && n < 255 && Row[x + n] == Row[x]) ++n;
    return n;
  };
  int x = 0;
  while (x < Width) {
    int run = runAt(x);
    if (run >= 3) {
      Out.push_back(uint8_t(run));
      Out.push_back(Row[x]);
      x += run;
      continue;
    }
    int end = x;
    while (end < Width && end - x < 255 && runAt(end) < 3) end += runAt(end);
    end = std::min(end, x + 255);
    const int count = end - x;
    if (count < 3) {
      for (int i = 0; i < count; ++i) {
        Out.push_back(1);
        Out.push_back(Row[x + i]);
      }
    } else {
      Out.push_back(0);
      Out.push_back(uint8_t(count));
      Out.insert(Out.end(), Row + x, Row + end);
      if (count % 2) Out.push_back(0);
    }
    x = end;
  }
  Out.push_back(0);
  Out.push_back(0);
}

inline TFile Rle8(int Width, int Height) {
  const std::vector<uint8_t> indices = Indices(Width, Height);
  std::vector<uint8_t> stream;
  for (int row = 0; row < Height; ++row)
    EncodeRleRow(indices.data() + size_t(Height - 1 - row) * Width, Width, stream);
  stream.push_back(0);
  stream.push_back(1);
  TFile file = Start(Width, Height, 8, 1, 40, {}, RampPalette(), stream.size());
  std::copy(stream.begin(), stream.end(), file.Bytes.begin() + file.PixelOffset);
  return file;
}

}  // namespace BenchBmp
