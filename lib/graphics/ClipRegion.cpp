#include "graphics/ClipRegion.h"

#include <algorithm>
#include <cmath>

// Spans: the first span ending after Left, and the first starting at or after Right.
namespace {

template <typename TSpans>
auto FirstEndingAfter(const TSpans& Spans, int32_t X) {
  return std::upper_bound(Spans.begin(), Spans.end(), X,
                          [](int32_t V, const auto& S) { return V < S.Right; });
}

template <typename TSpans>
auto FirstStartingFrom(const TSpans& Spans, int32_t X) {
  return std::lower_bound(Spans.begin(), Spans.end(), X,
                          [](const auto& S, int32_t V) { return S.Left < V; });
}

}  // namespace

TClipRegion::TSharedSpans TClipRegion::Without(const TSharedSpans& Spans, int32_t Left,
                                               int32_t Right) {
  const TSpans& spans = *Spans;
  const auto first = FirstEndingAfter(spans, Left);
  const auto end = FirstStartingFrom(spans, Right);
  if (first >= end) return nullptr;
  auto out = std::make_shared<TSpans>(spans.begin(), first);
  if (first->Left < Left) out->push_back(TSpan{first->Left, Left});
  if ((end - 1)->Right > Right) out->push_back(TSpan{Right, (end - 1)->Right});
  out->insert(out->end(), end, spans.end());
  return out;
}

// Spans that touch the new one merge with it.
TClipRegion::TSharedSpans TClipRegion::With(const TSharedSpans& Spans, int32_t Left,
                                            int32_t Right) {
  const TSpans& spans = *Spans;
  const auto first = std::lower_bound(spans.begin(), spans.end(), Left,
                                      [](const TSpan& S, int32_t V) { return S.Right < V; });
  const auto end = std::upper_bound(spans.begin(), spans.end(), Right,
                                    [](int32_t V, const TSpan& S) { return V < S.Left; });
  if (end - first == 1 && first->Left <= Left && first->Right >= Right) return nullptr;
  auto out = std::make_shared<TSpans>(spans.begin(), first);
  if (first < end) {
    Left = std::min(Left, first->Left);
    Right = std::max(Right, (end - 1)->Right);
  }
  out->push_back(TSpan{Left, Right});
  out->insert(out->end(), end, spans.end());
  return out;
}

TClipRegion::TSharedSpans TClipRegion::Within(const TSharedSpans& Spans, int32_t Left,
                                              int32_t Right) {
  const TSpans& spans = *Spans;
  if (spans.front().Left >= Left && spans.back().Right <= Right) return nullptr;
  const auto first = FirstEndingAfter(spans, Left);
  const auto end = FirstStartingFrom(spans, Right);
  auto out = std::make_shared<TSpans>();
  if (first >= end) return out;
  out->assign(first, end);
  out->front().Left = std::max(out->front().Left, Left);
  out->back().Right = std::min(out->back().Right, Right);
  return out;
}

// A single span over the whole of the other side leaves that side as it is.
TClipRegion::TSharedSpans TClipRegion::Common(const TSharedSpans& A, const TSharedSpans& B) {
  if (B->size() == 1) {
    TSharedSpans within = Within(A, B->front().Left, B->front().Right);
    return within ? within : A;
  }
  if (A->size() == 1) {
    TSharedSpans within = Within(B, A->front().Left, A->front().Right);
    return within ? within : B;
  }
  auto out = std::make_shared<TSpans>();
  for (auto a = A->begin(), b = B->begin(); a != A->end() && b != B->end();) {
    const int32_t left = std::max(a->Left, b->Left), right = std::min(a->Right, b->Right);
    if (left < right) out->push_back(TSpan{left, right});
    (a->Right < b->Right ? a : b)++;
  }
  return out;
}

bool TClipRegion::SameSpans(const TSharedSpans& A, const TSharedSpans& B) {
  return A == B || *A == *B;
}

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
  size_t out = From > 0 ? From - 1 : 0;
  const size_t end = std::min(To + 1, FBands.size());
  if (out >= end) return;
  for (size_t i = out + 1; i < end; ++i) {
    TBand& last = FBands[out];
    if (last.Bottom == FBands[i].Top && SameSpans(last.Spans, FBands[i].Spans))
      last.Bottom = FBands[i].Bottom;
    else
      FBands[++out] = std::move(FBands[i]);
  }
  FBands.erase(FBands.begin() + ptrdiff_t(out + 1), FBands.begin() + ptrdiff_t(end));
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
  bool changed = false;
  size_t out = 0;
  bool lastChanged = false;
  TSharedSpans before, after;  // bands that shared spans share the result
  for (size_t i = 0; i < FBands.size(); ++i) {
    TBand band = std::move(FBands[i]);
    if (band.Bottom <= R.Top || band.Top >= R.Bottom) {
      changed = true;
      continue;
    }
    const bool cut = band.Top < R.Top || band.Bottom > R.Bottom;
    band.Top = std::max(band.Top, R.Top);
    band.Bottom = std::min(band.Bottom, R.Bottom);
    if (band.Spans != before) before = band.Spans, after = Within(before, R.Left, R.Right);
    if (after && after->empty()) {
      changed = true;
      continue;
    }
    const bool spansChanged = after != nullptr;
    if (after) band.Spans = after;
    changed = changed || cut || spansChanged;
    // Bands that kept their spans were apart before and stay apart.
    if (out > 0 && (spansChanged || lastChanged) && FBands[out - 1].Bottom == band.Top &&
        SameSpans(FBands[out - 1].Spans, band.Spans)) {
      FBands[out - 1].Bottom = band.Bottom;
      lastChanged = lastChanged || spansChanged;
      continue;
    }
    lastChanged = spansChanged;
    FBands[out++] = std::move(band);
  }
  FBands.resize(out);
  if (changed) Changed();
}

