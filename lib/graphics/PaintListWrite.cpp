// Writing a paint list: every row composed once from the figures that cross it (see
// PaintList.h).
//
// Rows of nested figures that all fill in one brush colour, a drawing window's rings of
// ellipses or rectangles, are one fill of the brush and the pens put over it
// (WriteSolidNested); only where a few figures at the top change is the nested plan below,
// which takes up what the row above left, cheaper.
//
// Most rows are nested: every span a figure writes meets the columns the figures above it
// cover. Those are written in one pass from the topmost figure down, straight into the row,
// each figure writing what lies outside the covered interval (PlanNested); once a figure is
// reached that is as it was on the row above, under the same covered columns, the rest of
// the row is what it was there and is copied.
//
// Other rows are planned in two passes (PlanRange). The first goes from the topmost down and
// notes, for each figure, the columns the figures above it cover; it keeps one interval of
// them, grown by every span that meets it (or replaced by a longer one that does not), so
// anything but nesting costs at most some pixels written twice while the row is in the
// cache. It stops at a figure below which the whole row is covered. The second goes back up,
// in drawing order, and lays down each figure's parts less the columns covered above it, as
// runs. Drawing order makes the result right whatever the interval leaves out: a pixel the
// interval missed is written by a lower figure first and by the higher one after. The runs
// of the lower figures are kept from row to row while only upper ones change (Plan).
#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

#include "graphics/ColumnGather.h"
#include "graphics/PaintList.h"
#include "pixels/SpanFill.h"

namespace Raster {

namespace {

// How many rows ahead PlanNested asks for an ellipse's parts.
constexpr int32_t Prefetch = 8;

// Rows where no more than this many of the topmost figures change are left to the nested
// plan when it can take up the row above.
constexpr size_t FewChanging = 4;

// Grows the covered columns [Left, Right) by a span [L, R) a figure writes.
inline void Cover(int32_t& Left, int32_t& Right, int32_t L, int32_t R) {
  if (L >= R) return;
  if (Left < Right && L <= Right && R >= Left) {
    Left = std::min(Left, L);
    Right = std::max(Right, R);
  } else if (R - L > Right - Left) {
    Left = L;
    Right = R;
  }
}

// Pixels copied from the row above. Most such copies are about a whole row of a window, where
// the library's copy spends a fair part of its time choosing how to copy; this one takes
// 32-byte loads and stores, the last ending at the end. The rows do not overlap.
__attribute__((target("avx2"))) inline void CopyEight(TPixel* Dest, const TPixel* Source) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(Dest),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source)));
}

__attribute__((target("avx2"))) void CopyAboveAvx2(TPixel* Dest, const TPixel* Source,
                                                   size_t Count) {
  size_t i = 0;
  for (; i + 32 <= Count; i += 32) {
    CopyEight(Dest + i, Source + i);
    CopyEight(Dest + i + 8, Source + i + 8);
    CopyEight(Dest + i + 16, Source + i + 16);
    CopyEight(Dest + i + 24, Source + i + 24);
  }
  for (; i + 8 <= Count; i += 8) CopyEight(Dest + i, Source + i);
  if (i < Count) CopyEight(Dest + Count - 8, Source + Count - 8);
}

inline void CopyAbove(TPixel* Dest, const TPixel* Source, size_t Count) {
  if (Count >= 8 && SpanFillDetail::HasAvx2())
    CopyAboveAvx2(Dest, Source, Count);
  else
    std::memcpy(Dest, Source, Count * sizeof(TPixel));
}

// Most runs of a plan are a pen's pixel or two and the brush between two outlines.
inline __attribute__((always_inline)) void FillRun(TPixel* At, size_t Count, TPixel Color) {
  if (Count <= 8) {
    if (Count >= 4) {
      const __m128i value = _mm_set1_epi32(int(Color));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(At), value);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(At + Count - 4), value);
    } else {
      At[0] = Color;
      At[Count - 1] = Color;
      At[Count / 2] = Color;
    }
    return;
  }
  if (Count <= 16) {
    // The brush between two outlines where they slope gently: four overlapping stores.
    const __m128i value = _mm_set1_epi32(int(Color));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(At), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(At + 4), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(At + Count - 8), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(At + Count - 4), value);
    return;
  }
  FillSpan(At, Count, Color);
}
}  // namespace

