// The text records: the state's font through the library's font engine, placed by the text
// alignment, with the opaque background and clipping rectangles of the record.
#include <algorithm>
#include <cmath>

#include "graphics/FontEngine.h"
#include "graphics/MetafilePlayer.h"
#include "graphics/MetafileState.h"
#include "graphics/Raster.h"

using namespace Meta;

namespace {

constexpr int FwSemiBold = 600;
// Past this many different font requests in one picture the first one stands in, so that a
// file naming fonts without end makes no more faces than the font cache keeps anyway.
constexpr size_t MostFontRequests = 32;

}  // namespace

void TMetafilePlayer::operator()(const TText& R) { DrawText(FRecords.Texts[R.Index]); }

void TMetafilePlayer::FillBackground(const TRect& R, TPixel Color) {
  for (const TRect& clip : ClipMeeting(R)) Raster::FillRect(*FTarget.Surface, clip, R, Color);
}

// The state's font at its size in pixels.
std::shared_ptr<TFontFace> TMetafilePlayer::FaceOf(const TMetaFont& Font) {
  TFontRequest request;
  request.Name = Font.FaceName;
  if (Font.Height != 0) {
    const double scale = Length(FToDevice.ApplyLinear(TPointF{0, 1}));
    const int pixels =
        RoundedWithin(std::fabs(double(Font.Height)) * scale, 1, TFontFace::MaxEmPixels * 4);
    request.Height = Font.Height < 0 ? -pixels : pixels;
  }
  request.Bold = Font.Weight >= FwSemiBold;
  request.Italic = Font.Italic;
  request.Underline = Font.Underline;
  request.StrikeOut = Font.StrikeOut;
  if (std::find(FFontRequests.begin(), FFontRequests.end(), request) == FFontRequests.end()) {
    if (FFontRequests.size() < MostFontRequests)
      FFontRequests.push_back(request);
    else
      request = FFontRequests.front();
  }
  return TFontFace::Get(request);
}

void TMetafilePlayer::DrawText(const TMetaText& Text) {
  TState& s = *FState;
  if (Text.Options & Gdi::EtoOpaque) FillBackground(ToDeviceRect(Text.Rect), PixelOf(s.BkColor));
  if (Text.Text.empty()) return;

  const std::shared_ptr<TFontFace> face = FaceOf(*s.Font);

  // Where each character starts, from the record's advances when it has one per character.
  const bool advances = Text.Advances.size() == Text.Text.size();
  const double xScale = Length(FToDevice.ApplyLinear(TPointF{1, 0}));
  double width = 0;
  if (advances) {
    for (int32_t advance : Text.Advances) width += advance * xScale;
  } else {
    width = face->TextWidth(Text.Text);
  }
  const bool fromCurrent = s.TextAlign & Gdi::TaUpdateCp;
  const TPointF reference = ToDevice(
      fromCurrent ? s.Position : TPointF{double(Text.Reference.X), double(Text.Reference.Y)});
  double left = reference.X, top = reference.Y;
  if ((s.TextAlign & Gdi::TaCenter) == Gdi::TaCenter)
    left -= width / 2;
  else if (s.TextAlign & Gdi::TaRight)
    left -= width;
  if ((s.TextAlign & Gdi::TaBaseline) == Gdi::TaBaseline)
    top -= face->Ascent();
  else if (s.TextAlign & Gdi::TaBottom)
    top -= face->TextHeight();
  if (fromCurrent) {
    const double step = (s.TextAlign & Gdi::TaRight) ? -width : width;
    s.Position = FToDevice.Inverse().Apply(reference + TPointF{step, 0});
  }

  const TClipRegion* clip = s.Clip.get();
  TClipRegion cut;
  if (Text.Options & Gdi::EtoClipped) {
    cut = *s.Clip;
    cut.Intersect(ToDeviceRect(Text.Rect));
    clip = &cut;
  }
  const int x = RoundedWithin(left), y = RoundedWithin(top);
  const int height = face->TextHeight();
  if (s.BkMode == Gdi::Opaque && !(Text.Options & Gdi::EtoOpaque)) {
    const TRect cell{x, y, RoundedWithin(left + width), y + height};
    clip->RectsMeeting(cell, FClipNear);
    for (const TRect& r : FClipNear)
      Raster::FillRect(*FTarget.Surface, r, cell, PixelOf(s.BkColor));
  }
  // Glyphs reach past their cell by less than its height on every side; with advances of
  // their own, they start anywhere their advances take them.
  double from = left, to = left + width;
  if (advances) {
    double pen = left;
    for (int32_t advance : Text.Advances) {
      pen += advance * xScale;
      from = std::min(from, pen), to = std::max(to, pen);
    }
  }
  clip->RectsMeeting(TRect{RoundedWithin(from) - 2 * height, y - height,
                           RoundedWithin(to) + 2 * height, y + 2 * height},
                     FClipNear);
  const TPixel color = PixelOf(s.TextColor);
  for (const TRect& r : FClipNear) {
    if (!advances) {
      face->DrawText(*FTarget.Surface, r, x, y, Text.Text, color);
      continue;
    }
    double pen = left;
    for (size_t i = 0; i < Text.Text.size(); ++i) {
      face->DrawText(*FTarget.Surface, r, RoundedWithin(pen), y, std::string_view(&Text.Text[i], 1),
                     color);
      pen += Text.Advances[i] * xScale;
    }
  }
}
