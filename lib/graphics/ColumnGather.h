#pragma once
// The innermost loop of every opaque stretch: one destination row taken from one source row
// through a list of source columns, Dest[i] = Source[Columns[i]].
//
// Single-pixel stores are what limits a plain loop once the destination is not in the cache,
// so pixels are gathered four to a register and stored 16 bytes at a time, eight per step.
// Hardware gathers (AVX2) measured slower than these scalar loads, and 32-byte stores no
// faster, so the general loop is plain SSE2.
//
// A picture shrunk by less than about two (a 4000-pixel row onto a 1920-pixel window) takes
// eight destination pixels from at most sixteen source pixels in a row. There two 32-byte
// loads and two permutes place them, a third of the instructions of eight single loads: the
// first load starts at the group's first column and the second ends at its last, so neither
// reads a pixel outside the columns asked for.
//
// A large picture shrunk onto a window is read from memory a row at a time, each row starting
// a new stream that the hardware prefetcher only picks up after several misses. When the
// caller knows the next source row the stretch will sample, the loop asks for the same
// columns of that row meanwhile, one request per four pixels, so that row is mostly in the
// cache when its turn comes.
#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pixels/Pixel.h"
#include "pixels/SpanFill.h"

namespace Raster {

namespace ColumnGatherDetail {

inline __m128i Gather4(const TPixel* Source, const int32_t* Columns) {
  const __m128i p0 = _mm_cvtsi32_si128(int(Source[Columns[0]]));
  const __m128i p1 = _mm_cvtsi32_si128(int(Source[Columns[1]]));
  const __m128i p2 = _mm_cvtsi32_si128(int(Source[Columns[2]]));
  const __m128i p3 = _mm_cvtsi32_si128(int(Source[Columns[3]]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(p0, p1), _mm_unpacklo_epi32(p2, p3));
}

template <bool Prefetch>
inline void GatherColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count,
                          const TPixel* Next) {
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    if constexpr (Prefetch) {
      _mm_prefetch(reinterpret_cast<const char*>(Next + Columns[i]), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(Next + Columns[i + 4]), _MM_HINT_T0);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i + 4), Gather4(Source, Columns + i + 4));
  }
  if (i + 4 <= Count) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
    i += 4;
  }
  for (; i < Count; ++i) Dest[i] = Source[Columns[i]];
}

// The AVX2 loop: groups of eight whose columns span 8 to 16 pixels in order go through two
// loads and two permutes, any other group through the loop above.
template <bool Prefetch>
__attribute__((target("avx2"))) inline void GatherColumnsAvx2(TPixel* Dest, const TPixel* Source,
                                                               const int32_t* Columns,
                                                               size_t Count, const TPixel* Next) {
  const __m256i seven = _mm256_set1_epi32(7);
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const int32_t first = Columns[i];
    const int32_t last = Columns[i + 7];
    if constexpr (Prefetch) {
      _mm_prefetch(reinterpret_cast<const char*>(Next + first), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(Next + last), _MM_HINT_T0);
    }
    const uint32_t span = uint32_t(last - first);
    const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Columns + i));
    const __m256i fromFirst = _mm256_sub_epi32(columns, _mm256_set1_epi32(first));
    // With every column between the first and the last, and those 7 to 15 apart, the two
    // loads together hold the group's pixels and nothing past them.
    const __m256i outside =
        _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), fromFirst),
                        _mm256_cmpgt_epi32(columns, _mm256_set1_epi32(last)));
    if (span - 7 <= 8 && _mm256_testz_si256(outside, outside)) {
      const __m256i low = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + first)), fromFirst);
      const __m256i fromEnd = _mm256_sub_epi32(columns, _mm256_set1_epi32(last - 7));
      const __m256i high = _mm256_permutevar8x32_epi32(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + last - 7)), fromEnd);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest + i),
                          _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(fromFirst, seven)));
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i), Gather4(Source, Columns + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i + 4), Gather4(Source, Columns + i + 4));
    }
  }
  for (; i < Count; ++i) Dest[i] = Source[Columns[i]];
}

}  // namespace ColumnGatherDetail

// Every entry of Columns must be a valid index into Source; Next, when not null, is a row of
// the same picture (whose columns are then valid too) that is fetched ahead.
inline void GatherColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns, size_t Count,
                          const TPixel* Next) {
  using namespace ColumnGatherDetail;
  if (SpanFillDetail::HasAvx2()) {
    if (Next)
      GatherColumnsAvx2<true>(Dest, Source, Columns, Count, Next);
    else
      GatherColumnsAvx2<false>(Dest, Source, Columns, Count, nullptr);
  } else if (Next) {
    ColumnGatherDetail::GatherColumns<true>(Dest, Source, Columns, Count, Next);
  } else {
    ColumnGatherDetail::GatherColumns<false>(Dest, Source, Columns, Count, nullptr);
  }
}