inline __attribute__((always_inline)) const TPaintList::TParts& TPaintList::PartsAt(
    const TItem& Item, int32_t Y) const {
  switch (Item.Kind) {
    case TKind::Box:
      return Y >= Item.InnerTop && Y < Item.InnerBottom ? Item.Sides : Item.Ring;
    case TKind::Table:
      return FTable[Item.Index + size_t(std::min<int64_t>(Y, Item.Mirror - Y) - Item.First)];
    case TKind::Picture:
      break;
  }
  return Item.Sides;
}

// Columns [From, From + Count) of an enlarged picture's sampled row.
void TPaintList::ExpandPictureColumns(TPixel* Dest, const TPicture& Picture, const TPixel* Sampled,
                                      size_t From, size_t Count) {
  if (Picture.Whole.Factor)
    ExpandWhole(Dest, Sampled, Picture.Whole, Picture.Columns.data(), From, Count);
  else if (Picture.Plan.Usable)
    ExpandPlanned(Dest, Sampled, Picture.Plan, Picture.Columns.data(), From, Count);
  else
    ExpandColumns(Dest, Sampled, Picture.Columns.data() + From, Count);
}

const TPixel* TPaintList::PictureRow(const TItem& Item, int32_t Y) {
  TPicture& picture = FPictures[Item.Index];
  const int32_t row = picture.Rows[size_t(Y - Item.Top)];
  const TPixel* sampled = picture.Pixels.get() + size_t(row) * picture.Stride;
  if (picture.Columns.empty()) return sampled;
  if (picture.ExpandedRow != row) {
    ExpandPictureColumns(picture.Expanded.data(), picture, sampled, 0, picture.Columns.size());
    picture.ExpandedRow = row;
  }
  return picture.Expanded.data();
}

// Columns [Left, Right) of the picture's row Y, written from Dest on: an enlarged row is laid
// out there from the sampled pixels, not in a scratch row first.
void TPaintList::PictureInto(TPixel* Dest, const TItem& Item, int32_t Y, int32_t Left,
                             int32_t Right) {
  const TPicture& picture = FPictures[Item.Index];
  const int32_t row = picture.Rows[size_t(Y - Item.Top)];
  const TPixel* sampled = picture.Pixels.get() + size_t(row) * picture.Stride;
  const size_t from = size_t(Left - Item.Sides.P1), count = size_t(Right - Left);
  if (picture.Columns.empty())
    std::memcpy(Dest, sampled + from, count * sizeof(TPixel));
  else
    ExpandPictureColumns(Dest, picture, sampled, from, count);
}

