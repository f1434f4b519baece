#pragma once
// Metafile pictures: WMF (with or without the placeable header) and EMF files, kept as their
// records and played onto the canvas, scaled from the picture's frame to the destination,
// every time they are drawn.
#include <cstdint>
#include <memory>
#include <span>

#include "graphics/Graphic.h"
#include "imaging/MetafileRecords.h"

class TMetafile : public TGraphic {
  TESSERA_CLASS(TMetafile, TGraphic)
 public:
  TMetafile();
  ~TMetafile() override;

  // The natural size in pixels at PixelsPerInch: a placeable WMF's bounding box at its units
  // per inch; an EMF's frame (0.01 mm); a plain WMF's window (its first window extent), or the
  // box its coordinates span, one logical unit being a pixel at 96 pixels per inch.
  int Width() const override;
  int Height() const override;
  // Reads the whole file; on any failure the picture keeps what it held before.
  void LoadFromFile(const AnsiString& FileName) override;
  void LoadFromBytes(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits = {});
  // Takes records read elsewhere (DecodeWmf, DecodeEmf).
  void SetRecords(TMetafileRecords Records);
  void Draw(TCanvas& Canvas, const TRect& Dest) const override;
  // A metafile paints only its records; what lies beneath shows everywhere else.
  bool Transparent() const override { return true; }

  bool Enhanced() const;
  const TMetafileRecords* Records() const { return FRecords.get(); }

  // The screen density that natural sizes are reckoned at: 96 until the screen says otherwise.
  static int PixelsPerInch();
  static void SetPixelsPerInch(int Value);

 private:
  // Shared, never changed once read: copies of a picture draw the same records.
  std::shared_ptr<const TMetafileRecords> FRecords;
};
