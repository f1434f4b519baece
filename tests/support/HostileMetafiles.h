#pragma once
// Metafiles built to make a player's structures grow or its work explode, for the bounded
// tests, the benchmarks and the fuzz corpus (fuzz/write_cost_seeds.cpp). Each returns a
// whole file. Unless it says otherwise a file's natural size is 1024 x 768 pixels at 96 per
// inch (an EMF's device units and a WMF's logical units are those pixels), so a picture
// drawn at its natural size plays every record onto that many pixels.
#include <cstdint>
#include <vector>

namespace Hostile {

inline constexpr int Width = 1024, Height = 768;

// EMF: Holes one-pixel EMR_EXCLUDECLIPRECT holes scattered over the picture, then a red
// rectangle over all of it.
std::vector<uint8_t> EmfClipStorm(int Holes);
// WMF: the same with META_EXCLUDECLIPRECT.
std::vector<uint8_t> WmfClipStorm(int Holes);
// EMF: a clip grid of Columns x Rows pieces (full-height and full-width one-pixel cuts), then
// Saves times an EMR_SAVEDC and one more one-pixel hole, then a red rectangle.
std::vector<uint8_t> EmfSavedRegion(int Columns, int Rows, int Saves);
// EMF: the same grid of 512 x 384 pieces, then Figures figures drawn under it: three-pixel
// rectangles each after one more hole, or (Lines) one-pixel lines across the picture.
std::vector<uint8_t> EmfFiguresUnderGrid(int Figures, bool Lines);
// EMF: an extended cosmetic pen with Entries user-style dash lengths, then Times times
// selected and saved, then a line drawn with it.
std::vector<uint8_t> EmfDashedPenSaves(int Entries, int Times);
// WMF: an object table of Objects slots (at most 65,535) filled with brushes; then Churn
// times the last is deleted and a new one made (it takes the same, only free slot); then the
// last is selected for a rectangle.
std::vector<uint8_t> WmfManyObjects(int Objects, int Churn = 0);
// A polygon of Points vertices, each edge reaching nearly across the picture, so that most
// edges cross most others (a star of many points). The WMF form holds at most 32,767.
std::vector<uint8_t> EmfTangledPolygon(int Points);
std::vector<uint8_t> WmfTangledPolygon(int Points);
// EMF: Fonts different fonts of an EmPixels-pixel em, each drawing a line of text.
std::vector<uint8_t> EmfBigFonts(int Fonts, int EmPixels);
// Files of under 132 bytes whose headers give a natural size as large as the format can
// say: an EMF of 10^9 pixels a side (its bounds, with no frame), and a placeable WMF of
// 65,535 units at 1 per inch (6,291,360 pixels a side, the most a WMF header can give).
std::vector<uint8_t> EmfHugeFrame();
std::vector<uint8_t> WmfHugeFrame();

}  // namespace Hostile
