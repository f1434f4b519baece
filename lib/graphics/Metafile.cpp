#include "graphics/Metafile.h"

#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "graphics/MetafilePlayer.h"
#include "imaging/FileBytes.h"
#include "imaging/MetafileReader.h"

TESSERA_PLAIN_CLASS(TMetafile)

namespace {

// One value serves every metafile, so changing it also changes the natural size of pictures
// already loaded.
int ScreenPixelsPerInch = 96;

constexpr double HundredthsOfMmPerInch = 2540;
constexpr double DefaultUnitsPerInch = 1440;

// Negative and not-a-number sizes become 0, and huge ones stop at 1e9, which an int can hold.
int ToPixels(double Value) { return RoundedWithin(Value, 0, 1e9); }

// Pixels of the recording device per millimetre, on each axis; 96 per inch when the header
// gives no usable size.
TPointF DevicePixelsPerMillimetre(const TMetafileFrame& Frame) {
  // Each axis falls back on its own. An axis of 1920 pixels over 508000 micrometres gives 1920 *
  // 1000 / 508000, about 3.78 per millimetre, the same as 96 per inch.
  TPointF density{96 / 25.4, 96 / 25.4};
  if (Frame.DevicePixels.X > 0 && Frame.DeviceMicrometres.X > 0)
    density.X = Frame.DevicePixels.X * 1000.0 / Frame.DeviceMicrometres.X;
  if (Frame.DevicePixels.Y > 0 && Frame.DeviceMicrometres.Y > 0)
    density.Y = Frame.DevicePixels.Y * 1000.0 / Frame.DeviceMicrometres.Y;
  return density;
}

// The EMF's frame in pixels of the recording device: start and size on one axis. Without a
// usable frame, the bounds (inclusive device pixels) stand in.
void EmfFrameAxis(double FrameFrom, double FrameTo, double BoundsFrom, double BoundsTo,
                  double PixelsPerMm, double& Start, double& Size) {
  // Frame edges are in hundredths of a millimetre: 0 to 2540 is 25.4 mm, which at 96 / 25.4 pixels
  // per millimetre makes 96 pixels.
  Start = FrameFrom / 100 * PixelsPerMm;
  Size = (FrameTo - FrameFrom) / 100 * PixelsPerMm;
  // A reversed frame counts as unusable too. Bounds 10 to 19 then give a size of 10, since both
  // end pixels belong to the picture.
  if (Size <= 0) {
    Start = BoundsFrom;
    Size = BoundsTo - BoundsFrom + 1;
  }
}

TMetafileTarget EmfTarget(const TMetafileFrame& Frame, const TRect& Dest) {
  TMetafileTarget target;
  target.UnitsPerMillimetre = DevicePixelsPerMillimetre(Frame);
  double x = 0, width = 0, y = 0, height = 0;
  EmfFrameAxis(Frame.Frame.Left, Frame.Frame.Right, Frame.Box.Left, Frame.Box.Right,
               target.UnitsPerMillimetre.X, x, width);
  EmfFrameAxis(Frame.Frame.Top, Frame.Frame.Bottom, Frame.Box.Top, Frame.Box.Bottom,
               target.UnitsPerMillimetre.Y, y, height);
  // Subtracting in floating point keeps a very wide destination from overflowing. A frame of size
  // 0 makes the scale infinite, which Draw detects with IsFinite.
  const double sx = double(Dest.Right - double(Dest.Left)) / width;
  const double sy = double(Dest.Bottom - double(Dest.Top)) / height;
  // The offsets put the frame's start on the destination's corner: with x = 10, sx = 2 and
  // Dest.Left = 100, Dx is 80, and 10 maps to 20 + 80 = 100.
  target.Output = TAffine{sx, 0, 0, sy, Dest.Left - x * sx, Dest.Top - y * sy};
  return target;
}

// A WMF starts with its frame's window mapped onto the destination; the file's own window
// records refine that.
TMetafileTarget WmfTarget(const TMetafileFrame& Frame, const TRect& Dest) {
  TMetafileTarget target;
  const double density = ScreenPixelsPerInch / 25.4;
  target.UnitsPerMillimetre = TPointF{density, density};
  target.MapMode = 8;  // MM_ANISOTROPIC
  const double width = double(Frame.Box.Right) - Frame.Box.Left;
  const double height = double(Frame.Box.Bottom) - Frame.Box.Top;
  target.WindowOrigin = TPointF{double(Frame.Box.Left), double(Frame.Box.Top)};
  // Extents keep their sign, so a box whose edges run backwards stays mirrored; 1 replaces a zero
  // extent, which no scale could be divided by.
  target.WindowExtent = TPointF{width != 0 ? width : 1, height != 0 ? height : 1};
  target.ViewportOrigin = TPointF{double(Dest.Left), double(Dest.Top)};
  target.ViewportExtent = TPointF{double(Dest.Right) - Dest.Left, double(Dest.Bottom) - Dest.Top};
  return target;
}

}  // namespace

