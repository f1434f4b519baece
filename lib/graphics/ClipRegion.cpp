/*
 * Keeps a clip area as horizontal bands, sorted from top to bottom without overlap, each with a
 * list of spans sorted from left to right; tops and lefts are inclusive, bottoms and rights
 * exclusive. An edit splits bands at the rectangle's top and bottom or cuts them there, changes
 * the spans of the bands between through EditBand, drops bands left without spans and lets
 * Coalesce join equal neighbours again. Bands, even of different regions, may share one span list,
 * so a list is copied before it is changed unless a single band holds it. The queries find their
 * first band, and their first span in it, by binary search.
 */
#include "graphics/ClipRegion.h"

#include <algorithm>
#include <cmath>

// Searches in a band's spans, which lie left to right with gaps between them.
namespace {

// The first span that ends after X, and the first that starts at or after X: [first, end)
// of the two for a range's left and right edge are the spans that overlap it.
template <typename TSpans>
auto FirstEndingAfter(TSpans& Spans, int32_t X) {
  // With spans 0-10 and 20-30, X = 10 gives the second span, since 10 itself lies outside the
  // first. A range 10-20 thus finds the second span here and in FirstStartingFrom too, which makes
  // an empty overlap.
  return std::upper_bound(Spans.begin(), Spans.end(), X,
                          [](int32_t V, const auto& S) { return V < S.Right; });
}

template <typename TSpans>
auto FirstStartingFrom(TSpans& Spans, int32_t X) {
  return std::lower_bound(Spans.begin(), Spans.end(), X,
                          [](const auto& S, int32_t V) { return S.Left < V; });
}

// The first span that reaches X, and the first that starts beyond it: the same for the spans
// that overlap or touch a range.
template <typename TSpans>
auto FirstReaching(TSpans& Spans, int32_t X) {
  // With spans 0-10 and 20-30, the range 10-20 starts at the first span here and runs to the end
  // in FirstBeyond: it touches both, although it overlaps neither.
  return std::lower_bound(Spans.begin(), Spans.end(), X,
                          [](const auto& S, int32_t V) { return S.Right < V; });
}

template <typename TSpans>
auto FirstBeyond(TSpans& Spans, int32_t X) {
  return std::upper_bound(Spans.begin(), Spans.end(), X,
                          [](int32_t V, const auto& S) { return V < S.Left; });
}

}  // namespace

bool TClipRegion::WouldCut(const TSpans& Spans, int32_t Left, int32_t Right) {
  return FirstEndingAfter(Spans, Left) < FirstStartingFrom(Spans, Right);
}

// Requires WouldCut to be true: first and end - 1 are read without a check, so at least one span
// must overlap the range.
void TClipRegion::Cut(TSpans& Spans, int32_t Left, int32_t Right) {
  const auto first = FirstEndingAfter(Spans, Left);
  const auto end = FirstStartingFrom(Spans, Right);
  TSpan pieces[2];
  int count = 0;
  // What sticks out on either side survives. Cutting 10-20 from the span 0-30 leaves the pieces
  // 0-10 and 20-30; cutting 0-30 leaves none.
  if (first->Left < Left) pieces[count++] = TSpan{first->Left, Left};
  if ((end - 1)->Right > Right) pieces[count++] = TSpan{Right, (end - 1)->Right};
  // Overwrite what the pieces can, then remove or make room for the rest.
  const ptrdiff_t overlapped = end - first, kept = std::min<ptrdiff_t>(overlapped, count);
  std::copy(pieces, pieces + kept, first);
  // More pieces than overlapped spans means one span split in two, as at least one overlaps and
  // there are at most two pieces. The first piece has replaced that span, so one insertion is
  // enough.
  if (overlapped > count)
    Spans.erase(first + count, end);
  else if (overlapped < count)
    Spans.insert(end, pieces[count - 1]);
}

// Spans that touch the new one merge with it.
bool TClipRegion::WouldAdd(const TSpans& Spans, int32_t Left, int32_t Right) {
  const auto first = FirstReaching(Spans, Left);
  // Nothing changes only when a single span is reached and it covers the whole range. Two spans
  // reached always means a change, because the gap between them gets filled.
  return !(FirstBeyond(Spans, Right) - first == 1 && first->Left <= Left && first->Right >= Right);
}