// The row of nested figures: every span a figure writes meets the columns the figures above
// it cover, so those make one interval exactly and each figure, topmost first, writes what
// lies outside it straight into the row. Figures below one that is as it was in the last
// nested plan, beneath the same covered columns, write what they wrote then: that is copied
// from the row above (Above, null when it may not be). False, with the row partly written,
// when a span does not meet the covered columns.
bool TPaintList::PlanNested(TPixel* Row, const TPixel* Above, int32_t Y, uint32_t Lowest) {
  const size_t count = FActive.size();
  if (FRowItems.size() < count) FRowItems.resize(count);
  const int32_t areaLeft = int32_t(FArea.Left), areaRight = int32_t(FArea.Right);
  const bool reuse = Above && FNested;
  int32_t left = 0, right = 0;
  auto put = [&](int32_t L, int32_t R, TPixel Color) __attribute__((always_inline)) {
    if (L >= R) return;
    if (left < right && L < right && R > left) {
      if (L < left) FillRun(Row + L, size_t(left - L), Color);
      if (right < R) FillRun(Row + right, size_t(R - right), Color);
    } else {
      FillRun(Row + L, size_t(R - L), Color);
    }
  };
  auto meets = [&](int32_t L, int32_t R) { return L >= R || left >= right || (L <= right && R >= left); };
  size_t keptFrom = 0;
  for (size_t k = count; k-- > 0;) {
    const uint32_t index = FActive[k];
    TRowItem& record = FRowItems[k];
    if (reuse && k >= FKeptFrom && index < Lowest && record.CoveredLeft == left &&
        record.CoveredRight == right) {
      auto copy = [&](int32_t L, int32_t R) {
        if (L < R) CopyAbove(Row + L, Above + L, size_t(R - L));
      };
      if (left < right) {
        copy(FCoveredLeft, left);
        copy(right, FCoveredRight);
      } else {
        copy(FCoveredLeft, FCoveredRight);
      }
      return true;  // the covered columns and what is kept below stay those of the last plan
    }
    const TItem& item = FItems[index];
    const TParts parts = PartsAt(item, Y);
    // The rows of ellipses are apart in memory, beyond what the processor fetches ahead.
    if (item.Kind == TKind::Table && Y + Prefetch < item.Bottom)
      __builtin_prefetch(&PartsAt(item, Y + Prefetch));
    record = TRowItem{parts, left, right};
    int32_t spanLeft, spanRight;
    if (item.Middle) {
      spanLeft = item.Pen ? parts.P0 : parts.P1;
      spanRight = item.Pen ? parts.P3 : parts.P2;
      if (!meets(spanLeft, spanRight)) return false;
    } else {
      if (!meets(parts.P0, parts.P1) || !meets(parts.P2, parts.P3)) return false;
      // A hollow figure's two sides must make one span with what is covered.
      const bool gap = parts.P1 < parts.P2 && parts.P0 < parts.P1 && parts.P2 < parts.P3;
      if (gap && !(left <= parts.P1 && right >= parts.P2)) return false;
      spanLeft = parts.P0 < parts.P1 ? parts.P0 : parts.P2;
      spanRight = parts.P2 < parts.P3 ? parts.P3 : parts.P1;
    }
    if (item.Pen) {
      put(parts.P0, parts.P1, item.PenColor);
      put(parts.P2, parts.P3, item.PenColor);
    }
    if (item.Middle && parts.P1 < parts.P2) {
      if (item.Kind == TKind::Picture) {
        const TPixel* from = PictureRow(item, Y) - parts.P1;
        auto copy = [&](int32_t L, int32_t R) {
          if (L < R) std::memcpy(Row + L, from + L, size_t(R - L) * sizeof(TPixel));
        };
        if (left < right && parts.P1 < right && parts.P2 > left) {
          copy(parts.P1, std::min(parts.P2, left));
          copy(std::max(parts.P1, right), parts.P2);
        } else {
          copy(parts.P1, parts.P2);
        }
      } else {
        put(parts.P1, parts.P2, item.BrushColor);
      }
    }
    if (spanLeft < spanRight) {
      if (left < right) {
        left = std::min(left, spanLeft);
        right = std::max(right, spanRight);
      } else {
        left = spanLeft;
        right = spanRight;
      }
    }
    if (left <= areaLeft && right >= areaRight) {
      keptFrom = k;  // the figures below are hidden; what they saw is not noted
      break;
    }
  }
  FKeptFrom = keptFrom;
  FCoveredLeft = left;
  FCoveredRight = right;
  FCopyable = true;
  FNested = true;
  FRunCount = 0;
  return true;
}

// The row of nested solid figures in one brush colour: each figure's span holds the spans of
// those above it, and no picture is among them. The topmost figure holding a pixel gives it
// its pen colour where the pixel is in that figure's pen, the brush colour elsewhere, so the
// row is the brush over the lowest visible span, then each figure's pen less the span of the
// figure just above it (NestedPens.h). False, with nothing written, when the row is not such
// a row, or a pen reaches across the span above it.
namespace {
template <typename TSolid>
inline const auto& BoxPartsAt(const TSolid& Item, int32_t Y) {
  return Y >= Item.InnerTop && Y < Item.InnerBottom ? Item.Sides : Item.Ring;
}

}  // namespace