TMetafileTarget MetafileTargetFor(const TMetafileRecords& Records, const TRect& Dest) {
  return Records.Kind == TMetafileKind::Emf ? EmfTarget(Records.Frame, Dest)
                                            : WmfTarget(Records.Frame, Dest);
}

TMetafile::TMetafile() = default;
// The faces its text asked for go with the picture, glyphs and all: a file's fonts at large
// ems would otherwise stay loaded after it.
TMetafile::~TMetafile() { TFontFace::ReleaseUnused(); }

int TMetafile::PixelsPerInch() { return ScreenPixelsPerInch; }
void TMetafile::SetPixelsPerInch(int Value) {
  if (Value > 0) ScreenPixelsPerInch = Value;
}

bool TMetafile::Enhanced() const { return FRecords && FRecords->Kind == TMetafileKind::Emf; }

namespace {

// The natural size along one axis, in inches: From and To are the frame's edges on that axis
// and Bounds* the EMF's inclusive device bounds.
double NaturalInches(const TMetafileRecords& Records, double From, double To, double BoundsFrom,
                     double BoundsTo) {
  switch (Records.Kind) {
    case TMetafileKind::Emf:
      if (To - From > 0) return (To - From) / HundredthsOfMmPerInch;
      return (BoundsTo - BoundsFrom + 1) / 96;
    case TMetafileKind::PlaceableWmf: {
      const uint32_t inch = Records.Frame.UnitsPerInch;
      // A box from 0 to 2880 at 1440 units per inch is 2 inches, or 192 pixels at the default
      // screen density. The absolute value lets a reversed box keep its size.
      return std::fabs(To - From) / (inch ? inch : DefaultUnitsPerInch);
    }
    case TMetafileKind::Wmf:
      return std::fabs(To - From) / 96;
  }
  return 0;
}

}  // namespace

int TMetafile::Width() const {
  if (!FRecords) return 0;
  const TMetafileFrame& f = FRecords->Frame;
  const bool emf = FRecords->Kind == TMetafileKind::Emf;
  // An EMF passes its frame as the edges and its box as the fallback; for the WMF kinds the box is
  // the edges and the last two arguments go unread.
  return ToPixels(ScreenPixelsPerInch * NaturalInches(*FRecords, emf ? f.Frame.Left : f.Box.Left,
                                                      emf ? f.Frame.Right : f.Box.Right, f.Box.Left,
                                                      f.Box.Right));
}

int TMetafile::Height() const {
  if (!FRecords) return 0;
  const TMetafileFrame& f = FRecords->Frame;
  const bool emf = FRecords->Kind == TMetafileKind::Emf;
  return ToPixels(ScreenPixelsPerInch * NaturalInches(*FRecords, emf ? f.Frame.Top : f.Box.Top,
                                                      emf ? f.Frame.Bottom : f.Box.Bottom,
                                                      f.Box.Top, f.Box.Bottom));
}

void TMetafile::LoadFromFile(const AnsiString& FileName) {
  const TFileBytes bytes = ReadFileBytes(FileName.Str());
  LoadFromBytes(bytes);
}

void TMetafile::LoadFromBytes(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits) {
  // Decoding finishes before SetRecords replaces anything, so an exception leaves the old records
  // in place.
  SetRecords(DecodeMetafile(Bytes, Limits));
}

void TMetafile::SetRecords(TMetafileRecords Records) {
  // A new set is made instead of altering the old one, so copies of this picture that share the
  // old set go on drawing it.
  FRecords = std::make_shared<const TMetafileRecords>(std::move(Records));
}

void TMetafile::Draw(TCanvas& Canvas, const TRect& Dest) const {
  if (!FRecords || !Canvas.Target()) return;
  // Dest in surface coordinates, kept in 64 bits until it is known to matter.
  const TPoint origin = Canvas.Origin();
  const TRect clip = Canvas.ClipRect();
  if (clip.IsEmpty()) return;
  auto shift = [](int32_t V, int32_t By) {
    return int32_t(std::clamp<int64_t>(int64_t(V) + By, INT32_MIN, INT32_MAX));
  };
  const TRect dest{shift(Dest.Left, origin.X), shift(Dest.Top, origin.Y),
                   shift(Dest.Right, origin.X), shift(Dest.Bottom, origin.Y)};
  if (dest.Left == dest.Right || dest.Top == dest.Bottom) return;
  TMetafileTarget target = MetafileTargetFor(*FRecords, dest);
  if (!target.Output.IsFinite()) return;  // a frame of no size
  target.Surface = Canvas.Target();
  target.Clip = clip;
  TMetafilePlayer(*FRecords, target).Play();
}
