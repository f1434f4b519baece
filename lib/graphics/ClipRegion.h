#pragma once
// A clip region in surface coordinates: what the metafile player's clipping records build
// (intersections with and exclusions of rectangles, and regions made of rectangles). A file
// may send hundreds of thousands of these, so the region is banded: bands of whole rows, top
// to bottom and apart, each a sorted list of x-spans with gaps between them. What it costs:
// - combining a rectangle finds the bands it meets by binary search and edits only those
//   bands' spans, each by a search and at most one insertion or removal (splitting a band
//   shares its spans; the band list moves at most once);
// - there are never more bands than the rows the region spans, nor more spans in a band than
//   half the columns;
// - a copy copies the band list and shares every band's spans, which are edited in place only
//   while no copy or other band holds them, so a saved state costs its band list and the
//   bands changed since;
// - touching bands whose spans are shared (or short and equal) are merged; longer equal ones
//   are left apart rather than compared span by span;
// - the rectangles for painting are made once after a change, when first asked for; a figure
//   asks for the pieces near it instead (RectsMeeting, RectsNear).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "objects/Rect.h"

class TClipRegion {
 public:
  TClipRegion() = default;
  explicit TClipRegion(const TRect& R) { Set(R); }

  void Set(const TRect& R);
  void Intersect(const TRect& R);
  void Exclude(const TRect& R);
  void Unite(const TRect& R);
  void Intersect(const TClipRegion& Other);

  // Disjoint rectangles, band by band from the top and left to right within a band.
  std::span<const TRect> Rects() const;
  // Into Out, those of Rects that meet Box, whole: what a figure inside Box needs, at the
  // cost of a search and the bands of Box's rows.
  void RectsMeeting(const TRect& Box, std::vector<TRect>& Out) const;
  // Into Out, those of Rects that pass within a pixel of the segment from (X0, Y0) to (X1, Y1):
  // in each band of its rows, the spans beside the part of the segment in those rows.
  void RectsNear(int64_t X0, int64_t Y0, int64_t X1, int64_t Y1, std::vector<TRect>& Out) const;
  bool IsEmpty() const { return FBands.empty(); }
  TRect Bounds() const;
  bool Contains(int X, int Y) const;
  size_t BandCount() const { return FBands.size(); }

 private:
  struct TSpan {
    int32_t Left, Right;
    bool operator==(const TSpan&) const = default;
  };
  using TSpans = std::vector<TSpan>;
  using TSharedSpans = std::shared_ptr<TSpans>;
  struct TBand {
    int32_t Top, Bottom;
    TSharedSpans Spans;  // never empty; edited in place only while this band alone holds it
  };
  // The edits of one band's spans. Each Would... says whether its edit changes anything.
  static bool WouldCut(const TSpans& Spans, int32_t Left, int32_t Right);
  static void Cut(TSpans& Spans, int32_t Left, int32_t Right);
  static bool WouldAdd(const TSpans& Spans, int32_t Left, int32_t Right);
  static void Add(TSpans& Spans, int32_t Left, int32_t Right);
  static bool WouldTrim(const TSpans& Spans, int32_t Left, int32_t Right);
  static void Trim(TSpans& Spans, int32_t Left, int32_t Right);
  static TSharedSpans Common(const TSharedSpans& A, const TSharedSpans& B);
  static bool SameSpans(const TSharedSpans& A, const TSharedSpans& B);
  // Applies an edit to Band: in place when it alone holds its spans, else to a copy that the
  // bands after it holding the same spans (Before) share (After).
  template <typename TWould, typename TEdit>
  static bool EditBand(TBand& Band, TSharedSpans& Before, TSharedSpans& After, TWould Would,
                       TEdit Edit);
  // Makes a band boundary at Y; answers the index of the first band below it.
  size_t SplitAt(int32_t Y);
  // Merges touching bands with equal spans among bands [From - 1, To].
  void Coalesce(size_t From, size_t To);
  // Drops the bands of [From, To) left without spans; To moves up with the rest.
  void RemoveEmptyBands(size_t From, size_t& To);
  void Changed() { FRects.reset(); }

  std::vector<TBand> FBands;
  mutable std::shared_ptr<const std::vector<TRect>> FRects;  // made from FBands on demand
};
