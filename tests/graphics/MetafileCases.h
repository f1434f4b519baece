#pragma once
// Playing test metafiles onto surfaces, for the player tests.
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Metafile.h"
#include "graphics/RasterCases.h"
#include "imaging/MetafileTestWriter.h"

// COLORREF values of the palette's colours.
inline constexpr uint32_t RefBlack = 0x000000, RefWhite = 0xFFFFFF, RefRed = 0x0000FF,
                          RefGreen = 0x00FF00, RefBlue = 0xFF0000;
// Stock objects as EMF records name them.
inline constexpr uint32_t StockNullBrush = 0x80000005, StockNullPen = 0x80000008;

// An EMF whose frame is Width x Height pixels of its recording device (4 pixels per mm).
inline TEmfWriter EmfOfSize(int Width, int Height) {
  TEmfWriter emf;
  emf.Frame(0, 0, Width * 25, Height * 25).Handles(8);
  return emf;
}

// Plays Bytes into Dest of Surface through a canvas.
inline void PlayMetafile(const std::vector<uint8_t>& Bytes, TSurface& Surface, TRect Dest) {
  TMetafile picture;
  picture.LoadFromBytes(Bytes);
  TCanvas canvas;
  canvas.SetTarget(&Surface, TPoint{0, 0}, Surface.BoundsRect());
  picture.Draw(canvas, Dest);
}

// A picture case drawing Bytes over the whole surface.
inline TPictureCase MetafileCase(const char* Name, std::vector<uint8_t> Bytes,
                                 std::vector<std::string_view> Picture) {
  return TPictureCase{
      Name, [Bytes](TSurface& Surface) { PlayMetafile(Bytes, Surface, Surface.BoundsRect()); },
      std::move(Picture)};
}
