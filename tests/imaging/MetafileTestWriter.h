/*
 * Collects records as flat lists of 16-bit or 32-bit values through chained calls, then turns them
 * into a file in Bytes, which adds the headers and works out the total size. Records keep the
 * order of the calls, while header settings may come at any point before Bytes. Arguments are not
 * checked against each other, which lets tests write files that contradict themselves. Bytes
 * changes nothing in the writer, so one writer can produce its file repeatedly.
 */
#pragma once
// Builds small WMF and EMF files in memory for the reader and player tests, so each case
// states its records next to what it expects. Parameters are given as stored (WMF: reversed
// argument order, 16-bit words; EMF: 32-bit values after each record's type and size).
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "imaging/BmpTestWriter.h"

// Everything is kept in 16-bit words, and sizes in the file count words too, not bytes.
class TWmfWriter {
 public:
  // A placeable header with this bounding box and units per inch; without it, a plain file.
  TWmfWriter& Placeable(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom,
                        uint16_t Inch = 1440) {
    FPlaceable = true;
    FBox[0] = Left, FBox[1] = Top, FBox[2] = Right, FBox[3] = Bottom;
    FInch = Inch;
    return *this;
  }
  // Sets the object table size in the header. Pen and Brush do not raise it, so a file that
  // creates objects has to state it.
  TWmfWriter& Objects(uint16_t Count) {
    FObjects = Count;
    return *this;
  }
  TWmfWriter& Record(uint16_t Function, std::initializer_list<int> Words) {
    return Record(Function, std::vector<int>(Words));
  }
  TWmfWriter& Record(uint16_t Function, const std::vector<int>& Words) {
    // The size includes its own two words and the function word: a rectangle with 4 parameters
    // gives 7, 0, 0x041B.
    PutWords(FRecords, {int(Words.size() + 3), int((Words.size() + 3) >> 16), Function});
    // Keeps the low 16 bits, so -2 is stored as 0xFFFE.
    for (int w : Words) FRecords.push_back(uint16_t(w));
    return *this;
  }
  // A record with raw bytes after the function (padded to a word).
  TWmfWriter& RecordBytes(uint16_t Function, const std::vector<uint8_t>& Bytes) {
    // Rounds up: 5 bytes take 3 words, and the high byte of the last one is 0.
    const size_t words = (Bytes.size() + 1) / 2;
    PutWords(FRecords, {int(words + 3), int((words + 3) >> 16), Function});
    for (size_t i = 0; i < words; ++i)
      FRecords.push_back(
          uint16_t(Bytes[2 * i] | (2 * i + 1 < Bytes.size() ? Bytes[2 * i + 1] << 8 : 0)));
    return *this;
  }

  // Common records, with arguments in call order.
  TWmfWriter& Rectangle(int L, int T, int R, int B) { return Record(0x041B, {B, R, T, L}); }
  TWmfWriter& Ellipse(int L, int T, int R, int B) { return Record(0x0418, {B, R, T, L}); }
  TWmfWriter& MoveTo(int X, int Y) { return Record(0x0214, {Y, X}); }
  TWmfWriter& LineTo(int X, int Y) { return Record(0x0213, {Y, X}); }
  TWmfWriter& WindowOrg(int X, int Y) { return Record(0x020B, {Y, X}); }
  TWmfWriter& WindowExt(int X, int Y) { return Record(0x020C, {Y, X}); }
  TWmfWriter& MapMode(int Mode) { return Record(0x0103, {Mode}); }
  TWmfWriter& Pen(int Style, int Width, uint32_t Color) {
    // The width is stored as a point whose y is 0, and the colour as two words, low word first.
    return Record(0x02FA, {Style, Width, 0, int(Color & 0xFFFF), int(Color >> 16)});
  }
  TWmfWriter& Brush(int Style, uint32_t Color, int Hatch = 0) {
    return Record(0x02FC, {Style, int(Color & 0xFFFF), int(Color >> 16), Hatch});
  }
  // Slot is the number the reader gave the object. WMF create records carry none, so it follows
  // from the order of creations and deletions.
  TWmfWriter& Select(int Slot) { return Record(0x012D, {Slot}); }
  TWmfWriter& Delete(int Slot) { return Record(0x01F0, {Slot}); }
  // XY holds x, y pairs. Unlike the arguments of other records, points are stored x first, after
  // their count: {1, -2, 300, 4} becomes 2, 1, -2, 300, 4.
  TWmfWriter& Poly(uint16_t Function, std::initializer_list<int> XY) {
    std::vector<int> words{int(XY.size() / 2)};
    words.insert(words.end(), XY.begin(), XY.end());
    return Record(Function, words);
  }
  TWmfWriter& Polygon(std::initializer_list<int> XY) { return Poly(0x0324, XY); }
  TWmfWriter& Polyline(std::initializer_list<int> XY) { return Poly(0x0325, XY); }

