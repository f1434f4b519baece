#include "imaging/BmpFieldRows.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "imaging/BmpRowKernels.h"

namespace BmpRows {

namespace {

uint32_t Level(const TField& Field, uint32_t Value) {
  const uint32_t f = (Value & Field.Mask) >> Field.Shift;
  return (f * 255 + Field.Top / 2) / Field.Top;
}

bool Divides(const TField& Field) {
  for (uint32_t f = 0; f <= Field.Top; ++f) {
    const uint32_t n = f * 255 + Field.Bias;
    if ((n * Field.Magic) >> (16 + Field.MagicShift) != (f * 255 + Field.Top / 2) / Field.Top)
      return false;
  }
  return true;
}

// The vector loops' constants for one channel, in 16-bit lanes.
struct TLanes128 {
  __m128i Mask, Bias, Magic, Shift, MagicShift;
};
struct TLanes256 {
  __m256i Mask, Bias, Magic;
  __m128i Shift, MagicShift;
};

__attribute__((target("avx2"))) inline __m256i Level256(__m256i Values, __m256i Scale,
                                                        const TLanes256& L) {
  const __m256i f = _mm256_srl_epi16(_mm256_and_si256(Values, L.Mask), L.Shift);
  const __m256i n = _mm256_add_epi16(_mm256_mullo_epi16(f, Scale), L.Bias);
  return _mm256_srl_epi16(_mm256_mulhi_epu16(n, L.Magic), L.MagicShift);
}

// The rounding form with the field moved to bit At: the multiplier nearest the ideal one
// that makes every level exact. The rounding multiply is signed, so x stays below 2^15.
bool FindRoundingAt(TField& Field, int At) {
  const int32_t top = Field.Top;
  const double ideal = 255.0 / top * double(1 << 15) / double(1 << At);
  for (int32_t step = 0; step <= 8; ++step) {
    for (int32_t sign : {1, -1}) {
      const int32_t k = int32_t(ideal + 0.5) + sign * step;
      if (k < 1 || k > 0x7FFF) continue;
      bool exact = true;
      for (int32_t f = 0; f <= top && exact; ++f)
        exact = (((f << At) * k + (1 << 14)) >> 15) == (f * 255 + top / 2) / top;
      if (exact) {
        Field.Rounds = true;
        Field.Moved = At == Field.Shift  ? TFieldShift::None
                      : At > Field.Shift ? TFieldShift::Left
                                         : TFieldShift::Right;
        Field.PreShift = uint16_t(At > Field.Shift ? At - Field.Shift : Field.Shift - At);
        Field.Kept = uint16_t(top << At);
        Field.Multiplier = uint16_t(k);
        return true;
      }
      if (step == 0) break;
    }
  }
  return false;
}

// The nearest place to the field's own that has a multiplier is taken: a field left where
// it is costs no shift, higher places have room for a finer multiplier.
void FindRounding(TField& Field) {
  const int width = std::popcount(uint32_t(Field.Top));
  for (int distance = 0; distance < 16; ++distance)
    for (int at : {Field.Shift + distance, Field.Shift - distance})
      if (at >= 0 && at + width <= 15 && FindRoundingAt(Field, at)) return;
}

}  // namespace

bool MakeField(uint32_t Mask, TField& Field) {
  Field = TField{};
  if (Mask == 0) return true;  // every level is 0, as Magic 0 and Multiplier 0 give
  Field.Rounds = false;
  const int width = std::popcount(Mask);
  Field.Mask = uint16_t(Mask);
  Field.Shift = uint16_t(std::countr_zero(Mask) + std::max(width - 8, 0));
  Field.Top = uint16_t((1u << std::min(width, 8)) - 1);
  // Top 1 has no 16-bit multiplier of 2^16 / Top; 255 * 65535 >> 16 needs a bias of 1.
  for (uint16_t shift = 0; shift < 16; ++shift) {
    const uint32_t magic =
        std::min<uint32_t>(((1u << (16 + shift)) + Field.Top - 1) / Field.Top, 0xFFFF);
    for (uint32_t bias : {uint32_t(Field.Top / 2), uint32_t(Field.Top / 2 + 1)}) {
      Field.Magic = uint16_t(magic);
      Field.MagicShift = shift;
      Field.Bias = uint16_t(bias);
      if (Divides(Field)) {
        FindRounding(Field);
        return true;
      }
    }
  }
  return false;
}

void FieldsPortable(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target) {
  for (size_t x = 0; x < Count; ++x, Source += 2) {
    const uint32_t value = Source[0] | (uint32_t(Source[1]) << 8);
    TPixel pixel = Fields.Alpha;
    for (int c = 0; c < 4; ++c) pixel |= Level(Fields.Channels[c], value) << (8 * c);
    Target[x] = pixel;
  }
}

void FieldsSse2(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target) {
  TLanes128 lanes[4];
  for (int c = 0; c < 4; ++c) {
    const TField& f = Fields.Channels[c];
    lanes[c] = {_mm_set1_epi16(int16_t(f.Mask)), _mm_set1_epi16(int16_t(f.Bias)),
                _mm_set1_epi16(int16_t(f.Magic)), _mm_cvtsi32_si128(f.Shift),
                _mm_cvtsi32_si128(f.MagicShift)};
  }
  const __m128i scale = _mm_set1_epi16(255);
  const __m128i alpha = _mm_set1_epi16(int16_t(Fields.Alpha >> 16));
  auto level = [&](__m128i Values, const TLanes128& L) {
    const __m128i f = _mm_srl_epi16(_mm_and_si128(Values, L.Mask), L.Shift);
    const __m128i n = _mm_add_epi16(_mm_mullo_epi16(f, scale), L.Bias);
    return _mm_srl_epi16(_mm_mulhi_epu16(n, L.Magic), L.MagicShift);
  };
  size_t x = 0;
  for (; x + 8 <= Count; x += 8) {
    const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + 2 * x));
    const __m128i blueGreen =
        _mm_or_si128(level(values, lanes[0]), _mm_slli_epi16(level(values, lanes[1]), 8));
    const __m128i redAlpha = _mm_or_si128(
        _mm_or_si128(level(values, lanes[2]), _mm_slli_epi16(level(values, lanes[3]), 8)), alpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x),
                     _mm_unpacklo_epi16(blueGreen, redAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 4),
                     _mm_unpackhi_epi16(blueGreen, redAlpha));
  }
  FieldsPortable(Source + 2 * x, Count - x, Fields, Target + x);
}

