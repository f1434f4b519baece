#include "imaging/BmpPixels.h"

#include <algorithm>
#include <bit>
#include <cstring>

TChannelScale::TChannelScale(uint32_t Mask) : FMask(Mask) {
  // A zero mask leaves FMask and the levels at 0, so Level gives 0 for any value. Going on would
  // divide by a top of 0.
  if (Mask == 0) return;
  int width = std::popcount(Mask);
  // The mask is taken as one unbroken run of bits, so its popcount is the field width. A 10-bit
  // mask 0x3FF00000 has 20 trailing zeros and shifts by 22, which drops the low two bits and keeps
  // the index within 255.
  FShift = std::countr_zero(Mask) + std::max(width - 8, 0);
  uint32_t top = (uint32_t(1) << std::min(width, 8)) - 1;
  // Adding top / 2 rounds to nearest. For the 6-bit mask 0x07E0 top is 63, and 32 becomes (8160 +
  // 31) / 63 = 130.
  for (uint32_t value = 0; value <= top; ++value)
    FLevels[value] = uint8_t((value * 255 + top / 2) / top);
}

namespace {

constexpr uint32_t StandardRed = 0xFF0000, StandardGreen = 0xFF00, StandardBlue = 0xFF;
constexpr uint32_t StandardAlpha = 0xFF000000u;
// A picture of this many pixels or more writes 8 times the bytes of the index pairs' table.
constexpr uint64_t PairsFrom = 1 << 20;
// How much of the next stored row is prefetched: more than a few lines measured slower.
constexpr size_t NextRowPrefetchBytes = 512;

// The byte of a 32-bit value that Mask selects whole, or 0x80 for no mask; -1 for a mask that
// is not one whole byte.
int MaskByte(uint32_t Mask) {
  // 0x80 is not a byte position: the shuffle kernels take it as "leave this byte 0", so an absent
  // channel still fits the shuffled path.
  if (Mask == 0) return 0x80;
  for (int i = 0; i < 4; ++i)
    if (Mask == uint32_t(0xFF) << (8 * i)) return i;
  return -1;
}

// The leftmost pixel of a byte is in its high bits. Whole bytes go PerByte pixels at a time;
// the last, partial byte of the row reads only the pixels the row has.
template <int Bits>
void DecodeIndexRow(const uint8_t* Source, size_t Width, const TBmpPalette& Palette,
                    TPixel* Target) {
  constexpr int PerByte = 8 / Bits;
  constexpr unsigned IndexMask = (1u << Bits) - 1;
  // For 10 pixels of 1 bit, whole is 1 and two pixels remain, taken from bits 7 and 6 of the
  // second byte.
  const size_t whole = Width / PerByte;
  for (size_t i = 0; i < whole; ++i, Target += PerByte) {
    const unsigned byte = Source[i];
    for (int p = 0; p < PerByte; ++p)
      Target[p] = Palette[(byte >> (8 - Bits * (p + 1))) & IndexMask];
  }
  // When Width is a multiple of PerByte this loop does not run, so Source[whole], which may lie
  // past the end of the data, is not touched.
  for (size_t p = 0; p < Width % PerByte; ++p)
    Target[p] = Palette[(Source[whole] >> (8 - Bits * (p + 1))) & IndexMask];
}

}  // namespace

TBmpRowDecoder::TBmpRowDecoder(const TDibHeader& Header, const TBmpPalette& Palette, bool KeepAlpha)
    : FKind(TKind::Index8), FWidth(size_t(Header.Width)), FPalette(Palette) {
  const TColorMasks& masks = Header.Masks;
  const bool dataAlpha = KeepAlpha && masks.Alpha != 0;
  FAlpha = dataAlpha ? 0 : 0xFF000000u;
  switch (Header.BitCount) {
    case 1:
      FKind = TKind::Index1;
      return;
    case 2:
      FKind = TKind::Index2;
      return;
    case 4:
      FKind = TKind::Index4;
      return;
    case 8:
      FKind = TKind::Index8;
      FIndices = BmpRows::BestIndices();
      if (uint64_t(Header.Width) * uint64_t(Header.Height) >= PairsFrom) {
        FKind = TKind::IndexPairs;
        FPairs = BmpRows::IndexPairsOf(Palette);
        FPairsRow = BmpRows::BestPairs();
      }
      return;
    case 24:
      FKind = TKind::Triples;
      FTriples = BmpRows::BestTriples();
      return;
  }
  if (Header.BitCount == 32) {
    if (masks.Red == StandardRed && masks.Green == StandardGreen && masks.Blue == StandardBlue &&
        (!dataAlpha || masks.Alpha == StandardAlpha)) {
      FKind = TKind::Quads;
      return;
    }
    const int order[4] = {MaskByte(masks.Blue), MaskByte(masks.Green), MaskByte(masks.Red),
                          dataAlpha ? MaskByte(masks.Alpha) : 0x80};
    if (std::none_of(order, order + 4, [](int b) { return b < 0; })) {
      FKind = TKind::Shuffled;
      for (int i = 0; i < 4; ++i) FOrder.Order[i] = uint8_t(order[i]);
      FShuffled = BmpRows::BestShuffled();
      return;
    }
  }
  const uint32_t alphaMask = dataAlpha ? masks.Alpha : 0;
  if (Header.BitCount == 16 && MakeFields(masks, alphaMask)) {
    FKind = TKind::Fields16;
    FFieldRow = BmpRows::BestFields();
    return;
  }
  FKind = Header.BitCount == 32 ? TKind::Masked32 : TKind::Masked16;
  FRed = TChannelScale(masks.Red);
  FGreen = TChannelScale(masks.Green);
  FBlue = TChannelScale(masks.Blue);
  FAlphaScale = TChannelScale(alphaMask);
}