  // The file; End adds META_EOF.
  std::vector<uint8_t> Bytes(bool End = true) const {
    std::vector<uint16_t> words;
    if (FPlaceable) {
      // The key 0x9AC6CDD7 low word first, a zero handle, the box, the units per inch and two
      // reserved words: ten words in all.
      PutWords(words, {0xCDD7, 0x9AC6, 0, FBox[0], FBox[1], FBox[2], FBox[3], FInch, 0, 0});
      uint16_t checksum = 0;
      // XOR of the ten words so far. This must run before anything else is added to words.
      for (uint16_t w : words) checksum ^= w;
      words.push_back(checksum);
    }
    std::vector<uint16_t> body = FRecords;
    // The end record is only its size of 3 words and function 0. It goes into a copy, so the
    // writer's own records stay open for more.
    if (End) PutWords(body, {3, 0, 0});
    // Counts the 9 header words and the records, but not the placeable header: one rectangle with
    // the end record gives 9 + 7 + 3 = 19.
    const size_t total = 9 + body.size();
    // Type, header size in words, version, file size low word first and object count. The largest
    // record size and the parameter count stay 0.
    PutWords(words, {2, 9, 0x0300, int(total & 0xFFFF), int(total >> 16), FObjects, 0, 0, 0});
    words.insert(words.end(), body.begin(), body.end());
    std::vector<uint8_t> bytes;
    // Low byte first, whatever the byte order of the machine.
    for (uint16_t w : words) bytes.push_back(uint8_t(w)), bytes.push_back(uint8_t(w >> 8));
    return bytes;
  }

 private:
  static void PutWords(std::vector<uint16_t>& Out, std::initializer_list<int> Words) {
    for (int w : Words) Out.push_back(uint16_t(w));
  }

  bool FPlaceable = false;
  // Left, top, right, bottom; written only after Placeable has been called.
  int FBox[4] = {0, 0, 0, 0};
  uint16_t FInch = 1440;
  uint16_t FObjects = 0;
  // Finished records without header or end record, which Bytes adds.
  std::vector<uint16_t> FRecords;
};

// Gives the bit pattern of a float, as EMF stores it; a plain conversion would turn 1.0 into 1
// instead of 0x3F800000.
inline uint32_t FloatBits(float Value) {
  uint32_t bits;
  std::memcpy(&bits, &Value, 4);
  return bits;
}

// Works in 32-bit values, but sizes in the file are in bytes. Objects name their slot themselves,
// unlike in WMF.
class TEmfWriter {
 public:
  // The header's frame in 0.01 mm and the recording device: by default 1000 pixels on 250 mm,
  // 4 pixels per millimetre, so a frame of 2500 is 100 device pixels.
  TEmfWriter& Frame(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
    FFrame[0] = Left, FFrame[1] = Top, FFrame[2] = Right, FFrame[3] = Bottom;
    return *this;
  }
  // The count includes the reserved slot 0, so using slots 1 to n takes n + 1 handles.
  TEmfWriter& Handles(uint16_t Count) {
    FHandles = Count;
    return *this;
  }
  TEmfWriter& Signature(uint32_t Value) {
    FSignature = Value;
    return *this;
  }
  TEmfWriter& Record(uint32_t Type, std::initializer_list<uint32_t> Values) {
    return Record(Type, std::vector<uint32_t>(Values));
  }
  TEmfWriter& Record(uint32_t Type, const std::vector<uint32_t>& Values) {
    FRecords.push_back(Type);
    // In bytes, with 8 for the type and this size: four values give 24.
    FRecords.push_back(uint32_t(8 + 4 * Values.size()));
    FRecords.insert(FRecords.end(), Values.begin(), Values.end());
    return *this;
  }
  // A record whose size field says Size whatever follows.
  TEmfWriter& RawRecord(uint32_t Type, uint32_t Size, const std::vector<uint32_t>& Values) {
    FRecords.push_back(Type);
    // Only the field is false: the next record still starts right after Values, not where Size
    // points.
    FRecords.push_back(Size);
    FRecords.insert(FRecords.end(), Values.begin(), Values.end());
    return *this;
  }

