#pragma once
// A graphic control that shows a picture: at its size from the top left, centred, stretched
// over the whole control, or scaled to fit with its proportions kept. Pictures with
// transparent pixels are composed over whatever the parent painted beneath.
#include "forms/Control.h"
#include "graphics/Picture.h"

class TImage : public TControl {
  TESSERA_CLASS(TImage, TControl)
 public:
  explicit TImage(TComponent* Owner) : TImage() { Construct(Owner); }
  ~TImage() override;

  // The picture shown; the control owns it and repaints whenever it changes.
  TPicture* Picture() const { return FPicture; }

  // Scale the picture to the whole control; with Proportional, as large as fits instead.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  // Keep the picture's proportions: a picture larger than the control is shrunk to fit, and
  // with Stretch a smaller one is enlarged to fit as well.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool Value);
  // Centre the picture in the control rather than at its top left.
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);

  // Where the picture is drawn, in the control's own coordinates; empty without a picture.
  TRect DestRect() const;

  void Paint(TCanvas& Canvas) override;
  // True when the picture covers every pixel of the control with opaque pixels, so that
  // nothing beneath needs repainting with it.
  bool Opaque() const override;
  bool ReadProperty(const std::string& Name, const TDefinitionValue& Value) override;

 protected:
  TImage() = default;
  void Create(TComponent* Owner) override;

 private:
  const TGraphic* Graphic() const;
  void SetOption(bool& Option, bool Value);
  void PictureChanged(TObject* Sender);

  TPicture* FPicture = nullptr;
  bool FStretch = false;
  bool FProportional = false;
  bool FCenter = false;
};
