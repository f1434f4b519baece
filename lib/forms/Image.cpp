/*
 * Shows a picture in a control and works out where it goes. Setting an option or changing the
 * picture only invalidates the control; the destination is computed afresh from the current sizes
 * whenever it is asked for. Paint and Opaque both rely on DestRect, so the area claimed as covered
 * is the area drawn.
 */
#include "forms/Image.h"

#include "forms/PropertyValues.h"

TESSERA_PLAIN_CLASS(TImage)

void TImage::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FPicture = new TPicture;
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TImage::~TImage() {
  MarkDestroying();
  delete FPicture;
  // Graphic tests for null, so clearing the pointer makes it answer no picture rather than read a
  // deleted one.
  FPicture = nullptr;
}

const TGraphic* TImage::Graphic() const { return FPicture ? FPicture->Graphic() : nullptr; }

void TImage::SetOption(bool& Option, bool Value) {
  if (Option == Value) return;
  Option = Value;
  Invalidate();
}

void TImage::SetStretch(bool Value) { SetOption(FStretch, Value); }
void TImage::SetProportional(bool Value) { SetOption(FProportional, Value); }
void TImage::SetCenter(bool Value) { SetOption(FCenter, Value); }

void TImage::PictureChanged(TObject* Sender) { Invalidate(); }

// A 200 by 100 picture in a 100 by 100 control, proportional and centred: 200 * 100 exceeds 100 *
// 100, so the height becomes 100 * 100 / 200 = 50 and the width 100, giving {0, 25, 100, 75}.
TRect TImage::DestRect() const {
  const TGraphic* graphic = Graphic();
  if (!graphic || graphic->Empty()) return TRect{};
  if (FStretch && !FProportional) return TRect{0, 0, Width(), Height()};
  int64_t width = graphic->Width(), height = graphic->Height();
  const int64_t boundsWidth = Width(), boundsHeight = Height();
  if (FProportional && (FStretch || width > boundsWidth || height > boundsHeight)) {
    // The side that is relatively longer fills the control; the other follows, rounded down.
    if (width * boundsHeight > height * boundsWidth) {
      height = height * boundsWidth / width;
      width = boundsWidth;
    } else {
      width = width * boundsHeight / height;
      height = boundsHeight;
    }
  }
  // Negative when the picture is wider than the control: 120 in 100 gives -10, which cuts both
  // sides evenly.
  const int64_t left = FCenter ? (boundsWidth - width) / 2 : 0;
  const int64_t top = FCenter ? (boundsHeight - height) / 2 : 0;
  return TRect{int32_t(left), int32_t(top), int32_t(left + width), int32_t(top + height)};
}

void TImage::Paint(TCanvas& Canvas) { Canvas.StretchDraw(DestRect(), Graphic()); }

bool TImage::Opaque() const {
  const TGraphic* graphic = Graphic();
  if (!graphic || graphic->Transparent()) return false;
  const TRect dest = DestRect();
  // Compared as inequalities because an unscaled picture may reach past the control's edges and
  // still cover it.
  return !dest.IsEmpty() && dest.Left <= 0 && dest.Top <= 0 && dest.Right >= Width() &&
         dest.Bottom >= Height();
}

bool TImage::ReadProperty(const std::string& Name, const TDefinitionValue& Value) {
  if (Name == "Stretch")
    SetStretch(ReadBoolean(Value));
  else if (Name == "Proportional")
    SetProportional(ReadBoolean(Value));
  else if (Name == "Center")
    SetCenter(ReadBoolean(Value));
  else
    return inherited::ReadProperty(Name, Value);
  return true;
}