  // Common records, with arguments in call order.
  TEmfWriter& Rectangle(int L, int T, int R, int B) { return Record(43, Ints({L, T, R, B})); }
  TEmfWriter& Ellipse(int L, int T, int R, int B) { return Record(42, Ints({L, T, R, B})); }
  TEmfWriter& MoveTo(int X, int Y) { return Record(27, Ints({X, Y})); }
  TEmfWriter& LineTo(int X, int Y) { return Record(54, Ints({X, Y})); }
  TEmfWriter& Pen(uint32_t Slot, uint32_t Style, int Width, uint32_t Color) {
    return Record(38, {Slot, Style, uint32_t(Width), 0, Color});
  }
  TEmfWriter& ExtPen(uint32_t Slot, uint32_t Style, int Width, uint32_t Color) {
    // The four zeros after the slot say that no bitmap is attached. The pen itself follows, with a
    // solid brush and, as the last value, no custom dash entries.
    return Record(95, {Slot, 0, 0, 0, 0, Style, uint32_t(Width), 0, Color, 0, 0});
  }
  TEmfWriter& Brush(uint32_t Slot, uint32_t Style, uint32_t Color, uint32_t Hatch = 0) {
    return Record(39, {Slot, Style, Color, Hatch});
  }
  TEmfWriter& Select(uint32_t Slot) { return Record(37, {Slot}); }
  // Writes a record of the given type that has a single value.
  TEmfWriter& Mode(uint32_t Type, uint32_t Value) { return Record(Type, {Value}); }
  TEmfWriter& Transform(float M11, float M12, float M21, float M22, float Dx, float Dy,
                        uint32_t Mode = 4) {
    return Record(36, {FloatBits(M11), FloatBits(M12), FloatBits(M21), FloatBits(M22),
                       FloatBits(Dx), FloatBits(Dy), Mode});
  }
  // EMR_POLYGON and the like with 32-bit points; Type + 82 gives the 16-bit form.
  TEmfWriter& Poly(uint32_t Type, std::initializer_list<int> XY) {
    // Four zeros for the bounds, then the number of points, half the number of coordinates.
    std::vector<uint32_t> values{0, 0, 0, 0, uint32_t(XY.size() / 2)};
    for (int v : XY) values.push_back(uint32_t(v));
    return Record(Type, values);
  }
  TEmfWriter& Poly16(uint32_t Type, std::initializer_list<int> XY) {
    std::vector<uint32_t> values{0, 0, 0, 0, uint32_t(XY.size() / 2)};
    std::vector<int> xy(XY);
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
      values.push_back((uint32_t(xy[i]) & 0xFFFF) | (uint32_t(xy[i + 1]) << 16));
    return Record(Type, values);
  }

  std::vector<uint8_t> Bytes(bool End = true) const {
    std::vector<uint32_t> records = FRecords;
    // Type 14, 20 bytes, no palette entries, their offset, and the size once more as the last
    // value, as EMF requires.
    if (End) records.insert(records.end(), {14, 20, 0, 16, 20});
    // Type 1 and a size of 108 bytes, then the bounds in device pixels. These stay at 0 to 99 even
    // when Frame changes the frame.
    std::vector<uint32_t> header = {1, 108, 0, 0, 99, 99};
    for (int32_t v : FFrame) header.push_back(uint32_t(v));
    // The size of the whole file, header included: with only the end record 4 * (27 + 5) = 128.
    const uint32_t bytes = uint32_t(4 * (108 / 4 + records.size()));
    // With the ten values above these must make 27, to match the 108 bytes stated. The handle
    // count is a 16-bit field; widened to 32 bits, it also fills the reserved half with 0.
    header.insert(header.end(), {FSignature, 0x10000, bytes, 0, FHandles, 0, 0, 0, 1000, 1000, 250,
                                 250, 0, 0, 0, 250000, 250000});
    std::vector<uint8_t> out;
    for (uint32_t v : header) PutU32(out, out.size(), v);
    for (uint32_t v : records) PutU32(out, out.size(), v);
    return out;
  }

  // Lets signed coordinates go into a record, since a braced list of uint32_t does not take int
  // variables. Negative values wrap: -2 becomes 0xFFFFFFFE.
  static std::vector<uint32_t> Ints(std::initializer_list<int> Values) {
    std::vector<uint32_t> out;
    for (int v : Values) out.push_back(uint32_t(v));
    return out;
  }

 private:
  int32_t FFrame[4] = {0, 0, 2500, 2500};
  // Just the reserved slot 0, so no object can be created until Handles raises it.
  uint16_t FHandles = 1;
  // The bytes of " EMF" when stored low byte first.
  uint32_t FSignature = 0x464D4520;
  std::vector<uint32_t> FRecords;
};
