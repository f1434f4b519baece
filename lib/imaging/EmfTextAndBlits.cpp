// The EMF records that draw text and bitmaps.
#include "imaging/EmfParser.h"

using namespace Meta;

namespace {

constexpr uint32_t EtoPdy = 0x2000;  // the advances come in x, y pairs
constexpr uint32_t SrcCopy = 0x00CC0020;

}  // namespace

// Bounds, iGraphicsMode, exScale, eyScale, then EMRTEXT: the reference point, nChars,
// offString, fOptions, the rectangle, offDx; the string and the advances lie at their offsets
// from the start of the record.
void TEmfParser::ExtTextOut(bool Wide, TByteReader& Params, std::span<const uint8_t> Record) {
  Params.Skip(28);
  TMetaText text;
  text.Reference = ReadPointL(Params);
  const uint32_t count = Params.ReadU32();
  const uint32_t stringOffset = Params.ReadU32();
  text.Options = Params.ReadU32();
  text.Rect = ReadRectL(Params);
  const uint32_t advanceOffset = Params.ReadU32();

  TByteReader string = MetafileReader(Record);
  string.Seek(stringOffset);
  if (Wide) {
    RequireItems(string, count, 2);
    std::u16string units;
    units.reserve(count);
    for (uint32_t i = 0; i < count; ++i) units.push_back(string.ReadU16());
    text.Text = ToWindows1252(units);
  } else {
    std::span<const uint8_t> bytes = string.ReadBytes(count);
    text.Text.assign(bytes.begin(), bytes.end());
  }
  if (advanceOffset != 0 && count != 0) {
    const uint32_t stride = text.Options & EtoPdy ? 2 : 1;
    TByteReader advances = MetafileReader(Record);
    advances.Seek(advanceOffset);
    RequireItems(advances, count, 4 * stride);
    text.Advances.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      text.Advances.push_back(advances.ReadI32());
      if (stride == 2) advances.Skip(4);
    }
  }
  FOut.Add(TText{FOut.AddText(std::move(text))});
}

// EMR_BITBLT: Bounds, xDest, yDest, cxDest, cyDest, dwRop, xSrc, ySrc, xformSrc (24 bytes),
// crBkColorSrc, iUsageSrc, offBmiSrc, cbBmiSrc, offBitsSrc, cbBitsSrc; EMR_STRETCHBLT adds
// cxSrc, cySrc. Without a bitmap (cbBmiSrc 0) only the brush and the destination take part.
void TEmfParser::BitBlt(bool Stretch, TByteReader& Params, std::span<const uint8_t> Record) {
  Params.Skip(16);
  TBlit blit{ReadRectL(Params), {}, 0, -1, false};
  blit.Rop = Params.ReadU32();
  blit.Source.Left = Params.ReadI32();
  blit.Source.Top = Params.ReadI32();
  Params.Skip(32);
  const uint32_t offBmi = Params.ReadU32(), cbBmi = Params.ReadU32();
  const uint32_t offBits = Params.ReadU32(), cbBits = Params.ReadU32();
  blit.Source.Right = blit.Dest.Right;
  blit.Source.Bottom = blit.Dest.Bottom;
  if (Stretch) {
    blit.Source.Right = Params.ReadI32();
    blit.Source.Bottom = Params.ReadI32();
  }
  blit.Bitmap = Bitmap(Record, offBmi, cbBmi, offBits, cbBits);
  FOut.Add(blit);
}

// EMR_STRETCHDIBITS: Bounds, xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmiSrc, cbBmiSrc,
// offBitsSrc, cbBitsSrc, iUsageSrc, dwRop, cxDest, cyDest. EMR_SETDIBITSTODEVICE has the same
// start and copies at the source's size: iUsageSrc, iStartScan, cScans follow instead.
void TEmfParser::DibBits(bool Stretch, TByteReader& Params, std::span<const uint8_t> Record) {
  Params.Skip(16);
  TBlit blit{{}, {}, SrcCopy, -1, true};
  blit.Dest.Left = Params.ReadI32();
  blit.Dest.Top = Params.ReadI32();
  blit.Source = ReadRectL(Params);
  const uint32_t offBmi = Params.ReadU32(), cbBmi = Params.ReadU32();
  const uint32_t offBits = Params.ReadU32(), cbBits = Params.ReadU32();
  Params.Skip(4);
  blit.Dest.Right = blit.Source.Right;
  blit.Dest.Bottom = blit.Source.Bottom;
  if (Stretch) {
    blit.Rop = Params.ReadU32();
    blit.Dest.Right = Params.ReadI32();
    blit.Dest.Bottom = Params.ReadI32();
  }
  bool topDown = false;
  blit.Bitmap = Bitmap(Record, offBmi, cbBmi, offBits, cbBits, &topDown);
  blit.SourceFromBottom = !topDown;
  if (blit.Bitmap >= 0) FOut.Add(blit);
}

bool TEmfParser::TextOrBlitRecord(uint32_t Type, TByteReader& Params,
                                  std::span<const uint8_t> Record) {
  switch (Type) {
    case EmfRecord::ExtTextOutW:
    case EmfRecord::ExtTextOutA:
      ExtTextOut(Type == EmfRecord::ExtTextOutW, Params, Record);
      return true;
    case EmfRecord::BitBlt:
    case EmfRecord::StretchBlt:
      BitBlt(Type == EmfRecord::StretchBlt, Params, Record);
      return true;
    case EmfRecord::StretchDiBits:
    case EmfRecord::SetDiBitsToDevice:
      DibBits(Type == EmfRecord::StretchDiBits, Params, Record);
      return true;
    default:
      return false;
  }
}
