/*
 * Runs DecodeMetafile on WMF and EMF files built in memory, sound and broken. The helpers turn a
 * bitmap into the 16-bit words or 32-bit values of a record, and the TWmfWriter and TEmfWriter
 * chains put records into whole files, which Bytes() hands over. Broken files are either finished
 * bytes patched at fixed offsets or files written with wrong counts, sizes or slots. The other
 * tests look into the returned TMetafileRecords, where Records holds the drawing steps and Points,
 * Pens and Bitmaps the data beside them.
 */
#include <gtest/gtest.h>

#include <string>

#include "imaging/MetafileReader.h"
#include "imaging/MetafileTestWriter.h"
#include "objects/Exception.h"

namespace {

constexpr uint16_t WmfSelectObject = 0x012D;
constexpr uint16_t WmfPolygon = 0x0324;
constexpr uint16_t WmfStretchDib = 0x0F43;
constexpr uint32_t EmfPolygon = 3;
constexpr uint32_t EmfPolyPolygon = 8;

// A 1x1 24-bit DIB, and the same with its rows cut short.
std::vector<uint8_t> SmallDib() { return MakeDib(Layout(1, 1, 24, {0, 0, 255, 0})); }

// Packs two bytes to a word, low byte first, as WMF stores its parameters. An odd last byte gets a
// zero high byte.
std::vector<int> DibWords(const std::vector<uint8_t>& Dib) {
  std::vector<int> words;
  for (size_t i = 0; i < Dib.size(); i += 2)
    words.push_back(Dib[i] | (i + 1 < Dib.size() ? Dib[i + 1] << 8 : 0));
  return words;
}

// Eleven words precede the bitmap: raster operation 0x00CC0020 with its low word first, colour
// usage, then height, width, y and x of the source and of the destination. The extents stay 1x1
// whatever the size of Dib.
std::vector<int> StretchDibWords(const std::vector<uint8_t>& Dib) {
  std::vector<int> words = {0x0020, 0x00CC, 0, 1, 1, 0, 0, 1, 1, 0, 0};
  for (int w : DibWords(Dib)) words.push_back(w);
  return words;
}

// A DIB of a bit count no bitmap has.
std::vector<uint8_t> BadDib() { return MakeDib(Layout(1, 1, 7, {0, 0, 0, 0})); }

// EMR_STRETCHDIBITS copying a 1x1 Dib, which follows the fixed fields.
std::vector<uint32_t> StretchDiBitsValues(const std::vector<uint8_t>& Dib) {
  // Everything after the 40-byte header counts as pixel data, so Dib must have no colour table and
  // at least 40 bytes, or the subtraction wraps. A 44-byte Dib gives 4.
  const uint32_t bits = uint32_t(Dib.size() - 40);
  // Offsets count from the start of the record: 8 bytes of type and size plus 18 values of 4 bytes
  // put the header at 80, and its 40 bytes put the pixels at 120. Another fixed field would shift
  // both.
  std::vector<uint32_t> values = {0, 0,  0,  0,   0,    0, 0,          0, 1,
                                  1, 80, 40, 120, bits, 0, 0x00CC0020, 1, 1};
  // Four bytes are read per step, so the length of Dib must be a multiple of 4.
  for (size_t i = 0; i < Dib.size(); i += 4)
    values.push_back(Dib[i] | Dib[i + 1] << 8 | Dib[i + 2] << 16 | uint32_t(Dib[i + 3]) << 24);
  return values;
}

struct TBadCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
};

