#pragma once
// The metafile player's device context state and path, shared by its source files.
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "graphics/MetafilePlayer.h"

// Constants of the platform's drawing interface that the records carry.
namespace Gdi {
inline constexpr int MmText = 1, MmLoMetric = 2, MmHiMetric = 3, MmLoEnglish = 4, MmHiEnglish = 5,
                     MmTwips = 6, MmIsotropic = 7, MmAnisotropic = 8;
inline constexpr int Transparent = 1, Opaque = 2;
inline constexpr int Alternate = 1, Winding = 2;
inline constexpr int R2Black = 1, R2NotCopyPen = 4, R2Nop = 11, R2CopyPen = 13, R2White = 16;
inline constexpr int AdCounterClockwise = 1, AdClockwise = 2;
inline constexpr uint32_t PsStyleMask = 0x0F, PsNull = 5, PsInsideFrame = 6, PsUserStyle = 7,
                          PsAlternate = 8;
inline constexpr uint32_t PsEndCapMask = 0x0F00, PsEndCapSquare = 0x0100, PsEndCapFlat = 0x0200;
inline constexpr uint32_t PsJoinMask = 0xF000, PsJoinBevel = 0x1000, PsJoinMiter = 0x2000;
inline constexpr uint32_t PsGeometric = 0x00010000;
inline constexpr uint32_t BsSolid = 0, BsNull = 1, BsHatched = 2;
inline constexpr uint32_t TaUpdateCp = 1, TaRight = 2, TaCenter = 6, TaBottom = 8, TaBaseline = 24;
inline constexpr uint32_t EtoOpaque = 2, EtoClipped = 4;
inline constexpr uint32_t RgnAnd = 1, RgnOr = 2, RgnXor = 3, RgnDiff = 4, RgnCopy = 5;
}  // namespace Gdi

// The stock pens and font that states start with and files select by number.
namespace Stock {
inline const TMetaPen BlackPen{};
inline const TMetaPen WhitePen{0, 0, 0xFFFFFF, false, {}};
inline const TMetaPen NullPen{Gdi::PsNull, 0, 0, false, {}};
inline const TMetaFont SystemFont{};
}  // namespace Stock

// A saved state is a copy of this, so it holds nothing that grows with the file: pens and
// fonts are the records' own (which outlive the playing), and the clip is shared with the
// saved states until the player changes it (TMetafilePlayer::EditClip).
struct TMetafilePlayer::TState {
  int MapMode = Gdi::MmText;
  TPointF WindowOrigin{0, 0}, WindowExtent{1, 1}, ViewportOrigin{0, 0}, ViewportExtent{1, 1};
  TAffine World;
  const TMetaPen* Pen = &Stock::BlackPen;
  TMetaBrush Brush{Gdi::BsSolid, 0xFFFFFF, 0, -1};
  const TMetaFont* Font = &Stock::SystemFont;
  TColorRef TextColor = 0;
  TColorRef BkColor = 0xFFFFFF;
  int BkMode = Gdi::Opaque;
  int PolyFillMode = Gdi::Alternate;
  int Rop2 = Gdi::R2CopyPen;
  int ArcDirection = Gdi::AdCounterClockwise;
  uint32_t TextAlign = 0;
  double MiterLimit = 10;
  TPointF Position;  // logical
  TPoint BrushOrigin;
  std::shared_ptr<TClipRegion> Clip;
};

// Figures in pixels, as the points were mapped when they were added.
struct TMetafilePlayer::TPath {
  // More points than this are dropped: a hostile file must not grow a path without bound.
  static constexpr size_t MostPoints = size_t(1) << 22;

  std::vector<TPointF> Points;
  std::vector<uint32_t> Counts;
  std::vector<bool> Closed;
  bool FigureOpen = false;

  void MoveTo(TPointF P) {
    if (FigureOpen && Counts.back() == 1) {
      Points.back() = P;
      return;
    }
    if (Points.size() >= MostPoints) return;
    Points.push_back(P);
    Counts.push_back(1);
    Closed.push_back(false);
    FigureOpen = true;
  }
  void LineTo(TPointF P) {
    if (!FigureOpen || Points.size() >= MostPoints) return;
    Points.push_back(P);
    ++Counts.back();
  }
  // LineTo for each of Points in turn, in one step.
  void LineTo(std::span<const TPointF> More) {
    if (!FigureOpen) return;
    const size_t taken = std::min(MostPoints - std::min(MostPoints, Points.size()), More.size());
    Points.insert(Points.end(), More.begin(), More.begin() + std::ptrdiff_t(taken));
    Counts.back() += uint32_t(taken);
  }
  void Close() {
    if (!FigureOpen) return;
    Closed.back() = true;
    FigureOpen = false;
  }
  void Clear() {
    Points.clear();
    Counts.clear();
    Closed.clear();
    FigureOpen = false;
  }
};

inline TPixel PixelOf(TColorRef Color) {
  return PixelRGB(uint8_t(Color), uint8_t(Color >> 8), uint8_t(Color >> 16));
}

// The colour a pen or brush paints under the mixing modes that need no destination; the others
// paint as R2_COPYPEN does.
inline TPixel MixedColor(int Rop2, TPixel Color) {
  if (Rop2 == Gdi::R2Black) return PixelRGB(0, 0, 0);
  if (Rop2 == Gdi::R2White) return PixelRGB(255, 255, 255);
  if (Rop2 == Gdi::R2NotCopyPen) return ~Color | 0xFF000000u;
  return Color;
}
// Whether a mixing mode's colour is one that MixedColor gives exactly, needing no destination.
inline bool PaintsWithoutDestination(int Rop2) {
  return Rop2 == Gdi::R2CopyPen || Rop2 == Gdi::R2Black || Rop2 == Gdi::R2White ||
         Rop2 == Gdi::R2NotCopyPen;
}