// As FieldsSse2, sixteen pixels a loop. The 16-bit lanes are paired within each 128-bit half,
// so the halves of the two results are swapped back into pixel order before storing. Without
// an alpha field, alpha is Fields.Alpha alone and costs nothing per pixel.
template <bool WithAlpha>
__attribute__((target("avx2"))) void FieldsAvx2Loop(const uint8_t* Source, size_t Count,
                                                    const TFields& Fields, TPixel* Target) {
  TLanes256 lanes[4];
  for (int c = 0; c < 4; ++c) {
    const TField& f = Fields.Channels[c];
    lanes[c] = {_mm256_set1_epi16(int16_t(f.Mask)), _mm256_set1_epi16(int16_t(f.Bias)),
                _mm256_set1_epi16(int16_t(f.Magic)), _mm_cvtsi32_si128(f.Shift),
                _mm_cvtsi32_si128(f.MagicShift)};
  }
  const __m256i scale = _mm256_set1_epi16(255);
  const __m256i alpha = _mm256_set1_epi16(int16_t(Fields.Alpha >> 16));
  size_t x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + 2 * x));
    const __m256i blueGreen = _mm256_or_si256(
        Level256(values, scale, lanes[0]), _mm256_slli_epi16(Level256(values, scale, lanes[1]), 8));
    __m256i redAlpha = _mm256_or_si256(Level256(values, scale, lanes[2]), alpha);
    if constexpr (WithAlpha)
      redAlpha = _mm256_or_si256(redAlpha, _mm256_slli_epi16(Level256(values, scale, lanes[3]), 8));
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, redAlpha);
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, redAlpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target + x),
                        _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target + x + 8),
                        _mm256_permute2x128_si256(low, high, 0x31));
  }
  FieldsSse2(Source + 2 * x, Count - x, Fields, Target + x);
}