void TPaintList::GatherSolidTables() {
  FSolidTablesStale = false;
  // Nested figures start and end at the top of the list, so the figures at its bottom are
  // mostly those gathered last time, all solid in the brush they share: they are kept.
  size_t kept = 0;
  if (FAllTables) {
    const size_t limit = std::min(FSolidTables.size(), FActive.size());
    while (kept < limit && FSolidTables[kept].Item == FActive[kept]) ++kept;
  }
  FSolidTables.resize(kept);
  FAllTables = false;
  if (FActive.empty()) return;
  const TPixel brush = FSolidItems[FActive.back()].BrushColor;
  if (kept > 0 && FSolidItems[FActive.front()].BrushColor != brush) {
    FSolidTables.clear();
    return;
  }
  for (size_t k = kept; k < FActive.size(); ++k) {
    const uint32_t i = FActive[k];
    const TSolidItem& item = FSolidItems[i];
    if (!item.Solid || item.BrushColor != brush) {
      FSolidTables.clear();
      return;
    }
    FSolidTables.push_back(TSolidTable{item.Rows, item.Mirror, item.PenColor, item.Pen, item.Table, i});
  }
  FAllTables = true;
  const size_t count = FSolidTables.size(), padded = NestedPadding(count);
  if (FSolidParts.size() < padded) {
    FSolidHasPen.resize(padded);
    FSolidPenColors.resize(padded);
    FSolidParts.resize(padded);
  }
  if (FSolidPens.size() < padded) FSolidPens.resize(padded);
  for (size_t k = kept; k < count; ++k) {
    FSolidHasPen[k] = FSolidTables[k].Pen ? -1 : 0;
    FSolidPenColors[k] = FSolidTables[k].PenColor;
  }
  std::fill(FSolidParts.begin() + ptrdiff_t(count), FSolidParts.begin() + ptrdiff_t(padded),
            NestedSentinel);
}

// WriteSolidNested where every figure crossing the row is solid in the same brush: each
// figure's parts of the row are read into one array (straight from an ellipse's table) and
// the pens are cut from them eight figures at a time.
bool TPaintList::WriteSolidTables(TPixel* Row, int32_t Y) {
  const size_t count = FSolidTables.size();
  const TParts* const table = FTable.get();
  const TSolidTable* const tables = FSolidTables.data();
  TParts* const parts = FSolidParts.data();
  for (size_t k = 0; k < count; ++k) {
    const TSolidTable& item = tables[k];
    parts[k] = item.Table ? table[item.Rows + std::min<int64_t>(Y, item.Mirror - Y)]
                          : BoxPartsAt(FSolidItems[item.Item], Y);
  }
  const size_t first = NestPens(parts, FSolidHasPen.data(), FSolidPenColors.data(), count,
                                int32_t(FArea.Left), int32_t(FArea.Right), FSolidPens.data());
  if (first == NotNested || first == count) return false;
  return FinishSolidNested(Row, first, count, FSolidPens[first].Left, FSolidPens[first].Right,
                           FSolidItems[FActive.back()].BrushColor);
}

bool TPaintList::WriteSolidNested(TPixel* Row, int32_t Y) {
  const size_t count = FActive.size();
  if (count == 0) return false;
  if (FSolidTablesStale) GatherSolidTables();
  if (FAllTables) return WriteSolidTables(Row, Y);
  if (FSolidPens.size() < count) FSolidPens.resize(count);
  TNestedPen* const pens = FSolidPens.data();
  const int32_t areaLeft = int32_t(FArea.Left), areaRight = int32_t(FArea.Right);
  const TParts* const table = FTable.get();
  const TPixel brush = FSolidItems[FActive[count - 1]].BrushColor;
  int32_t left = INT32_MAX, right = INT32_MIN;  // the span of the last figure that writes
  size_t first = count;  // pens[first, count): the figures that write, outermost first
  for (size_t k = count; k-- > 0;) {
    const TSolidItem& item = FSolidItems[FActive[k]];
    if (!item.Solid || item.BrushColor != brush) return false;
    const TParts parts = item.Table ? table[item.Rows + std::min<int64_t>(Y, item.Mirror - Y)]
                                    : BoxPartsAt(item, Y);
    if (!AddNestedPen(pens, first, count, parts, item.Pen, item.PenColor, left, right))
      return false;
    if (left <= areaLeft && right >= areaRight) break;  // the figures below are hidden
  }
  return FinishSolidNested(Row, first, count, left, right, brush);
}

// The brush and then the pens of FSolidPens[First, Count), the figures that write, whose
// outermost span is [Left, Right).
bool TPaintList::FinishSolidNested(TPixel* Row, size_t First, size_t Count, int32_t Left,
                                   int32_t Right, TPixel Brush) {
  if (First == Count) return false;
  const int32_t left = Left, right = Right;
  FillRun(Row + left, size_t(right - left), Brush);
  WriteNestedPens(Row, FSolidPens.data() + First, Count - First, Brush);
  FCoveredLeft = left;
  FCoveredRight = right;
  FCopyable = true;
  FNested = true;  // planned again, not replayed, where a picture hidden below moves on
  FKeptFrom = SIZE_MAX;  // with no records for the next nested plan to take up
  FRunCount = 0;
  return true;
}