void TClipRegion::Add(TSpans& Spans, int32_t Left, int32_t Right) {
  const auto first = FirstReaching(Spans, Left);
  const auto end = FirstBeyond(Spans, Right);
  if (first == end) {
    Spans.insert(first, TSpan{Left, Right});
    return;
  }
  *first = TSpan{std::min(Left, first->Left), std::max(Right, (end - 1)->Right)};
  // The first span reached has grown over all the others, which go now. Adding 10-20 to 0-10 and
  // 20-30 leaves the single span 0-30.
  Spans.erase(first + 1, end);
}

bool TClipRegion::WouldTrim(const TSpans& Spans, int32_t Left, int32_t Right) {
  // Needs a list with at least one span, which holds for the bands between edits because each edit
  // removes those it emptied.
  return Spans.front().Left < Left || Spans.back().Right > Right;
}

void TClipRegion::Trim(TSpans& Spans, int32_t Left, int32_t Right) {
  Spans.erase(FirstStartingFrom(Spans, Right), Spans.end());
  Spans.erase(Spans.begin(), FirstEndingAfter(Spans, Left));
  // A range that falls into a gap leaves nothing, such as 12-18 against 0-10 and 20-30. The empty
  // list is valid for the moment; the caller has to drop its band.
  if (Spans.empty()) return;
  Spans.front().Left = std::max(Spans.front().Left, Left);
  Spans.back().Right = std::min(Spans.back().Right, Right);
}

// A single span over the whole of the other side leaves that side as it is.
TClipRegion::TSharedSpans TClipRegion::Common(const TSharedSpans& A, const TSharedSpans& B) {
  const bool aSingle = A->size() == 1, bSingle = B->size() == 1;
  if (aSingle || bSingle) {
    const TSharedSpans& many = bSingle ? A : B;
    const TSpan only = bSingle ? B->front() : A->front();
    // Handing back the same list, not an equal copy, saves memory and lets SameSpans recognise it
    // by its pointer.
    if (!WouldTrim(*many, only.Left, only.Right)) return many;
    // The list may belong to bands of either region, so the trimming is done on a copy.
    auto trimmed = std::make_shared<TSpans>(*many);
    Trim(*trimmed, only.Left, only.Right);
    return trimmed;
  }
  auto out = std::make_shared<TSpans>();
  // Walks both lists at once and moves on from the span that ends first, since it can't meet
  // anything further right. Spans 0-10 and 20-30 against 5-22 and 25-40 give 5-10, 20-22 and
  // 25-30.
  for (auto a = A->begin(), b = B->begin(); a != A->end() && b != B->end();) {
    const int32_t left = std::max(a->Left, b->Left), right = std::min(a->Right, b->Right);
    if (left < right) out->push_back(TSpan{left, right});
    (a->Right < b->Right ? a : b)++;
  }
  return out;
}

// Comparing long lists span by span for every pair of bands would cost more than the merge
// saves.
bool TClipRegion::SameSpans(const TSharedSpans& A, const TSharedSpans& B) {
  constexpr size_t LongestCompared = 8;
  // False therefore doesn't prove a difference: two equal lists of nine spans held apart count as
  // different. The bands then stay separate, which costs a band but leaves the area right.
  return A == B || (A->size() <= LongestCompared && *A == *B);
}

// Edits one band's spans if Would says they change, and returns whether they did. Before and After
// carry the last shared result from band to band: Before is the list looked at, After its edited
// form, or null if it needed no edit. Successive bands with one list are so edited once and go on
// sharing. Holding Before also keeps the old list alive, so that a new list can't appear at its
// address and be taken for it.
template <typename TWould, typename TEdit>
bool TClipRegion::EditBand(TBand& Band, TSharedSpans& Before, TSharedSpans& After, TWould Would,
                           TEdit Edit) {
  if (Band.Spans == Before) {
    if (After) Band.Spans = After;
    return After != nullptr;
  }
  if (!Would(*Band.Spans)) {
    Before = Band.Spans, After = nullptr;
    return false;
  }
  // No other band or region holds this list, so it can be edited in place. Before and After stay
  // as they are, as no later band can have the same list.
  if (Band.Spans.use_count() == 1) {
    Edit(*Band.Spans);
    return true;
  }
  Before = Band.Spans;
  After = std::make_shared<TSpans>(*Before);
  Edit(*After);
  Band.Spans = After;
  return true;
}

