/*
 * Tracks two tables of row spans: FHeld is what earlier figures still owe the surface, FNext what
 * the current one defers. Uncover pays from FHeld, Hold records in FNext, and EndFigure writes the
 * remaining debt and swaps the tables. A row needs one Uncover spanning all its written columns,
 * made before those writes, because the call paints the held span outside its range.
 */
#include "graphics/PendingFill.h"

#include <algorithm>

#include "pixels/SpanFill.h"

namespace Raster {

void TPendingFill::WriteAll(TSurface& Surface, TRows& Rows) {
  for (size_t i = 0; i < Rows.Spans.size(); ++i) {
    const TSpan span = Rows.Spans[i];
    if (span.Left < span.Right)
      FillSpan(Surface.Row(int(Rows.Top + int64_t(i))) + span.Left, size_t(span.Right - span.Left),
               Rows.Color);
  }
  Rows.Spans.clear();
}

void TPendingFill::Flush(TSurface& Surface) { WriteAll(Surface, FHeld); }

void TPendingFill::BeginFigure(int64_t Top, int64_t Bottom, TPixel Color) {
  FNext.Top = Top;
  FNext.Color = Color;
  // A reversed range gives no rows; cast directly, its negative height would become a huge size.
  FNext.Spans.assign(size_t(std::max<int64_t>(Bottom - Top, 0)), TSpan{});
}

void TPendingFill::Uncover(TPixel* Row, int64_t Y, int64_t Left, int64_t Right) {
  const int64_t index = Y - FHeld.Top;
  if (index < 0 || index >= int64_t(FHeld.Spans.size())) return;
  TSpan& span = FHeld.Spans[size_t(index)];
  if (span.Left >= span.Right) return;
  // An empty range covers nothing, so the first fill below takes the whole span.
  if (Left >= Right) Left = Right = span.Right;
  // A held [2, 10) under a figure's [4, 7) is written as [2, 4) and [7, 10).
  const int64_t beforeEnd = std::min<int64_t>(span.Right, Left);
  if (span.Left < beforeEnd) FillSpan(Row + span.Left, size_t(beforeEnd - span.Left), FHeld.Color);
  const int64_t afterStart = std::max<int64_t>(span.Left, Right);
  if (afterStart < span.Right)
    FillSpan(Row + afterStart, size_t(span.Right - afterStart), FHeld.Color);
  // Emptied so that EndFigure cannot paint the old colour over the figure.
  span = TSpan{};
}

void TPendingFill::Hold(int64_t Y, int64_t Left, int64_t Right) {
  const int64_t index = Y - FNext.Top;
  if (index < 0 || index >= int64_t(FNext.Spans.size()) || Left >= Right) return;
  // One span per row: a second call for Y replaces the first.
  FNext.Spans[size_t(index)] = TSpan{int32_t(Left), int32_t(Right)};
}

void TPendingFill::EndFigure(TSurface& Surface) {
  WriteAll(Surface, FHeld);
  std::swap(FHeld, FNext);
  // Rows of the figure that hold nothing at either end need not be walked at the next flush.
  auto& spans = FHeld.Spans;
  auto holds = [](const TSpan& Span) { return Span.Left < Span.Right; };
  const auto last = std::find_if(spans.rbegin(), spans.rend(), holds).base();
  spans.erase(last, spans.end());
  const auto first = std::find_if(spans.begin(), spans.end(), holds);
  // Top follows the dropped leading rows: two empty ones move 10 to 12.
  FHeld.Top += first - spans.begin();
  spans.erase(spans.begin(), first);
}

void TPendingFill::Fill(TSurface& Surface, int64_t Left, int64_t Top, int64_t Right, int64_t Bottom,
                        TPixel Color) {
  BeginFigure(Top, Bottom, Color);
  for (int64_t y = Top; y < Bottom; ++y) {
    Uncover(Surface.Row(int(y)), y, Left, Right);
    Hold(y, Left, Right);
  }
  EndFigure(Surface);
}

void TPendingFill::Cover(TSurface& Surface, int64_t Left, int64_t Top, int64_t Right,
                         int64_t Bottom) {
  if (IsEmpty()) return;
  // Zero rows in FNext, so the swap in EndFigure leaves nothing held.
  BeginFigure(0, 0, 0);
  const int64_t first = std::max(Top, FHeld.Top);
  const int64_t end = std::min(Bottom, FHeld.Top + int64_t(FHeld.Spans.size()));
  for (int64_t y = first; y < end; ++y) Uncover(Surface.Row(int(y)), y, Left, Right);
  EndFigure(Surface);
}

}  // namespace Raster