// An enlarged picture's row, Dest[i] = Source[Columns[i]] for i < Count, where Columns step
// by 0 or 1: any eight destination pixels come from eight source pixels in a row at most, so
// one load and one permute place them. Source must have room for seven pixels past the last
// column. The scalar loop is the twin the vector one is checked against.
inline void ExpandColumnsScalar(TPixel* Dest, const TPixel* Source, const int32_t* Columns,
                                size_t Count) {
  for (size_t i = 0; i < Count; ++i) Dest[i] = Source[Columns[i]];
}

__attribute__((target("avx2"))) inline void ExpandColumnsAvx2(TPixel* Dest, const TPixel* Source,
                                                               const int32_t* Columns,
                                                               size_t Count) {
  size_t i = 0;
  for (; i + 8 <= Count; i += 8) {
    const int32_t base = Columns[i];
    const __m256i columns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Columns + i));
    const __m256i index = _mm256_sub_epi32(columns, _mm256_set1_epi32(base));
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest + i),
                        _mm256_permutevar8x32_epi32(pixels, index));
  }
  ExpandColumnsScalar(Dest + i, Source, Columns + i, Count - i);
}

inline void ExpandColumns(TPixel* Dest, const TPixel* Source, const int32_t* Columns,
                          size_t Count) {
  if (SpanFillDetail::HasAvx2())
    ExpandColumnsAvx2(Dest, Source, Columns, Count);
  else
    ExpandColumnsScalar(Dest, Source, Columns, Count);
}

// An enlarged row planned once for a stretch whose every row goes through the same columns:
// enlarged two times or more, eight source pixels make two groups of eight destination pixels
// or more, so one load serves several groups and each group is a permute of it. Loads are
// what limits ExpandColumnsAvx2; this takes a third of them at three times. The plan is of
// whole groups of the column list (whose length must then be a multiple of eight).
struct TExpandPlan {
  struct TLoad {
    int32_t Base;        // the first of the eight source pixels loaded
    uint32_t EndGroup;   // the groups from the previous load's end to this take them
  };
  std::vector<TLoad> Loads;
  std::vector<uint32_t> LoadOf;  // per group, its load
  std::vector<int32_t> Index;    // per column, its source pixel less its load's base
  bool Usable = false;           // a load serves two groups or more on average
};

inline TExpandPlan PlanExpand(const int32_t* Columns, size_t Count) {
  TExpandPlan plan;
  if (Count == 0 || Count % 8) return plan;
  const size_t groups = Count / 8;
  plan.LoadOf.resize(groups);
  plan.Index.resize(Count);
  for (size_t g = 0; g < groups; ++g) {
    const int32_t first = Columns[8 * g], last = Columns[8 * g + 7];
    if (last < first || last - first > 7) return TExpandPlan{};
    if (plan.Loads.empty() || first < plan.Loads.back().Base ||
        last > plan.Loads.back().Base + 7)
      plan.Loads.push_back(TExpandPlan::TLoad{first, 0});
    plan.Loads.back().EndGroup = uint32_t(g + 1);
    plan.LoadOf[g] = uint32_t(plan.Loads.size() - 1);
    for (size_t k = 0; k < 8; ++k) {
      const int32_t index = Columns[8 * g + k] - plan.Loads.back().Base;
      if (index < 0 || index > 7) return TExpandPlan{};
      plan.Index[8 * g + k] = index;
    }
  }
  plan.Usable = plan.Loads.size() * 2 <= groups;
  return plan;
}

// ExpandColumns of the columns [From, From + Count) of a usable plan's list (Columns), the
// groups wholly inside through the plan. Source has room for seven pixels past each load's
// base, as for ExpandColumnsAvx2.
__attribute__((target("avx2"))) inline void ExpandPlanned(TPixel* Dest, const TPixel* Source,
                                                           const TExpandPlan& Plan,
                                                           const int32_t* Columns, size_t From,
                                                           size_t Count) {
  const size_t end = From + Count;
  size_t i = std::min(end, (From + 7) / 8 * 8);
  ExpandColumnsScalar(Dest, Source, Columns + From, i - From);
  const size_t groupEnd = end / 8;
  if (i / 8 < groupEnd) {
    size_t g = i / 8;
    const int32_t* index = Plan.Index.data() + 8 * g;
    TPixel* to = Dest + (i - From);
    for (size_t l = Plan.LoadOf[g]; g < groupEnd; ++l) {
      const TExpandPlan::TLoad& load = Plan.Loads[l];
      const __m256i pixels =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + load.Base));
      for (const size_t stop = std::min<size_t>(load.EndGroup, groupEnd); g < stop; ++g) {
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(to),
            _mm256_permutevar8x32_epi32(
                pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index))));
        to += 8;
        index += 8;
      }
    }
    i = groupEnd * 8;
  }
  ExpandColumnsScalar(Dest + (i - From), Source, Columns + i, end - i);
}