// The runs of the figures at positions [From, To) of the row, planned as if no figure lay
// above them, go after the runs planned so far. What they write is returned as an interval
// with Exact set when they write all of it and nothing else.
TPaintList::TCovered TPaintList::PlanRange(int32_t Y, size_t From, size_t To) {
  if (FRowItems.size() < To) FRowItems.resize(To);
  const int32_t areaLeft = int32_t(FArea.Left), areaRight = int32_t(FArea.Right);
  int32_t left = 0, right = 0;               // covered by the figures seen so far
  int32_t low = INT32_MAX, high = INT32_MIN;  // the ends of what they write
  size_t lowest = From;
  bool hidden = false;
  for (size_t k = To; k-- > From;) {
    const TItem& item = FItems[FActive[k]];
    const TParts& parts = PartsAt(item, Y);
    FRowItems[k] = TRowItem{parts, left, right};
    auto writes = [&](int32_t L, int32_t R) {
      if (L >= R) return;
      Cover(left, right, L, R);
      low = std::min(low, L);
      high = std::max(high, R);
    };
    if (item.Middle) {
      writes(item.Pen ? parts.P0 : parts.P1, item.Pen ? parts.P3 : parts.P2);
    } else {
      writes(parts.P0, parts.P1);
      writes(parts.P2, parts.P3);
    }
    if (left <= areaLeft && right >= areaRight) {
      lowest = k;
      hidden = true;
      break;
    }
  }
  const TCovered covered{left, right, hidden || low >= high || (low >= left && high <= right)};

  // At most two pieces of each of three parts per figure.
  const size_t first = FRunCount;
  if (FRuns.size() < first + 6 * (To - lowest)) FRuns.resize(first + 6 * (To - lowest));
  TRun* const runs = FRuns.data();
  size_t runCount = first;
  auto push = [&](int32_t L, int32_t R, TPixel Color, int32_t Item)
                  __attribute__((always_inline)) {
    if (Item < 0 && runCount > first) {
      TRun& last = runs[runCount - 1];
      if (last.Item < 0 && last.Right == L && last.Color == Color) {
        last.Right = R;
        return;
      }
    }
    runs[runCount++] = TRun{L, R, Color, Item};
  };
  // A part less the columns the figures above cover.
  auto piece = [&](const TRowItem& Row, int32_t L, int32_t R, TPixel Color, int32_t Item)
                   __attribute__((always_inline)) {
    if (L >= R) return;
    if (Row.CoveredLeft < Row.CoveredRight && L < Row.CoveredRight && R > Row.CoveredLeft) {
      if (L < Row.CoveredLeft) push(L, Row.CoveredLeft, Color, Item);
      if (Row.CoveredRight < R) push(Row.CoveredRight, R, Color, Item);
    } else {
      push(L, R, Color, Item);
    }
  };
  for (size_t k = lowest; k < To; ++k) {
    const uint32_t index = FActive[k];
    const TItem& item = FItems[index];
    const TRowItem& row = FRowItems[k];
    if (item.Pen) piece(row, row.Parts.P0, row.Parts.P1, item.PenColor, -1);
    if (item.Middle)
      piece(row, row.Parts.P1, row.Parts.P2, item.BrushColor,
            item.Kind == TKind::Picture ? int32_t(index) : -1);
    if (item.Pen) piece(row, row.Parts.P2, row.Parts.P3, item.PenColor, -1);
  }
  FRunCount = runCount;
  return covered;
}