// Makes Y a border between bands and returns the index of the first band that starts at or below
// it. A band 0-100 split at 40 becomes 0-40 and 40-100, sharing their spans, and the lower one's
// index is returned. Where Y falls between bands or on a border, nothing is split.
size_t TClipRegion::SplitAt(int32_t Y) {
  const auto below = std::lower_bound(FBands.begin(), FBands.end(), Y,
                                      [](const TBand& B, int32_t V) { return B.Top < V; });
  const size_t index = size_t(below - FBands.begin());
  if (index == 0 || FBands[index - 1].Bottom <= Y) return index;
  TBand lower = FBands[index - 1];
  lower.Top = Y;
  FBands[index - 1].Bottom = Y;
  FBands.insert(FBands.begin() + ptrdiff_t(index), std::move(lower));
  return index;
}

void TClipRegion::Coalesce(size_t From, size_t To) {
  // Starts one band before the range and takes in the band at To, because an edited band may now
  // equal an untouched neighbour.
  size_t out = From > 0 ? From - 1 : 0;
  const size_t end = std::min(To + 1, FBands.size());
  // Without this, an empty region would reach the erase below with a start beyond its end.
  if (out >= end) return;
  for (size_t i = out + 1; i < end; ++i) {
    TBand& last = FBands[out];
    // Equal spans are not enough: bands with empty rows between them must stay apart, or those
    // rows would join the region.
    if (last.Bottom == FBands[i].Top && SameSpans(last.Spans, FBands[i].Spans))
      last.Bottom = FBands[i].Bottom;
    else
      FBands[++out] = std::move(FBands[i]);
  }
  FBands.erase(FBands.begin() + ptrdiff_t(out + 1), FBands.begin() + ptrdiff_t(end));
}

void TClipRegion::RemoveEmptyBands(size_t From, size_t& To) {
  const auto kept = std::remove_if(FBands.begin() + ptrdiff_t(From), FBands.begin() + ptrdiff_t(To),
                                   [](const TBand& B) { return B.Spans->empty(); });
  const auto end = FBands.begin() + ptrdiff_t(To);
  // To follows the removal, so the caller can pass the range on to Coalesce: with To at 5 and two
  // empty bands in the range, it becomes 3.
  To -= size_t(end - kept);
  FBands.erase(kept, end);
}

void TClipRegion::Set(const TRect& R) {
  FBands.clear();
  Changed();
  if (!R.IsEmpty())
    FBands.push_back(TBand{R.Top, R.Bottom, std::make_shared<TSpans>(1, TSpan{R.Left, R.Right})});
}

void TClipRegion::Intersect(const TRect& R) {
  if (FBands.empty()) return;
  if (R.IsEmpty()) return Set(TRect{});
  // The rows outside R go first; the bands across its top and bottom edges are cut there.
  const auto first = std::upper_bound(FBands.begin(), FBands.end(), R.Top,
                                      [](int32_t V, const TBand& B) { return V < B.Bottom; });
  const auto end = std::lower_bound(first, FBands.end(), R.Bottom,
                                    [](const TBand& B, int32_t V) { return B.Top < V; });
  // Has to be worked out before the erasures, which make these iterators useless for comparison.
  bool changed = first != FBands.begin() || end != FBands.end();
  // The tail goes first; erasing the front first would shift the bands that end refers to.
  FBands.erase(end, FBands.end());
  FBands.erase(FBands.begin(), first);
  if (!FBands.empty()) {
    // Only the outermost bands left can cross the top or bottom of R, because bands are sorted and
    // don't overlap.
    changed = changed || FBands.front().Top < R.Top || FBands.back().Bottom > R.Bottom;
    FBands.front().Top = std::max(FBands.front().Top, R.Top);
    FBands.back().Bottom = std::min(FBands.back().Bottom, R.Bottom);
  }
  TSharedSpans before, after;
  for (TBand& band : FBands)
    changed |= EditBand(
        band, before, after, [&](const TSpans& S) { return WouldTrim(S, R.Left, R.Right); },
        [&](TSpans& S) { Trim(S, R.Left, R.Right); });
  size_t count = FBands.size();
  RemoveEmptyBands(0, count);
  Coalesce(0, count);
  if (changed) Changed();
}

