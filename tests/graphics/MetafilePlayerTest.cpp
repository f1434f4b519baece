// Lines, polygons, curves, paths and the mapping from logical units to pixels.
#include <gtest/gtest.h>

#include "graphics/MetafileCases.h"

namespace {

// Plays line, polygon, curve and path records and compares the result pixel by pixel with small
// pictures, then does the same for the transforms and map modes that turn logical units into
// pixels. Most figures come from EmfOfSize, whose frame equals the surface, so that without a
// transform one unit is one pixel. RedFill adds a red brush and no pen where the interior alone
// matters. Mapping and mode records must precede the figure they affect, because the player
// applies records in order.
constexpr uint32_t EmfPolyBezier = 2, EmfPolygon = 3, EmfPolyline = 4, EmfPolyPolygon = 8;
constexpr uint32_t EmfSetMapMode = 17, EmfSetPolyFillMode = 19, EmfSetViewportOrg = 12,
                   EmfSetWindowExt = 9, EmfSetViewportExt = 11;
constexpr uint32_t EmfBeginPath = 59, EmfEndPath = 60, EmfCloseFigure = 61, EmfFillPath = 62,
                   EmfStrokeAndFillPath = 63;
constexpr uint32_t PsGeometric = 0x00010000, PsEndCapSquare = 0x0100, PsEndCapFlat = 0x0200,
                   PsDot = 2;

// Red brush, no pen: a polygon's interior alone.
TEmfWriter RedFill(int Width, int Height) {
  TEmfWriter emf = EmfOfSize(Width, Height);
  emf.Brush(1, 0, RefRed).Select(1).Select(StockNullPen);
  return emf;
}

// After four words of bounds the record holds the number of polygons, 2, the total of points, 8,
// and the points of each, 4 and 4; the coordinates follow in one run. FillMode 1 is alternate and
// 2 is winding.
std::vector<uint8_t> NestedSquares(uint32_t FillMode) {
  // Both squares run the same way round: the inner one winds twice.
  return RedFill(6, 6)
      .Mode(EmfSetPolyFillMode, FillMode)
      .Record(EmfPolyPolygon, TEmfWriter::Ints({0, 0, 0, 0, 2, 8, 4, 4, 0, 0, 6, 0,
                                                6, 6, 0, 6, 2, 2, 4, 2, 4, 4, 2, 4}))
      .Bytes();
}

TEST(MetafilePlayer, FillsPolygonsByPixelCentresWithEitherRule) {
  // Fills leave out the right and bottom edges: a square from 1 to 5 covers columns 1 to 4. The
  // triangle's slanted edge reaches x = 6 - y, so row 4 ends before 2 and keeps columns 0 and 1.
  // The default pen does draw on the vertices, so the outlined polygon reaches column 4 and row 3.
  CheckPictures({
      MetafileCase("square covers right and bottom edges' inside only",
                   RedFill(6, 5).Poly(EmfPolygon, {1, 1, 5, 1, 5, 4, 1, 4}).Bytes(),
                   {"......", ".RRRR.", ".RRRR.", ".RRRR.", "......"}),
      MetafileCase("triangle", RedFill(6, 5).Poly(EmfPolygon, {0, 0, 6, 0, 0, 6}).Bytes(),
                   {"RRRRRR", "RRRRR.", "RRRR..", "RRR...", "RR...."}),
      MetafileCase("alternate leaves the doubly wound square open", NestedSquares(1),
                   {"RRRRRR", "RRRRRR", "RR..RR", "RR..RR", "RRRRRR", "RRRRRR"}),
      MetafileCase("winding fills it", NestedSquares(2),
                   {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}),
      MetafileCase("polygon with the default pen outlines every vertex",
                   EmfOfSize(6, 5).Poly(EmfPolygon, {1, 1, 4, 1, 4, 3, 1, 3}).Bytes(),
                   {"......", ".KKKK.", ".KWWK.", ".KKKK.", "......"}),
  });
}

TEST(MetafilePlayer, DrawsCosmeticLinesWithoutTheirLastPixel) {
  // Where segments join, the next one draws the shared point, so just the final point is missing:
  // the first polyline stops at (5, 2), not (5, 3). The dots take columns 0 to 2 and 6 to 8, and
  // transparent mode leaves the gaps alone. Record 6 starts at the current position and moves it
  // to (3, 3), from where the last line runs left and omits (0, 3).
  CheckPictures({
      MetafileCase("polyline", EmfOfSize(7, 5).Poly(EmfPolyline, {0, 0, 5, 0, 5, 3}).Bytes(),
                   {"KKKKKK.", ".....K.", ".....K.", ".......", "......."}),
      MetafileCase("move and line, shallow slope",
                   EmfOfSize(7, 3).MoveTo(0, 0).LineTo(6, 2).Bytes(),
                   {"KK.....", "..KKK..", ".....K."}),
      MetafileCase("steep, right to left", EmfOfSize(4, 5).MoveTo(3, 0).LineTo(0, 4).Bytes(),
                   {"...K", "..K.", "..K.", ".K..", "...."}),
      MetafileCase("dotted: three on, three off",
                   EmfOfSize(10, 1)
                       .Pen(1, PsDot, 1, RefRed)
                       .Select(1)
                       .Mode(18, 1)
                       .MoveTo(0, 0)
                       .LineTo(10, 0)
                       .Bytes(),
                   {"RRR...RRR."}),
      MetafileCase("polyline from the current position, which moves on",
                   EmfOfSize(6, 4).MoveTo(0, 0).Poly(6, {3, 0, 3, 3}).LineTo(0, 3).Bytes(),
                   {"KKKK..", "...K..", "...K..", ".KKK.."}),
      MetafileCase(
          "two polylines in one record",
          EmfOfSize(5, 3)
              .Record(7, TEmfWriter::Ints({0, 0, 0, 0, 2, 4, 2, 2, 0, 0, 4, 0, 0, 2, 4, 2}))
              .Bytes(),
          {"KKKK.", ".....", "KKKK."}),
  });
}

TEST(MetafilePlayer, OutlinesWidePensWithTheirCaps) {
  // Five pixels wide from (3,3) to (7,3): the pen covers rows 0.5 to 5.5, and the caps reach
  // 2.5 beyond the ends or not at all.
  auto line = [](uint32_t Style) {
    return EmfOfSize(11, 7)
        .ExtPen(1, PsGeometric | Style, 5, RefRed)
        .Select(1)
        .MoveTo(3, 3)
        .LineTo(7, 3)
        .Bytes();
  };
  const std::string_view empty = "...........";
  // Pixels count by their integer coordinates. Flat ends run from 3 to 7 and leave out 7, giving
  // columns 3 to 6; square ones run from 0.5 to 9.5, giving 1 to 9. A round cap two rows from the
  // axis reaches sqrt(2.5 * 2.5 - 2 * 2) = 1.5 beyond the ends, from 1.5 to 8.5, giving columns 2
  // to 8.
  const std::string_view flat = "...RRRR....", square = ".RRRRRRRRR.", narrow = "..RRRRRRR..";
  CheckPictures({
      MetafileCase("flat", line(PsEndCapFlat), {empty, flat, flat, flat, flat, flat, empty}),
      MetafileCase("square", line(PsEndCapSquare),
                   {empty, square, square, square, square, square, empty}),
      MetafileCase("round", line(0), {empty, narrow, square, square, square, narrow, empty}),
  });
}

TEST(MetafilePlayer, FlattensBeziers) {
  // Control points on a line make a line; the arch peaks at three quarters of its control height.
  CheckPictures({MetafileCase("straight",
                              EmfOfSize(8, 3).Poly(EmfPolyBezier, {0, 1, 2, 1, 4, 1, 7, 1}).Bytes(),
                              {"........", "KKKKKKK.", "........"})});
  TSurface arch(9, 9, Back);
  PlayMetafile(EmfOfSize(9, 9).Poly(EmfPolyBezier, {0, 0, 0, 8, 8, 8, 8, 0}).Bytes(), arch,
               arch.BoundsRect());
  // At the middle of the curve x is 4 and y is 0.75 * 8 = 6, its greatest value, so row 7 below
  // must stay untouched.
  EXPECT_EQ(arch.At(4, 6), Black) << PictureOf(arch, Palette);
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(arch.At(x, 7), Back) << x;
    bool touched = false;
    // Looks for black anywhere in the column: a gap between flattened pieces would leave some
    // column without any.
    for (int y = 0; y < 7; ++y) touched |= arch.At(x, y) == Black;
    EXPECT_TRUE(touched) << x;
  }
  EXPECT_EQ(arch.At(8, 0), Back);  // the last pixel is left out
}

