#pragma once
// Icon files as pictures. Every image of the file is kept, and each drawing uses the one that
// suits the size it is drawn at; masked and translucent pixels show what lies beneath.
#include <vector>

#include "graphics/Graphic.h"
#include "imaging/IcoReader.h"

class TIcon : public TGraphic {
  TESSERA_CLASS(TIcon, TGraphic)
 public:
  // The size the system shows a large icon at; Width and Height are those of the image
  // chosen for it.
  static constexpr int LargeIconSize = 32;

  TIcon() = default;
  int Width() const override;
  int Height() const override;
  bool Transparent() const override { return true; }
  // Reads the whole file; on any failure the icon keeps its previous images.
  void LoadFromFile(const AnsiString& FileName) override;
  // Draws the image closest in size to Dest's larger side, stretched to fill Dest exactly and
  // composed over what the canvas already holds.
  void Draw(TCanvas& Canvas, const TRect& Dest) const override;

  // Every image of the file, in directory order.
  const std::vector<TIconImage>& Images() const { return FImages; }

 private:
  const TIconImage* LargeImage() const;

  std::vector<TIconImage> FImages;
};