void TClipRegion::Exclude(const TRect& R) {
  if (R.IsEmpty() || FBands.empty()) return;
  // Rows beyond the region have nothing to exclude, so the range is narrowed to the rows between
  // its first and last band.
  const int32_t top = std::max(R.Top, FBands.front().Top);
  const int32_t bottom = std::min(R.Bottom, FBands.back().Bottom);
  if (top >= bottom) return;
  // The top is split first: a split at the bottom inserts its band after this index and leaves it
  // valid, while the reverse order could leave last one too low.
  const size_t first = SplitAt(top);
  size_t last = SplitAt(bottom);
  bool changed = false;
  TSharedSpans before, after;
  // Excluding columns 20-40 and rows 30-60 from a square of 100 changes only the middle of three
  // bands, to 0-20 and 40-100. Rects then gives four rectangles.
  for (size_t i = first; i < last; ++i)
    changed |= EditBand(
        FBands[i], before, after, [&](const TSpans& S) { return WouldCut(S, R.Left, R.Right); },
        [&](TSpans& S) { Cut(S, R.Left, R.Right); });
  RemoveEmptyBands(first, last);
  // Also joins the halves again where SplitAt divided a band but no span was cut.
  Coalesce(first, last);
  if (changed) Changed();
}

void TClipRegion::Unite(const TRect& R) {
  if (R.IsEmpty()) return;
  // Unlike in Exclude, the rows are not narrowed to the region, since those outside it are to be
  // added. After both splits, the bands from first up to last lie wholly within R's rows.
  const size_t first = SplitAt(R.Top);
  const size_t last = SplitAt(R.Bottom);
  // The rows between bands take the rectangle alone, all sharing one span list.
  const TSharedSpans alone = std::make_shared<TSpans>(1, TSpan{R.Left, R.Right});
  bool changed = false;
  TSharedSpans before, after;
  std::vector<TBand> gaps;  // with the index of the band each goes before, in Top
  int32_t y = R.Top;
  for (size_t i = first; i < last; ++i) {
    TBand& band = FBands[i];
    // y is the first row of R not yet accounted for, so a band starting further down leaves a gap.
    // With bands 0-10 and 20-30 and R's rows 5-25, the gap is 10-20.
    if (band.Top > y) gaps.push_back(TBand{y, band.Top, alone});
    changed |= EditBand(
        band, before, after, [&](const TSpans& S) { return WouldAdd(S, R.Left, R.Right); },
        [&](TSpans& S) { Add(S, R.Left, R.Right); });
    y = band.Bottom;
  }
  // The rows below the last band, or all of R's rows if no band lies within them.
  if (y < R.Bottom) gaps.push_back(TBand{y, R.Bottom, alone});
  if (!gaps.empty()) {
    changed = true;
    // The gaps and the bands between them, in order: the band list moves once.
    std::vector<TBand> merged;
    merged.reserve(last - first + gaps.size());
    // Both sequences are sorted by Top already, and no gap shares its Top with a band, so one
    // merge puts them in order.
    std::merge(std::make_move_iterator(FBands.begin() + ptrdiff_t(first)),
               std::make_move_iterator(FBands.begin() + ptrdiff_t(last)),
               std::make_move_iterator(gaps.begin()), std::make_move_iterator(gaps.end()),
               std::back_inserter(merged),
               [](const TBand& A, const TBand& B) { return A.Top < B.Top; });
    FBands.erase(FBands.begin() + ptrdiff_t(first), FBands.begin() + ptrdiff_t(last));
    FBands.insert(FBands.begin() + ptrdiff_t(first), std::make_move_iterator(merged.begin()),
                  std::make_move_iterator(merged.end()));
  }
  // The end of the range moves by the number of gaps put in. The merge moved the elements out of
  // gaps but left its size unchanged.
  Coalesce(first, first + (last - first) + gaps.size());
  if (changed) Changed();
}

void TClipRegion::Intersect(const TClipRegion& Other) {
  if (Other.FBands.size() == 1 && Other.FBands.front().Spans->size() == 1) {
    const TBand& only = Other.FBands.front();
    return Intersect(
        TRect{only.Spans->front().Left, only.Top, only.Spans->front().Right, only.Bottom});
  }
  std::vector<TBand> common;
  for (size_t i = 0, j = 0; i < FBands.size() && j < Other.FBands.size();) {
    const TBand &a = FBands[i], &b = Other.FBands[j];
    const int32_t top = std::max(a.Top, b.Top), bottom = std::min(a.Bottom, b.Bottom);
    if (top < bottom) {
      TSharedSpans spans = Common(a.Spans, b.Spans);
      if (!spans->empty()) {
        // Equal neighbours are joined as the result grows, so no Coalesce is needed afterwards.
        if (!common.empty() && common.back().Bottom == top && SameSpans(common.back().Spans, spans))
          common.back().Bottom = bottom;
        else
          common.push_back(TBand{top, bottom, std::move(spans)});
      }
    }
    // The band that ends first is finished; when both end on the same row, both moves happen.
    if (a.Bottom <= b.Bottom) ++i;
    if (b.Bottom <= a.Bottom) ++j;
  }
  FBands = std::move(common);
  Changed();
}