// The rounding form of every channel, sixteen pixels a loop. The in-lane interleaving of the
// two results leaves each 128-bit half four pixels of its own, stored where they belong:
// four 16-byte stores cost less than putting the lanes in order first, which takes a slot
// of the vector units that the arithmetic fills.
struct TRoundingLanes {
  __m128i Shift;
  __m256i Kept, Multiplier;
};

template <TFieldShift Moved>
__attribute__((target("avx2"))) inline __m256i RoundedLevel(__m256i Values,
                                                            const TRoundingLanes& L) {
  __m256i moved = Values;
  if constexpr (Moved == TFieldShift::Left) moved = _mm256_sll_epi16(Values, L.Shift);
  if constexpr (Moved == TFieldShift::Right) moved = _mm256_srl_epi16(Values, L.Shift);
  return _mm256_mulhrs_epi16(_mm256_and_si256(moved, L.Kept), L.Multiplier);
}

// Kind is the blue, green and red fields' moves, in base 3, and 27 for an alpha field,
// which moves right.
template <int Kind>
__attribute__((target("avx2"))) void RoundedFieldsAvx2(const uint8_t* Source, size_t Count,
                                                       const TFields& Fields, TPixel* Target) {
  constexpr auto blue = TFieldShift(Kind % 3), green = TFieldShift(Kind / 3 % 3),
                 red = TFieldShift(Kind / 9 % 3);
  constexpr bool withAlpha = Kind >= 27;
  TRoundingLanes lanes[4];
  for (int c = 0; c < 4; ++c) {
    const TField& f = Fields.Channels[c];
    lanes[c] = {_mm_cvtsi32_si128(f.PreShift), _mm256_set1_epi16(int16_t(f.Kept)),
                _mm256_set1_epi16(int16_t(f.Multiplier))};
  }
  const __m256i alpha = _mm256_set1_epi16(int16_t(Fields.Alpha >> 16));
  size_t x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + 2 * x));
    const __m256i blueGreen =
        _mm256_or_si256(RoundedLevel<blue>(values, lanes[0]),
                        _mm256_slli_epi16(RoundedLevel<green>(values, lanes[1]), 8));
    __m256i redAlpha = _mm256_or_si256(RoundedLevel<red>(values, lanes[2]), alpha);
    if constexpr (withAlpha)
      redAlpha = _mm256_or_si256(
          redAlpha, _mm256_slli_epi16(RoundedLevel<TFieldShift::Right>(values, lanes[3]), 8));
    const __m256i low = _mm256_unpacklo_epi16(blueGreen, redAlpha);   // pixels 0-3, 8-11
    const __m256i high = _mm256_unpackhi_epi16(blueGreen, redAlpha);  // pixels 4-7, 12-15
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x), _mm256_castsi256_si128(low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 4), _mm256_castsi256_si128(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 8), _mm256_extracti128_si256(low, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 12),
                     _mm256_extracti128_si256(high, 1));
  }
  FieldsSse2(Source + 2 * x, Count - x, Fields, Target + x);
}

template <int... Kinds>
constexpr std::array<TFieldRow, sizeof...(Kinds)> RoundedLoops(
    std::integer_sequence<int, Kinds...>) {
  return {RoundedFieldsAvx2<Kinds>...};
}
constexpr auto RoundedFieldLoops = RoundedLoops(std::make_integer_sequence<int, 54>());

void FieldsAvx2(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target) {
  const TField* channels = Fields.Channels;
  const bool rounds = std::all_of(channels, channels + 4, [](const TField& f) { return f.Rounds; });
  const bool alpha = channels[3].Mask != 0;
  if (rounds && (!alpha || channels[3].Moved == TFieldShift::Right)) {
    const int kind = int(channels[0].Moved) + 3 * int(channels[1].Moved) +
                     9 * int(channels[2].Moved) + (alpha ? 27 : 0);
    return RoundedFieldLoops[size_t(kind)](Source, Count, Fields, Target);
  }
  if (alpha)
    FieldsAvx2Loop<true>(Source, Count, Fields, Target);
  else
    FieldsAvx2Loop<false>(Source, Count, Fields, Target);
}

TFieldRow BestFields() { return HasAvx2() ? FieldsAvx2 : FieldsSse2; }

}  // namespace BmpRows
