#pragma once
// The inner loop of the pixel step for 16-bit masked values (5-6-5, 5-5-5, 4-4-4-4 ...):
// each channel's bits are widened in vector lanes by arithmetic alone, so a picture needs no
// per-value table and no look-ups.
#include <cstddef>
#include <cstdint>

#include "pixels/Surface.h"

namespace BmpRows {

// How the 256-bit loop moves a channel's field before masking it.
enum class TFieldShift : uint8_t { None, Left, Right };

// One channel of a 16-bit value: its field f = (Value & Mask) >> Shift is at most Top, and
// becomes the 8-bit level (f * 255 + Top / 2) / Top. The 128-bit loops divide as
// ((f * 255 + Bias) * Magic) >> (16 + MagicShift), which MakeField has checked against the
// division for every f.
struct TField {
  uint16_t Mask = 0;
  uint16_t Shift = 0;
  uint16_t Top = 1;
  uint16_t Bias = 0;
  uint16_t Magic = 0;
  uint16_t MagicShift = 0;
  // A cheaper form for the 256-bit loop, three operations a channel or two: the level is
  // (x * Multiplier + 2^14) >> 15, a rounding high multiply, of x = the value moved by
  // PreShift bits, then & Kept, which MakeField has checked for every f. No field is
  // Multiplier 0. Rounds is false when no multiplier was found.
  bool Rounds = true;
  TFieldShift Moved = TFieldShift::None;
  uint16_t PreShift = 0;
  uint16_t Kept = 0;
  uint16_t Multiplier = 0;
};

// Channels 0 blue, 1 green, 2 red, 3 alpha; Alpha is OR'd into every pixel.
struct TFields {
  TField Channels[4];
  TPixel Alpha = 0;
};

// The field of a contiguous mask of a 16-bit value, or of none for 0: a field wider than 8
// bits keeps its top 8 (Top 255), a narrower one is stretched so that its largest value
// becomes 255. False when no magic multiplier divides exactly (none is known to fail).
bool MakeField(uint32_t Mask, TField& Field);

using TFieldRow = void (*)(const uint8_t* Source, size_t Count, const TFields& Fields,
                           TPixel* Target);
void FieldsPortable(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target);
void FieldsSse2(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target);
void FieldsAvx2(const uint8_t* Source, size_t Count, const TFields& Fields, TPixel* Target);
TFieldRow BestFields();

}  // namespace BmpRows