TEST(MetafilePlayer, FillsAndStrokesPaths) {
  // The figure's last side, from (1, 4) back to (1, 1), comes from the close record. Records
  // between begin and end only collect the outline; the Paint record, whose four words are bounds,
  // draws it.
  auto path = [](uint32_t Paint) {
    return EmfOfSize(6, 5)
        .Brush(1, 0, RefRed)
        .Select(1)
        .Record(EmfBeginPath, {})
        .MoveTo(1, 1)
        .LineTo(5, 1)
        .LineTo(5, 4)
        .LineTo(1, 4)
        .Record(EmfCloseFigure, {})
        .Record(EmfEndPath, {})
        .Record(Paint, {0, 0, 0, 0})
        .Bytes();
  };
  // Filling covers columns 1 to 4 and ignores the selected default pen. Stroking also draws on the
  // far corner (5, 4), and being closed the outline has no missing last pixel.
  CheckPictures({
      MetafileCase("fill", path(EmfFillPath), {"......", ".RRRR.", ".RRRR.", ".RRRR.", "......"}),
      MetafileCase("stroke and fill", path(EmfStrokeAndFillPath),
                   {"......", ".KKKKK", ".KRRRK", ".KRRRK", ".KKKKK"}),
      MetafileCase("nothing is drawn while the path is open",
                   EmfOfSize(4, 2).Record(EmfBeginPath, {}).MoveTo(0, 0).LineTo(4, 0).Bytes(),
                   {"....", "...."}),
  });
}