std::vector<TBadCase> BadWmfCases() {
  // Byte 20 is the low byte of the placeable header's checksum, after key, handle, box, units per
  // inch and a reserved field (4 + 2 + 8 + 2 + 4).
  std::vector<uint8_t> badChecksum = TWmfWriter().Placeable(0, 0, 100, 100).Bytes();
  badChecksum[20] ^= 1;
  std::vector<uint8_t> badType = TWmfWriter().Bytes();
  badType[0] = 3;
  std::vector<uint8_t> badHeaderSize = TWmfWriter().Bytes();
  badHeaderSize[2] = 8;
  std::vector<uint8_t> zeroSize = TWmfWriter().Rectangle(0, 0, 1, 1).Bytes();
  zeroSize[18] = 0;  // the rectangle's record size
  // The header takes 18 bytes, so byte 18 is the low byte of the first record's size in words. A
  // rectangle needs 7; 200 reaches beyond the end.
  std::vector<uint8_t> tooLong = TWmfWriter().Rectangle(0, 0, 1, 1).Bytes();
  tooLong[18] = 200;
  std::vector<uint8_t> cutShort = TWmfWriter().Rectangle(0, 0, 1, 1).Bytes(false);
  cutShort.resize(cutShort.size() - 2);
  // Dropping 4 bytes takes away the single pixel row, 3 bytes padded to 4. The record around it
  // stays well formed, so the refusal has to come from the bitmap.
  std::vector<uint8_t> shortDib = SmallDib();
  shortDib.resize(shortDib.size() - 4);
  return {
      {"nothing", {}},
      {"not a metafile", {'B', 'M', 0, 0, 0, 0}},
      {"placeable checksum", badChecksum},
      {"header type", badType},
      {"header size", badHeaderSize},
      {"record size zero", zeroSize},
      {"record longer than the file", tooLong},
      {"file ends inside a record", cutShort},
      {"points past the record", TWmfWriter().Record(WmfPolygon, {1000, 0, 0}).Bytes()},
      {"select past the table", TWmfWriter().Objects(1).Record(WmfSelectObject, {1}).Bytes()},
      {"delete past the table", TWmfWriter().Objects(2).Delete(2).Bytes()},
      {"table full", TWmfWriter().Objects(1).Pen(0, 1, 0).Brush(0, 0).Bytes()},
      {"bitmap refused", TWmfWriter().Record(WmfStretchDib, StretchDibWords(shortDib)).Bytes()},
  };
}

// Slot 0 belongs to the metafile itself, so a table of 2 handles has just slot 1 to give. The
// figure case states 2 points in total but 3 in its one figure. The first bitmap case names
// offsets 80 and 120 in a record that ends at 80.
std::vector<TBadCase> BadEmfCases() {
  return {
      {"signature", TEmfWriter().Signature(0x464D4521).Bytes()},
      {"record size zero", TEmfWriter().RawRecord(43, 0, {0, 0, 1, 1}).Bytes()},
      {"record size not in words", TEmfWriter().RawRecord(43, 26, {0, 0, 1, 1}).Bytes()},
      {"record longer than the file", TEmfWriter().RawRecord(43, 4000, {0, 0, 1, 1}).Bytes()},
      {"points past the record",
       TEmfWriter().Record(EmfPolygon, {0, 0, 0, 0, 0xFFFFFFFF, 1, 2}).Bytes()},
      {"figure counts do not add up",
       TEmfWriter().Record(EmfPolyPolygon, {0, 0, 0, 0, 1, 2, 3, 0, 0, 1, 1}).Bytes()},
      {"object slot 0", TEmfWriter().Handles(2).Pen(0, 0, 1, 0).Bytes()},
      {"object past the table", TEmfWriter().Handles(2).Brush(2, 0, 0).Bytes()},
      {"select past the table", TEmfWriter().Handles(2).Select(5).Bytes()},
      {"bitmap past the record",
       TEmfWriter()
           .Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0x00CC0020, 1, 1})
           .Bytes()},
      {"bitmap refused", TEmfWriter().Record(81, StretchDiBitsValues(BadDib())).Bytes()},
  };
}

TEST(MetafileReader, RefusesBrokenFilesWithTheMetafileMessage) {
  std::vector<TBadCase> cases = BadWmfCases();
  for (TBadCase& c : BadEmfCases()) cases.push_back(std::move(c));
  for (const TBadCase& c : cases) {
    try {
      DecodeMetafile(c.Bytes);
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message().Str(), "Metafile is not valid") << c.Name;
    }
  }
}

TEST(MetafileReader, ReadsThePlaceableHeaderAndTheEmfFrame) {
  const TMetafileRecords wmf =
      DecodeMetafile(TWmfWriter().Placeable(-10, 20, 1430, 740, 720).Bytes());
  EXPECT_EQ(wmf.Kind, TMetafileKind::PlaceableWmf);
  EXPECT_EQ(wmf.Frame.Box.Left, -10);
  EXPECT_EQ(wmf.Frame.Box.Bottom, 740);
  EXPECT_EQ(wmf.Frame.UnitsPerInch, 720u);

  const TMetafileRecords emf =
      DecodeMetafile(TEmfWriter().Frame(0, 0, 5080, 2540).Handles(3).Bytes());
  EXPECT_EQ(emf.Kind, TMetafileKind::Emf);
  EXPECT_EQ(emf.Frame.Frame.Right, 5080);
  EXPECT_EQ(emf.Frame.DevicePixels.X, 1000);
  EXPECT_EQ(emf.Frame.DeviceMicrometres.X, 250000);
  EXPECT_EQ(emf.ObjectSlots, 3u);
}