// A whole-number enlargement (pixel doubling, tripling, up to eight times) shows source pixel
// (i + Phase) / Factor at destination column i. Eight source pixels then make Factor groups of
// eight destination pixels, each the same permute of one load, so the index vectors are fixed
// and held in registers: no index is read from memory, less than half the work of the planned
// loop.
struct TWholeEnlargement {
  int32_t Factor = 0;  // 0: the columns are not a whole-number enlargement
  int32_t Phase = 0;
  size_t Length = 0;  // the columns of the list that follow the rule; those past are padding
};

inline TWholeEnlargement FindWholeEnlargement(const int32_t* Columns, size_t Count) {
  // Column 0 is shown Factor - Phase times and every later column but the last Factor times.
  size_t zeros = 0;
  while (zeros < Count && Columns[zeros] == 0) ++zeros;
  size_t ones = 0;
  while (zeros + ones < Count && Columns[zeros + ones] == 1) ++ones;
  if (zeros == 0 || zeros + ones == Count || ones < 2 || ones > 8 || zeros > ones) return {};
  const TWholeEnlargement whole{int32_t(ones), int32_t(ones - zeros), Count};
  for (size_t i = 0; i < Count; ++i)
    if (Columns[i] != (int32_t(i) + whole.Phase) / whole.Factor) return {};
  return whole;
}

namespace ColumnGatherDetail {

template <int Factor>
__attribute__((target("avx2"))) inline void ExpandWholeBlocks(TPixel* Dest, const TPixel* Source,
                                                               size_t Blocks) {
  // Group g's pixel k is source pixel (8g + k) / Factor of the block.
  struct TIndices {
    int32_t Of[8 * Factor];
  };
  static constexpr TIndices table = [] {
    TIndices t{};
    for (int i = 0; i < 8 * Factor; ++i) t.Of[i] = i / Factor;
    return t;
  }();
  __m256i indices[Factor];
  for (int g = 0; g < Factor; ++g)
    indices[g] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table.Of + 8 * g));
  for (size_t b = 0; b < Blocks; ++b) {
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + 8 * b));
    TPixel* to = Dest + size_t(8 * Factor) * b;
    for (int g = 0; g < Factor; ++g)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 8 * g),
                          _mm256_permutevar8x32_epi32(pixels, indices[g]));
  }
}

}  // namespace ColumnGatherDetail

// ExpandColumns of the columns [From, From + Count) of a whole-number enlargement's list
// (Columns): the whole blocks of eight source pixels within its first Length columns through
// fixed permutes, the rest through ExpandColumnsAvx2. Source has room for seven pixels past
// the last column.
__attribute__((target("avx2"))) inline void ExpandWhole(TPixel* Dest, const TPixel* Source,
                                                         const TWholeEnlargement& Whole,
                                                         const int32_t* Columns, size_t From,
                                                         size_t Count) {
  using namespace ColumnGatherDetail;
  const size_t block = size_t(8 * Whole.Factor), phase = size_t(Whole.Phase);
  const size_t end = From + Count;
  // Destination column i starts a block when i + Phase is a multiple of the block's length.
  const size_t first = std::min(end, (From + phase + block - 1) / block * block - phase);
  const size_t blocks = (std::max(first, std::min(end, Whole.Length)) - first) / block;
  ExpandColumnsAvx2(Dest, Source, Columns + From, first - From);
  TPixel* to = Dest + (first - From);
  const TPixel* from = Source + (first + phase) / size_t(Whole.Factor);
  switch (Whole.Factor) {
    case 2: ExpandWholeBlocks<2>(to, from, blocks); break;
    case 3: ExpandWholeBlocks<3>(to, from, blocks); break;
    case 4: ExpandWholeBlocks<4>(to, from, blocks); break;
    case 5: ExpandWholeBlocks<5>(to, from, blocks); break;
    case 6: ExpandWholeBlocks<6>(to, from, blocks); break;
    case 7: ExpandWholeBlocks<7>(to, from, blocks); break;
    case 8: ExpandWholeBlocks<8>(to, from, blocks); break;
  }
  const size_t rest = first + blocks * block;
  ExpandColumnsAvx2(Dest + (rest - From), Source, Columns + rest, end - rest);
}

