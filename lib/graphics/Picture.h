#pragma once
// A picture of any kind the library reads: it owns one graphic, chosen by the file name's
// extension when a file is loaded, and tells its user when that graphic changes.
#include <functional>
#include <memory>

#include "graphics/Graphic.h"

class TPicture : public TObject {
  TESSERA_CLASS(TPicture, TObject)
 public:
  TPicture();
  ~TPicture() override;

  // The graphic, or null while there is none.
  TGraphic* Graphic() const { return FGraphic.get(); }
  // Takes Value over (null empties the picture) and raises OnChange.
  void SetGraphic(std::unique_ptr<TGraphic> Value);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // Loads FileName into a new graphic of the class its extension names (compared without
  // regard to case), which replaces the current one only once it has loaded completely, and
  // raises OnChange. Throws EInvalidGraphic ("Unknown picture file extension (.EXT)") for an
  // extension it does not know, or what the graphic's own loading throws; either way the
  // current graphic stays.
  void LoadFromFile(const AnsiString& FileName);

  std::function<void(TObject* Sender)> OnChange;

 private:
  std::unique_ptr<TGraphic> FGraphic;
};