TEST(MetafileReader, PlainWmfTakesItsWindowOrTheBoxItsCoordinatesSpan) {
  // The window alone gives the box: 5 + 300 = 305 and 6 + 200 = 206. The rectangle starts at 0,
  // outside the window, and must not widen it.
  const TMetafileRecords window = DecodeMetafile(
      TWmfWriter().WindowOrg(5, 6).WindowExt(300, 200).Rectangle(0, 0, 9, 9).Bytes());
  EXPECT_EQ(window.Kind, TMetafileKind::Wmf);
  EXPECT_EQ(window.Frame.Box.Left, 5);
  EXPECT_EQ(window.Frame.Box.Right, 305);
  EXPECT_EQ(window.Frame.Box.Bottom, 206);

  // With no window set, the line's end at (70, 5) stretches the rectangle's box to the right and
  // upwards; left 10 and bottom 40 stay.
  const TMetafileRecords span =
      DecodeMetafile(TWmfWriter().Rectangle(10, 20, 50, 40).LineTo(70, 5).Bytes());
  EXPECT_EQ(span.Frame.Box.Left, 10);
  EXPECT_EQ(span.Frame.Box.Top, 5);
  EXPECT_EQ(span.Frame.Box.Right, 70);
  EXPECT_EQ(span.Frame.Box.Bottom, 40);
}

// Objects take the lowest free slot, so a file may reuse a deleted object's number.
TEST(MetafileReader, AssignsWmfObjectsTheLowestFreeSlot) {
  const TMetafileRecords records = DecodeMetafile(
      TWmfWriter().Objects(2).Pen(0, 1, 0).Brush(0, 0).Delete(0).Brush(1, 0).Bytes());
  std::vector<uint32_t> slots;
  for (const TMetaRecord& record : records.Records)
    if (auto* create = std::get_if<Meta::TCreateObject>(&record)) slots.push_back(create->Slot);
  EXPECT_EQ(slots, (std::vector<uint32_t>{0, 1, 0}));
}

// Deleting a slot twice frees it once; a table with no free slot left refuses the file.
TEST(MetafileReader, ReusesDeletedWmfSlotsLowestFirst) {
  TWmfWriter file;
  // Three brushes fill slots 0 to 2, and the deletes leave 0 and 2 free. Were slot 0 freed twice,
  // the second new brush would get 0 again instead of 2.
  file.Objects(3).Brush(0, 0).Brush(0, 0).Brush(0, 0).Delete(2).Delete(0).Delete(0);
  file.Brush(0, 0).Brush(0, 0);
  const TMetafileRecords records = DecodeMetafile(file.Bytes());
  std::vector<uint32_t> slots;
  for (const TMetaRecord& record : records.Records)
    if (auto* create = std::get_if<Meta::TCreateObject>(&record)) slots.push_back(create->Slot);
  EXPECT_EQ(slots, (std::vector<uint32_t>{0, 1, 2, 0, 2}));
  EXPECT_THROW(DecodeMetafile(file.Brush(0, 0).Bytes()), EInvalidGraphic);
}