// The row in runs, for rows the nested plan does not fit. The figures below FBaseLimit are
// planned among themselves and their runs kept while none of them changes; the figures above
// are planned anew on each row and drawn after them. A row whose changes keep to its upper
// figures (frames drawn one inside the other over a picture) then costs those figures only.
void TPaintList::Plan(int32_t Y, uint32_t Lowest) {
  FNested = false;
  const size_t count = FActive.size();
  size_t split = size_t(std::lower_bound(FActive.begin(), FActive.end(), FBaseLimit) -
                        FActive.begin());
  if (!FBaseValid || count - split > MaxUpper) {
    const uint32_t changing = Lowest == NoChange ? FActive.empty() ? 0 : FActive.back() : Lowest;
    FBaseLimit = changing > UpperMargin ? changing - UpperMargin : 0;
    split = size_t(std::lower_bound(FActive.begin(), FActive.end(), FBaseLimit) - FActive.begin());
    FRunCount = 0;
    FBase = PlanRange(Y, 0, split);
    FBaseRunCount = FRunCount;
    FBaseExtent = Measure(0, FRunCount, TExtent{});
    FBaseValid = true;
  }
  FRunCount = FBaseRunCount;
  const TCovered upper = PlanRange(Y, split, count);
  const TCovered& base = FBase;
  const bool baseEmpty = base.Left >= base.Right, upperEmpty = upper.Left >= upper.Right;
  FCopyable = base.Exact && upper.Exact &&
              (baseEmpty || upperEmpty || (upper.Left <= base.Right && upper.Right >= base.Left));
  FCoveredLeft = baseEmpty ? upper.Left : upperEmpty ? base.Left : std::min(base.Left, upper.Left);
  FCoveredRight =
      baseEmpty ? upper.Right : upperEmpty ? base.Right : std::max(base.Right, upper.Right);

  // What the plan writes, for Run to copy from the row above when only that is the same;
  // that of the lower figures is kept with their runs.
  const TExtent extent = Measure(FBaseRunCount, FRunCount, FBaseExtent);
  const TItem* under = extent.Under < 0 ? nullptr : &FItems[size_t(extent.Under)];
  FPlanExact = under && extent.Left >= under->Sides.P1 && extent.Right <= under->Sides.P2;
  FPlanLeft = extent.Left;
  FPlanRight = extent.Right;
}

// The columns runs [From, To) of the plan write, joined to Extent, and the widest picture
// among them.
TPaintList::TExtent TPaintList::Measure(size_t From, size_t To, TExtent Extent) const {
  for (size_t i = From; i < To; ++i) {
    const TRun& run = FRuns[i];
    Extent.Left = std::min(Extent.Left, run.Left);
    Extent.Right = std::max(Extent.Right, run.Right);
    if (run.Item < 0) continue;
    const TParts& sides = FItems[size_t(run.Item)].Sides;
    if (Extent.Under < 0) {
      Extent.Under = run.Item;
      continue;
    }
    const TParts& widest = FItems[size_t(Extent.Under)].Sides;
    if (sides.P2 - sides.P1 > widest.P2 - widest.P1) Extent.Under = run.Item;
  }
  return Extent;
}

// A row over a picture whose plan writes exactly the middle of that picture (its pieces, and
// what the figures above it write over the columns they cover, nothing beyond) is the same as
// the row above when the plan and the picture's source row are (Above, null when they may not
// be): it is copied from there, rather than laid out again and cut into pieces by the pens.
void TPaintList::Run(TPixel* Row, int32_t Y, const TPixel* Above) {
  if (Above && FRunsExact) {
    std::memcpy(Row + FRunsLeft, Above + FRunsLeft,
                size_t(FRunsRight - FRunsLeft) * sizeof(TPixel));
    return;
  }
  const TRun* const runs = FRuns.data();
  const size_t runCount = FRunCount;
  for (size_t i = 0; i < runCount; ++i) {
    const TRun& run = runs[i];
    const size_t count = size_t(run.Right - run.Left);
    if (run.Item >= 0) {
      PictureInto(Row + run.Left, FItems[size_t(run.Item)], Y, run.Left, run.Right);
    } else if (count == 1) {
      Row[run.Left] = run.Color;  // the side of a frame or outline, the commonest run
    } else {
      FillRun(Row + run.Left, count, run.Color);
    }
  }
  FRunsExact = FPlanExact;
  FRunsLeft = FPlanLeft;
  FRunsRight = FPlanRight;
}