TEST(MetafilePlayer, MapsThroughWorldTransformsAndMapModes) {
  // The quarter turn maps (x, y) to (5 - y, x), so the corner (4, 2) lands on (3, 4) and fills
  // columns 3 and 4. In the combined case mode 2 puts the new scale before the earlier move: 0 to
  // 1 becomes 0 to 2, then 1 to 3; the other order would give 2 to 4. Anisotropic scales 50 units
  // to 50 * 8 / 100 = 4 across and 50 * 6 / 100 = 3 down, while isotropic uses the smaller factor,
  // 0.06, both ways.
  CheckPictures({
      MetafileCase("scaled and moved",
                   RedFill(6, 6)
                       .Transform(2, 0, 0, 2, 1, 1)
                       .Poly(EmfPolygon, {0, 0, 2, 0, 2, 2, 0, 2})
                       .Bytes(),
                   {"......", ".RRRR.", ".RRRR.", ".RRRR.", ".RRRR.", "......"}),
      MetafileCase("turned a quarter",
                   RedFill(6, 6)
                       .Transform(0, 1, -1, 0, 5, 0)
                       .Poly(EmfPolygon, {0, 0, 4, 0, 4, 2, 0, 2})
                       .Bytes(),
                   {"...RR.", "...RR.", "...RR.", "...RR.", "......", "......"}),
      MetafileCase("combined: moved, then scaled on the left",
                   RedFill(6, 6)
                       .Transform(1, 0, 0, 1, 1, 0)
                       .Transform(2, 0, 0, 2, 0, 0, 2)
                       .Poly(EmfPolygon, {0, 0, 1, 0, 1, 1, 0, 1})
                       .Bytes(),
                   {".RR...", ".RR...", "......", "......", "......", "......"}),
      // 0.1 mm per unit at 4 pixels per mm, y up from the viewport origin.
      MetafileCase("lometric",
                   RedFill(6, 6)
                       .Mode(EmfSetMapMode, 2)
                       .Record(EmfSetViewportOrg, {0, 6})
                       .Poly(EmfPolygon, {0, 0, 10, 0, 10, 10, 0, 10})
                       .Bytes(),
                   {"......", "......", "RRRR..", "RRRR..", "RRRR..", "RRRR.."}),
      MetafileCase("anisotropic",
                   RedFill(8, 6)
                       .Mode(EmfSetMapMode, 8)
                       .Record(EmfSetWindowExt, {100, 100})
                       .Record(EmfSetViewportExt, {8, 6})
                       .Poly(EmfPolygon, {0, 0, 50, 0, 50, 50, 0, 50})
                       .Bytes(),
                   {"RRRR....", "RRRR....", "RRRR....", "........", "........", "........"}),
      MetafileCase("isotropic keeps the smaller scale",
                   RedFill(8, 6)
                       .Mode(EmfSetMapMode, 7)
                       .Record(EmfSetWindowExt, {100, 100})
                       .Record(EmfSetViewportExt, {8, 6})
                       .Poly(EmfPolygon, {0, 0, 50, 0, 50, 50, 0, 50})
                       .Bytes(),
                   {"RRR.....", "RRR.....", "RRR.....", "........", "........", "........"}),
  });
}

TEST(MetafilePlayer, ScalesThePictureFromItsFrameToTheDestination) {
  // A 4x3 picture drawn twice as large, at an offset; WMF and EMF alike.
  const std::vector<uint8_t> wmf = TWmfWriter()
                                       .Placeable(0, 0, 4, 3)
                                       .Objects(2)
                                       .Brush(0, RefRed)
                                       .Select(0)
                                       .Pen(5, 0, 0)
                                       .Select(1)
                                       .Polygon({1, 1, 3, 1, 3, 2, 1, 2})
                                       .Bytes();
  const std::vector<uint8_t> emf = RedFill(4, 3).Poly(EmfPolygon, {1, 1, 3, 1, 3, 2, 1, 2}).Bytes();
  const TSurface expected = SurfaceFromPicture(
      {"..........", "..........", "..........", "....RRRR..", "....RRRR..", ".........."},
      Palette);
  for (const auto& bytes : {wmf, emf}) {
    TSurface actual(10, 6, Back);
    // The destination is 8 x 6, twice the frame, so (1, 1) goes to 2 + 2 = 4, 1 + 2 = 3 and (3, 2)
    // to 8, 5: columns 4 to 7 of rows 3 and 4. Its bottom, 7, lies one row below the surface, so
    // the canvas clip matters here too.
    PlayMetafile(bytes, actual, Rect(2, 1, 10, 7));
    EXPECT_TRUE(SurfacesEqual(expected, actual, "scaled")) << PictureOf(actual, Palette);
  }
}

}  // namespace