// The platform makes no pen of more than 16 dash and gap lengths: further ones are ignored,
// but must still lie inside the record.
TEST(MetafileReader, KeepsAnExtendedPensFirstSixteenDashes) {
  // Style 7 is PS_USERSTYLE, whose dash lengths follow Count. Count is what the record states and
  // Present how many lengths it holds, so the two can disagree.
  auto pen = [](uint32_t Count, uint32_t Present) {
    std::vector<uint32_t> values = {1, 0, 0, 0, 0, 7, 1, 0, 0, 0, Count};
    for (uint32_t i = 0; i < Present; ++i) values.push_back(i + 1);
    return TEmfWriter().Handles(2).Record(95, values).Bytes();
  };
  const TMetafileRecords records = DecodeMetafile(pen(20, 20));
  ASSERT_EQ(records.Pens.size(), 1u);
  std::vector<uint32_t> first16(16);
  for (uint32_t i = 0; i < 16; ++i) first16[i] = i + 1;
  EXPECT_EQ(records.Pens[0].UserStyle, first16);
  EXPECT_EQ(DecodeMetafile(pen(3, 3)).Pens[0].UserStyle, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_THROW(DecodeMetafile(pen(20, 19)), EInvalidGraphic);
}

TEST(MetafileReader, ReadsSixteenAndThirtyTwoBitPointsAlike) {
  const TMetafileRecords wide =
      DecodeMetafile(TEmfWriter().Poly(EmfPolygon, {1, -2, 300, 4}).Bytes());
  // The 16-bit polygon record is number 86, 83 above the 32-bit one. The -2 must keep its sign
  // when widened.
  const TMetafileRecords narrow =
      DecodeMetafile(TEmfWriter().Poly16(EmfPolygon + 83, {1, -2, 300, 4}).Bytes());
  const TMetafileRecords wmf = DecodeMetafile(TWmfWriter().Polygon({1, -2, 300, 4}).Bytes());
  for (const TMetafileRecords* r : {&wide, &narrow, &wmf}) {
    ASSERT_EQ(r->Points.size(), 2u);
    EXPECT_EQ(r->Points[0].Y, -2);
    EXPECT_EQ(r->Points[1].X, 300);
    ASSERT_EQ(r->Records.size(), 1u);
    EXPECT_EQ(std::get<Meta::TPoly>(r->Records[0]).Kind, Meta::TPolyKind::Polygon);
  }
}

TEST(MetafileReader, SkipsRecordsItDoesNotKnowAndStopsAtTheEnd) {
  const TMetafileRecords wmf =
      DecodeMetafile(TWmfWriter().Record(0x0626, {1, 2, 3}).Rectangle(0, 0, 2, 2).Bytes());
  EXPECT_EQ(wmf.Records.size(), 1u);
  std::vector<uint8_t> emf = TEmfWriter().Record(70, {0, 1, 2}).Rectangle(0, 0, 2, 2).Bytes();
  emf.insert(emf.end(), {0xFF, 0xFF, 0xFF});  // after the end record: not looked at
  EXPECT_EQ(DecodeMetafile(emf).Records.size(), 1u);
}

TEST(MetafileReader, DecodesEmbeddedBitmaps) {
  const TMetafileRecords wmf =
      DecodeMetafile(TWmfWriter().Record(WmfStretchDib, StretchDibWords(SmallDib())).Bytes());
  const TMetafileRecords emf =
      DecodeMetafile(TEmfWriter().Record(81, StretchDiBitsValues(SmallDib())).Bytes());
  // The stored bytes 0, 0, 255 are blue, green and red, so the pixel is red. The blit's Bitmap is
  // an index into Bitmaps.
  for (const TMetafileRecords* r : {&wmf, &emf}) {
    ASSERT_EQ(r->Bitmaps.size(), 1u);
    EXPECT_EQ(r->Bitmaps[0].At(0, 0), PixelRGB(255, 0, 0));
    ASSERT_EQ(r->Records.size(), 1u);
    EXPECT_EQ(std::get<Meta::TBlit>(r->Records[0]).Bitmap, 0);
  }
}

TEST(MetafileReader, KeepsEmbeddedBitmapsWithinItsPixelLimit) {
  // 48 bytes are 4 rows of 12, which need no padding. One bitmap has 16 pixels and would fit a
  // limit of 31, so the refusal below shows that the limit holds for both together.
  const std::vector<uint8_t> dib = MakeDib(Layout(4, 4, 24, std::vector<uint8_t>(48, 0)));
  TWmfWriter file;
  file.Record(WmfStretchDib, StretchDibWords(dib)).Record(WmfStretchDib, StretchDibWords(dib));
  TMetafileLimits limits;
  limits.MaxBitmapPixels = 32;
  EXPECT_NO_THROW(DecodeMetafile(file.Bytes(), limits));
  limits.MaxBitmapPixels = 31;
  EXPECT_THROW(DecodeMetafile(file.Bytes(), limits), EInvalidGraphic);
}

}  // namespace