void TPaintList::Write(TSurface& Surface) {
  if (FItems.empty()) return;
  if (Surface.Width() != FSurfaceWidth || Surface.Height() != FSurfaceHeight) {
    Forget();  // not the surface the figures were made for
    return;
  }
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (const TItem& item : FItems) {
    top = std::min(top, item.Top);
    bottom = std::max(bottom, item.Bottom);
  }
  // The figures by their first row, in drawing order among those starting on the same row:
  // nested figures are in that order already.
  const size_t count = FItems.size();
  const bool inOrder = std::is_sorted(
      FItems.begin(), FItems.end(), [](const TItem& A, const TItem& B) { return A.Top < B.Top; });
  std::vector<uint32_t> starts;
  if (!inOrder) {
    starts.resize(count);
    std::iota(starts.begin(), starts.end(), 0u);
    std::stable_sort(starts.begin(), starts.end(),
                     [&](uint32_t A, uint32_t B) { return FItems[A].Top < FItems[B].Top; });
  }
  auto start = [&](size_t N) { return inOrder ? uint32_t(N) : starts[N]; };
  FActive.clear();
  FSolidItems.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const TItem& item = FItems[i];
    FSolidItems[i] = TSolidItem{item.Middle && item.Kind != TKind::Picture,
                                item.Pen,
                                item.Kind == TKind::Table,
                                item.PenColor,
                                item.BrushColor,
                                int64_t(item.Index) - item.First,
                                item.Mirror,
                                item.InnerTop,
                                item.InnerBottom,
                                item.Ring,
                                item.Sides};
  }
  FBaseValid = false;
  FSolidTablesStale = true;
  FSolidTables.clear();  // of the figures written last time
  FAllTables = false;
  size_t next = 0;
  int32_t nextEnd = INT32_MAX;  // the first row past a figure crossing the row
  bool planned = false;
  const size_t stride = size_t(Surface.Width());
  TPixel* previous = nullptr;
  for (int32_t y = top; y < bottom; ++y) {
    TPixel* row = Surface.Data() + size_t(y) * stride;
    const TChange change = FChanges[size_t(y - FArea.Top)];
    const bool parts = change.Lowest != NoChange;
    if (planned && !parts) {
      // The same figures with the same parts as the row above.
      if (!change.Pixels && FCopyable) {
        if (FCoveredLeft < FCoveredRight)
          CopyAbove(row + FCoveredLeft, previous + FCoveredLeft,
                    size_t(FCoveredRight - FCoveredLeft));
        previous = row;
        continue;
      }
      if (!FNested) {
        Run(row, y, change.Pixels ? nullptr : previous);
        previous = row;
        continue;
      }
    }
    if (parts) {
      if (change.Lowest < FBaseLimit) FBaseValid = false;
      // Every figure starts and ends on a row marked as a change; on most such rows figures
      // only change their parts.
      const size_t active = FActive.size();  // figures crossing the row above
      if (y >= nextEnd) {
        FActive.erase(std::remove_if(FActive.begin(), FActive.end(),
                                     [&](uint32_t I) { return FItems[I].Bottom <= y; }),
                      FActive.end());
        nextEnd = INT32_MAX;
        for (uint32_t i : FActive) nextEnd = std::min(nextEnd, FItems[i].Bottom);
      }
      const size_t before = FActive.size();
      const bool ended = before != active;
      while (next < count && FItems[start(next)].Top <= y) {
        const uint32_t index = start(next++);
        FActive.push_back(index);
        nextEnd = std::min(nextEnd, FItems[index].Bottom);
      }
      // Figures drawn later usually start lower: then they are in order already.
      if (FActive.size() != before && before > 0 && FActive[before] < FActive[before - 1])
        std::inplace_merge(FActive.begin(), FActive.begin() + ptrdiff_t(before), FActive.end());
      if (ended || FActive.size() != before) FSolidTablesStale = true;
    }
    const TPixel* above = planned && !change.Pixels ? previous : nullptr;
    // A nested plan that may take up the last one costs the figures down to the lowest that
    // changes; the solid path costs every visible figure, cheaply. Frames one inside the
    // other change a figure or two at the top; nested ellipses change nearly all of them.
    const bool fewChange = above && FActive.size() > FewChanging &&
                           change.Lowest >= FActive[FActive.size() - 1 - FewChanging];
    if ((fewChange || !WriteSolidNested(row, y)) && !PlanNested(row, above, y, change.Lowest)) {
      Plan(y, change.Lowest);
      Run(row, y, nullptr);
    }
    planned = true;
    previous = row;
  }
  FNested = false;
  Forget();
}

}  // namespace Raster