// The fields' multipliers are searched for once per set of masks on each thread: pictures
// of one kind, as a program's icons are, share them.
bool TBmpRowDecoder::MakeFields(const TColorMasks& Masks, uint32_t AlphaMask) {
  struct TMade {
    std::array<uint32_t, 4> Masks{};
    BmpRows::TFields Fields;
    bool Made = false;
    bool Found = false;
  };
  thread_local TMade last;
  const std::array<uint32_t, 4> channels = {Masks.Blue, Masks.Green, Masks.Red, AlphaMask};
  if (!last.Made || last.Masks != channels) {
    last.Made = true;
    last.Masks = channels;
    last.Found = true;
    for (int c = 0; c < 4 && last.Found; ++c)
      last.Found = BmpRows::MakeField(channels[c], last.Fields.Channels[c]);
  }
  FFields = last.Fields;
  FFields.Alpha = FAlpha;
  return last.Found;
}

// WithAlpha must be true only when FAlpha is 0, or the constant would hide the data's alpha. With
// Bytes at 2, just two bytes per pixel are read.
template <bool WithAlpha, int Bytes>
void TBmpRowDecoder::DecodeMasked(const uint8_t* Source, size_t Count, TPixel* Target) const {
  for (size_t x = 0; x < Count; ++x, Source += Bytes) {
    uint32_t value = Source[0] | (uint32_t(Source[1]) << 8);
    if constexpr (Bytes == 4) value |= (uint32_t(Source[2]) << 16) | (uint32_t(Source[3]) << 24);
    TPixel pixel =
        FAlpha | (FRed.Level(value) << 16) | (FGreen.Level(value) << 8) | FBlue.Level(value);
    if constexpr (WithAlpha) pixel |= FAlphaScale.Level(value) << 24;
    Target[x] = pixel;
  }
}

void TBmpRowDecoder::Decode(const uint8_t* Source, TPixel* Target) const {
  switch (FKind) {
    case TKind::Index1:
      return DecodeIndexRow<1>(Source, FWidth, FPalette, Target);
    case TKind::Index2:
      return DecodeIndexRow<2>(Source, FWidth, FPalette, Target);
    case TKind::Index4:
      return DecodeIndexRow<4>(Source, FWidth, FPalette, Target);
    case TKind::Index8:
      return FIndices(Source, FWidth, FPalette.data(), Target);
    case TKind::IndexPairs:
      return FPairsRow(Source, FWidth, FPairs->data(), Target);
    case TKind::Triples:
      return FTriples(Source, FWidth, Target);
    case TKind::Quads:
      return BmpRows::QuadsSse2(Source, FWidth, FAlpha, Target);
    case TKind::Shuffled:
      return FShuffled(Source, FWidth, FOrder, FAlpha, Target);
    case TKind::Masked16:
      if (FAlpha) return DecodeMasked<false, 2>(Source, FWidth, Target);
      return DecodeMasked<true, 2>(Source, FWidth, Target);
    case TKind::Fields16:
      return FFieldRow(Source, FWidth, FFields, Target);
    case TKind::Masked32:
      if (FAlpha) return DecodeMasked<false, 4>(Source, FWidth, Target);
      return DecodeMasked<true, 4>(Source, FWidth, Target);
  }
}

void DecodeBmpRows(std::span<const uint8_t> Pixels, const TDibHeader& Header,
                   const TBmpPalette& Palette, bool KeepAlpha, TSurface& Target) {
  const TBmpRowDecoder decoder(Header, Palette, KeepAlpha);
  const size_t stride = size_t(Header.Stride());
  // The picture is written top row first whatever the file's order: the stream of stores,
  // the larger one, then runs forward through memory, as the processor's prefetching expects.
  // The rows of a bottom-up file are then read backwards, each one forward: the processor's
  // prefetcher has to find every row's stream anew, so the first lines of the next row are
  // asked for before this one is decoded.
  const size_t ahead = std::min<size_t>(stride, NextRowPrefetchBytes);
  for (int y = 0; y < Header.Height; ++y) {
    const int row = Header.TopDown ? y : Header.Height - 1 - y;
    if (y + 1 < Header.Height) {
      const uint8_t* next = Pixels.data() + size_t(Header.TopDown ? row + 1 : row - 1) * stride;
      for (size_t i = 0; i < ahead; i += 64) __builtin_prefetch(next + i);
    }
    decoder.Decode(Pixels.data() + size_t(row) * stride, Target.Row(y));
  }
}
