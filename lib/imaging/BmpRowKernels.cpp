#include "imaging/BmpRowKernels.h"

#include <immintrin.h>

#include <cstring>

namespace BmpRows {

namespace {

uint32_t LoadU32(const uint8_t* Bytes) {
  uint32_t value;
  // memcpy allows any alignment, which a row inside a file does not promise.
  std::memcpy(&value, Bytes, 4);
  return value;  // the build targets little-endian processors only
}

// pshufb control that spreads four B,G,R triples over four pixels and leaves alpha 0.
const __m128i* TripleSpread() {
  // The array is static because its address is returned, and aligned because _mm_load_si128 faults
  // on an address that is not a multiple of 16. An index with its high bit set, here -128, makes
  // the shuffle write 0.
  alignas(16) static const int8_t control[16] = {0, 1, 2, -128, 3, 4,  5,  -128,
                                                 6, 7, 8, -128, 9, 10, 11, -128};
  return reinterpret_cast<const __m128i*>(control);
}

}  // namespace

size_t PixelsToAlign32(const TPixel* Target) {
  return (0 - reinterpret_cast<uintptr_t>(Target) / sizeof(TPixel)) & 7;
}

void TriplesPortable(const uint8_t* Source, size_t Count, TPixel* Target) {
  // Triples are stored blue first while PixelRGB is given red first, hence the descending indices.
  for (size_t x = 0; x < Count; ++x, Source += 3)
    Target[x] = PixelRGB(Source[2], Source[1], Source[0]);
}

// Four pixels from each 16-byte load of which 12 bytes are used; the load must not reach past
// the last triple, so the final pixels go through the portable loop.
__attribute__((target("ssse3"))) void TriplesSsse3(const uint8_t* Source, size_t Count,
                                                   TPixel* Target) {
  const __m128i spread = _mm_load_si128(TripleSpread());
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  size_t x = 0;
  // Each load covers 16 bytes and six triples are 18, so it stays inside the row; five would be
  // 15, one byte short. With Count at 6 the loop runs once and two pixels are left over.
  for (; x + 6 <= Count; x += 4) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x),
                     _mm_or_si128(_mm_shuffle_epi8(bytes, spread), opaque));
  }
  TriplesPortable(Source + 3 * x, Count - x, Target + x);
}

// Eight pixels per 32-byte store: the two 16-byte lanes are loaded 12 bytes apart and spread
// alike, since the byte shuffle works within each lane. The second lane's load ends 28 bytes
// after the first pixel.
__attribute__((target("avx2"))) inline void EightTriplesAvx2(const uint8_t* Source, __m256i Spread,
                                                             __m256i Opaque, TPixel* Target) {
  // The intrinsic takes the address of the high lane first, so Source + 12, the fifth pixel, comes
  // before Source.
  const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(Source + 12),
                                            reinterpret_cast<const __m128i*>(Source));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target),
                      _mm256_or_si256(_mm256_shuffle_epi8(bytes, Spread), Opaque));
}

__attribute__((target("avx2"))) void TriplesAvx2(const uint8_t* Source, size_t Count,
                                                 TPixel* Target) {
  const __m256i spread = _mm256_broadcastsi128_si256(_mm_load_si128(TripleSpread()));
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  size_t x = 0;
  if (Count >= 10) {
    EightTriplesAvx2(Source, spread, opaque, Target);
    x = PixelsToAlign32(Target);
  }
  for (; x + 18 <= Count; x += 16) {
    EightTriplesAvx2(Source + 3 * x, spread, opaque, Target + x);
    EightTriplesAvx2(Source + 3 * x + 24, spread, opaque, Target + x + 8);
  }
  for (; x + 10 <= Count; x += 8) EightTriplesAvx2(Source + 3 * x, spread, opaque, Target + x);
  // The tail runs SSE code in its legacy encoding, which waits on the vector registers' upper
  // halves while they hold anything: clear them first (the compiler leaves them set before a
  // tail call), or the rest of the decode runs a third slower.
  _mm256_zeroupper();
  TriplesSsse3(Source + 3 * x, Count - x, Target + x);
}

void QuadsPortable(const uint8_t* Source, size_t Count, TPixel Alpha, TPixel* Target) {
  for (size_t x = 0; x < Count; ++x) Target[x] = LoadU32(Source + 4 * x) | Alpha;
}

// A stored pixel is as wide as a target pixel, so full vectors use every byte they load and need
// no margin at the row end. An Alpha of 0 keeps the fourth byte as stored.
void QuadsSse2(const uint8_t* Source, size_t Count, TPixel Alpha, TPixel* Target) {
  const __m128i alpha = _mm_set1_epi32(int(Alpha));
  size_t x = 0;
  auto four = [&](size_t X) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + 4 * X));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + X), _mm_or_si128(value, alpha));
  };
  // Four vectors per pass, then single ones: 23 pixels go as 16, 4 and 3 through the portable
  // loop.
  for (; x + 16 <= Count; x += 16) {
    four(x);
    four(x + 4);
    four(x + 8);
    four(x + 12);
  }
  for (; x + 4 <= Count; x += 4) four(x);
  QuadsPortable(Source + 4 * x, Count - x, Alpha, Target + x);
}