void TClipRegion::Exclude(const TRect& R) {
  if (R.IsEmpty() || FBands.empty()) return;
  const int32_t top = std::max(R.Top, FBands.front().Top);
  const int32_t bottom = std::min(R.Bottom, FBands.back().Bottom);
  if (top >= bottom) return;
  const size_t first = SplitAt(top);
  size_t last = SplitAt(bottom);
  bool changed = false;
  TSharedSpans before, after;  // bands that shared spans share the result
  for (size_t i = first; i < last; ++i) {
    if (FBands[i].Spans != before)
      before = FBands[i].Spans, after = Without(before, R.Left, R.Right);
    if (after) FBands[i].Spans = after, changed = true;
  }
  const auto emptied = std::remove_if(FBands.begin() + ptrdiff_t(first),
                                      FBands.begin() + ptrdiff_t(last),
                                      [](const TBand& B) { return B.Spans->empty(); });
  const size_t removed = size_t(FBands.begin() + ptrdiff_t(last) - emptied);
  FBands.erase(emptied, FBands.begin() + ptrdiff_t(last));
  last -= removed;
  Coalesce(first, last);
  if (changed) Changed();
}

void TClipRegion::Unite(const TRect& R) {
  if (R.IsEmpty()) return;
  const size_t first = SplitAt(R.Top);
  const size_t last = SplitAt(R.Bottom);
  // The rows between bands take the rectangle alone, all sharing one span list.
  const TSharedSpans alone = std::make_shared<TSpans>(1, TSpan{R.Left, R.Right});
  std::vector<TBand> middle;
  bool changed = false;
  TSharedSpans before, after;  // bands that shared spans share the result
  int32_t y = R.Top;
  for (size_t i = first; i < last; ++i) {
    TBand& band = FBands[i];
    if (band.Top > y) middle.push_back(TBand{y, band.Top, alone}), changed = true;
    if (band.Spans != before) before = band.Spans, after = With(before, R.Left, R.Right);
    if (after) changed = true;
    middle.push_back(TBand{band.Top, band.Bottom, after ? after : band.Spans});
    y = band.Bottom;
  }
  if (y < R.Bottom) middle.push_back(TBand{y, R.Bottom, alone}), changed = true;
  FBands.erase(FBands.begin() + ptrdiff_t(first), FBands.begin() + ptrdiff_t(last));
  FBands.insert(FBands.begin() + ptrdiff_t(first), std::make_move_iterator(middle.begin()),
                std::make_move_iterator(middle.end()));
  Coalesce(first, first + middle.size());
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
        if (!common.empty() && common.back().Bottom == top &&
            SameSpans(common.back().Spans, spans))
          common.back().Bottom = bottom;
        else
          common.push_back(TBand{top, bottom, std::move(spans)});
      }
    }
    if (a.Bottom <= b.Bottom) ++i;
    if (b.Bottom <= a.Bottom) ++j;
  }
  FBands = std::move(common);
  Changed();
}

std::span<const TRect> TClipRegion::Rects() const {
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
  for (; band != FBands.end() && band->Top < Box.Bottom; ++band)
    for (auto span = FirstEndingAfter(*band->Spans, Box.Left);
         span != band->Spans->end() && span->Left < Box.Right; ++span)
      Out.push_back(TRect{span->Left, band->Top, span->Right, band->Bottom});
}

void TClipRegion::RectsNear(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1,
                            std::vector<TRect>& Out) const {
  Out.clear();
  const int64_t low = std::min(Y0, Y1), high = std::max(Y0, Y1);
  auto band = std::upper_bound(FBands.begin(), FBands.end(), low - 1,
                               [](int64_t V, const TBand& B) { return V < B.Bottom; });
  // Where the segment is at row Y, held within its ends.
  const double slope = Y1 == Y0 ? 0 : double(X1 - X0) / double(Y1 - Y0);
  auto xAt = [&](double Y) {
    return double(X0) + (std::clamp(Y, double(low), double(high)) - double(Y0)) * slope;
  };
  for (; band != FBands.end() && band->Top < high + 1; ++band) {
    double left = xAt(band->Top - 1.0), right = xAt(band->Bottom + 1.0);
    if (Y1 == Y0) left = double(std::min(X0, X1)), right = double(std::max(X0, X1));
    if (left > right) std::swap(left, right);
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
  for (const TBand& band : FBands) {
    bounds.Left = std::min(bounds.Left, band.Spans->front().Left);
    bounds.Right = std::max(bounds.Right, band.Spans->back().Right);
  }
  return bounds;
}

bool TClipRegion::Contains(int X, int Y) const {
  const auto band = std::upper_bound(FBands.begin(), FBands.end(), Y,
                                     [](int V, const TBand& B) { return V < B.Bottom; });
  if (band == FBands.end() || band->Top > Y) return false;
  const auto span = FirstEndingAfter(*band->Spans, X);
  return span != band->Spans->end() && span->Left <= X;
}