// A row of 24-bit pixels as a file stores them (blue, green, red), sampled through Columns
// straight into opaque pixels, without decoding the columns no one shows. Each pixel is one
// four-byte load when the row has a byte to spare after its last sampled pixel (Available:
// the bytes from Row to the end of the buffer; only a file's last row may lack it), and three
// one-byte loads when it does not.
inline void GatherTriples(TPixel* Dest, const uint8_t* Row, size_t Available,
                          const int32_t* Columns, size_t Count) {
  if (Count == 0) return;
  const size_t widest = size_t(std::max(Columns[0], Columns[Count - 1])) * 3;
  if (widest + 4 > Available) {
    for (size_t i = 0; i < Count; ++i) {
      const uint8_t* triple = Row + size_t(Columns[i]) * 3;
      Dest[i] = 0xFF000000u | uint32_t(triple[2]) << 16 | uint32_t(triple[1]) << 8 | triple[0];
    }
    return;
  }
  auto one = [&](size_t I) __attribute__((always_inline)) {
    uint32_t value;
    std::memcpy(&value, Row + size_t(Columns[I]) * 3, 4);
    Dest[I] = value | 0xFF000000u;
  };
  size_t i = 0;
  for (; i + 4 <= Count; i += 4) one(i), one(i + 1), one(i + 2), one(i + 3);
  for (; i < Count; ++i) one(i);
}

// A shrinking stretch samples a 24-bit row a few pixels apart, so two neighbouring samples
// lie within one 16-byte load, and one byte shuffle spreads both into pixels: half the loads
// and stores of taking them one by one. The plan is made once for a stretch's columns: per
// pair of destination pixels the load's offset in the row and the shuffle's eight bytes.
struct TTriplePairs {
  std::vector<uint32_t> Offsets;
  std::vector<uint64_t> Shuffles;
  size_t Reach = 0;     // the bytes from the row's start the loads read
  bool Usable = false;  // every pair lies within one load
};

inline TTriplePairs PairTriples(const int32_t* Columns, size_t Count) {
  TTriplePairs pairs;
  const size_t pairCount = Count / 2;
  pairs.Offsets.resize(pairCount);
  pairs.Shuffles.resize(pairCount);
  for (size_t p = 0; p < pairCount; ++p) {
    const size_t a = size_t(Columns[2 * p]) * 3, b = size_t(Columns[2 * p + 1]) * 3;
    const size_t offset = std::min(a, b);
    if (std::max(a, b) - offset + 3 > 16) return TTriplePairs{};
    uint64_t shuffle = 0;
    for (size_t k = 0; k < 3; ++k) {
      shuffle |= uint64_t(a - offset + k) << (8 * k);
      shuffle |= uint64_t(b - offset + k) << (8 * (4 + k));
    }
    shuffle |= uint64_t(0x80) << 24 | uint64_t(0x80) << 56;  // the alpha bytes, set after
    pairs.Offsets[p] = uint32_t(offset);
    pairs.Shuffles[p] = shuffle;
    pairs.Reach = std::max(pairs.Reach, offset + 16);
  }
  pairs.Usable = pairCount > 0;
  return pairs;
}

// GatherTriples through a usable plan for the same columns; the loads must lie within the
// buffer (Pairs.Reach bytes from Row).
__attribute__((target("avx2"))) inline void GatherTriplePairs(TPixel* Dest, const uint8_t* Row,
                                                               const TTriplePairs& Pairs,
                                                               const int32_t* Columns,
                                                               size_t Count) {
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  const uint32_t* offsets = Pairs.Offsets.data();
  const uint64_t* shuffles = Pairs.Shuffles.data();
  const size_t pairCount = Pairs.Offsets.size();
  size_t p = 0;
  for (; p + 2 <= pairCount; p += 2) {
    const __m128i first = _mm_shuffle_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + offsets[p])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(shuffles + p)));
    const __m128i second = _mm_shuffle_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row + offsets[p + 1])),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(shuffles + p + 1)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + 2 * p),
                     _mm_or_si128(_mm_unpacklo_epi64(first, second), opaque));
  }
  for (size_t i = 2 * p; i < Count; ++i) {
    const uint8_t* triple = Row + size_t(Columns[i]) * 3;
    Dest[i] = 0xFF000000u | uint32_t(triple[2]) << 16 | uint32_t(triple[1]) << 8 | triple[0];
  }
}

}  // namespace Raster