std::span<const TRect> TClipRegion::Rects() const {
  // The list is built on the first call and kept, and the span returned points into it. Rectangles
  // come band by band from the top, left to right in each, and don't overlap.
  if (!FRects) {
    auto rects = std::make_shared<std::vector<TRect>>();
    for (const TBand& band : FBands)
      for (const TSpan& span : *band.Spans)
        rects->push_back(TRect{span.Left, band.Top, span.Right, band.Bottom});
    FRects = std::move(rects);
  }
  return *FRects;
}

void TClipRegion::RectsMeeting(const TRect& Box, std::vector<TRect>& Out) const {
  Out.clear();
  if (Box.IsEmpty()) return;
  auto band = std::upper_bound(FBands.begin(), FBands.end(), Box.Top,
                               [](int V, const TBand& B) { return V < B.Bottom; });
  // The rectangles are handed out whole, not cut to Box. Out is emptied at the start, so an empty
  // Box leaves no old results.
  for (; band != FBands.end() && band->Top < Box.Bottom; ++band)
    for (auto span = FirstEndingAfter(*band->Spans, Box.Left);
         span != band->Spans->end() && span->Left < Box.Right; ++span)
      Out.push_back(TRect{span->Left, band->Top, span->Right, band->Bottom});
}

void TClipRegion::RectsNear(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1,
                            std::vector<TRect>& Out) const {
  Out.clear();
  const int64_t low = std::min(Y0, Y1), high = std::max(Y0, Y1);
  // Bands within one row of the segment count too, here above it and in the loop's condition below
  // it.
  auto band = std::upper_bound(FBands.begin(), FBands.end(), low - 1,
                               [](int64_t V, const TBand& B) { return V < B.Bottom; });
  // Where the segment is at row Y, held within its ends.
  const double slope = Y1 == Y0 ? 0 : double(X1 - X0) / double(Y1 - Y0);
  auto xAt = [&](double Y) {
    return double(X0) + (std::clamp(Y, double(low), double(high)) - double(Y0)) * slope;
  };
  for (; band != FBands.end() && band->Top < high + 1; ++band) {
    // A straight line has its extreme columns at the ends of the rows asked for. From (0,0) to
    // (100,50), a band 10-20 is checked at rows 9 and 21, giving columns 18 and 42, then widened
    // to 17 and 44.
    double left = xAt(band->Top - 1.0), right = xAt(band->Bottom + 1.0);
    // A horizontal segment has no slope to follow, so xAt would give X0 for both ends; its whole
    // width is taken instead.
    if (Y1 == Y0) left = double(std::min(X0, X1)), right = double(std::max(X0, X1));
    if (left > right) std::swap(left, right);
    // Clamped while still a double, as converting a value outside the range of int32_t is
    // undefined.
    const int32_t from = int32_t(std::clamp(std::floor(left) - 1, -2e9, 2e9));
    const int32_t to = int32_t(std::clamp(std::ceil(right) + 2, -2e9, 2e9));
    for (auto span = FirstEndingAfter(*band->Spans, from);
         span != band->Spans->end() && span->Left < to; ++span)
      Out.push_back(TRect{span->Left, band->Top, span->Right, band->Bottom});
  }
}

TRect TClipRegion::Bounds() const {
  if (FBands.empty()) return TRect{};
  TRect bounds{FBands.front().Spans->front().Left, FBands.front().Top,
               FBands.front().Spans->back().Right, FBands.back().Bottom};
  // Top and bottom follow from the order of the bands, but any band may reach furthest left or
  // right, so all are looked at.
  for (const TBand& band : FBands) {
    bounds.Left = std::min(bounds.Left, band.Spans->front().Left);
    bounds.Right = std::max(bounds.Right, band.Spans->back().Right);
  }
  return bounds;
}

bool TClipRegion::Contains(int X, int Y) const {
  const auto band = std::upper_bound(FBands.begin(), FBands.end(), Y,
                                     [](int V, const TBand& B) { return V < B.Bottom; });
  // The search finds the first band ending below Y, which may start below it as well; Y then lies
  // in a gap. For a band 0-10, row 0 is inside and row 10 is not.
  if (band == FBands.end() || band->Top > Y) return false;
  const auto span = FirstEndingAfter(*band->Spans, X);
  return span != band->Spans->end() && span->Left <= X;
}