void ShuffledPortable(const uint8_t* Source, size_t Count, TByteOrder Order, TPixel Alpha,
                      TPixel* Target) {
  for (size_t x = 0; x < Count; ++x, Source += 4) {
    TPixel pixel = Alpha;
    // Order.Order[i] is the source byte for target byte i; 4 or more leaves that byte to Alpha.
    // Order 2, 1, 0, 0x80 turns the bytes 10 20 30 40 (hex) into 0x102030 OR Alpha.
    for (int i = 0; i < 4; ++i)
      if (Order.Order[i] < 4) pixel |= TPixel(Source[Order.Order[i]]) << (8 * i);
    Target[x] = pixel;
  }
}

__attribute__((target("ssse3"))) void ShuffledSsse3(const uint8_t* Source, size_t Count,
                                                    TByteOrder Order, TPixel Alpha,
                                                    TPixel* Target) {
  alignas(16) int8_t control[16];
  for (int pixel = 0; pixel < 4; ++pixel)
    for (int i = 0; i < 4; ++i) {
      const uint8_t from = Order.Order[i];
      // The order describes one pixel, so it is offset by 4 for each further one: source byte 2 of
      // pixel 2 is index 10. Positions of 4 or more become -128, which yields 0 as the portable
      // loop does.
      control[4 * pixel + i] = from < 4 ? int8_t(4 * pixel + from) : int8_t(-128);
    }
  const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(control));
  const __m128i alpha = _mm_set1_epi32(int(Alpha));
  size_t x = 0;
  for (; x + 4 <= Count; x += 4) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x),
                     _mm_or_si128(_mm_shuffle_epi8(value, shuffle), alpha));
  }
  ShuffledPortable(Source + 4 * x, Count - x, Order, Alpha, Target + x);
}

void IndicesPortable(const uint8_t* Source, size_t Count, const TPixel* Palette, TPixel* Target) {
  // No index is range-checked, so Palette must have 256 entries.
  for (size_t x = 0; x < Count; ++x) Target[x] = Palette[Source[x]];
}

// Four looked-up pixels in one register, their indices taken apart in a register.
inline __m128i FourIndices(uint32_t Indices, const TPixel* Palette) {
  // The lowest byte is the first index in memory. The unpacks join p0 with p1 and p2 with p3, then
  // both pairs, so p0 lands in the lowest lane and is stored first.
  const __m128i p0 = _mm_cvtsi32_si128(int(Palette[Indices & 0xFF]));
  const __m128i p1 = _mm_cvtsi32_si128(int(Palette[(Indices >> 8) & 0xFF]));
  const __m128i p2 = _mm_cvtsi32_si128(int(Palette[(Indices >> 16) & 0xFF]));
  const __m128i p3 = _mm_cvtsi32_si128(int(Palette[Indices >> 24]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3));
}

// Eight indices per 64-bit load and two 16-byte stores.
void IndicesSse2(const uint8_t* Source, size_t Count, const TPixel* Palette, TPixel* Target) {
  size_t x = 0;
  for (; x + 8 <= Count; x += 8) {
    uint64_t indices;
    std::memcpy(&indices, Source + x, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x),
                     FourIndices(uint32_t(indices), Palette));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Target + x + 4),
                     FourIndices(uint32_t(indices >> 32), Palette));
  }
  IndicesPortable(Source + x, Count - x, Palette, Target + x);
}

// As IndicesSse2, with eight pixels per 32-byte store.
__attribute__((target("avx2"))) void IndicesAvx2(const uint8_t* Source, size_t Count,
                                                 const TPixel* Palette, TPixel* Target) {
  size_t x = 0;
  for (; x + 8 <= Count; x += 8) {
    uint64_t indices;
    std::memcpy(&indices, Source + x, 8);
    const __m256i pixels = _mm256_set_m128i(FourIndices(uint32_t(indices >> 32), Palette),
                                            FourIndices(uint32_t(indices), Palette));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Target + x), pixels);
  }
  _mm256_zeroupper();  // before legacy SSE code, as in TriplesAvx2
  IndicesSse2(Source + x, Count - x, Palette, Target + x);
}

bool HasSsse3() {
  // The static local makes the query run once, even with several threads calling.
  // __builtin_cpu_init comes first because __builtin_cpu_supports reads what it fills in, and this
  // may run before the program's constructors have.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

bool HasBmi() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi") != 0;
  }();
  return has;
}

TTripleRow BestTriples() {
  // Widest first, since a processor with AVX2 also has SSSE3, which TriplesAvx2 relies on for its
  // remainder.
  if (HasAvx2()) return TriplesAvx2;
  if (HasSsse3()) return TriplesSsse3;
  return TriplesPortable;
}

// SSE2 is taken for granted here, so there is no portable fallback.
TIndexRow BestIndices() { return HasAvx2() ? IndicesAvx2 : IndicesSse2; }

TShuffledRow BestShuffled() { return HasSsse3() ? ShuffledSsse3 : ShuffledPortable; }

}  // namespace BmpRows
