#pragma once
// The inner loops of the uncompressed pixel step, for the formats whose rows are worth
// vector code: 24-bit B,G,R triples and 32-bit pixels whose colours are whole bytes. Each
// reads exactly the bytes of Count pixels and nothing past them (the last row of a file may
// lack its padding), and writes Count pixels. The portable versions are the reference the
// vector ones are tested against; the decoder uses the Best... choice for the processor.
#include <cstddef>
#include <cstdint>

#include "pixels/Surface.h"

namespace BmpRows {

// B,G,R triples to opaque pixels.
using TTripleRow = void (*)(const uint8_t* Source, size_t Count, TPixel* Target);
void TriplesPortable(const uint8_t* Source, size_t Count, TPixel* Target);
void TriplesSsse3(const uint8_t* Source, size_t Count, TPixel* Target);
void TriplesAvx2(const uint8_t* Source, size_t Count, TPixel* Target);
TTripleRow BestTriples();

// Little-endian 32-bit values that already are 0xAARRGGBB, with Alpha OR'd in (0xFF000000
// makes them opaque, 0 keeps their alpha).
void QuadsPortable(const uint8_t* Source, size_t Count, TPixel Alpha, TPixel* Target);
void QuadsSse2(const uint8_t* Source, size_t Count, TPixel Alpha, TPixel* Target);

// 32-bit values whose channels are whole bytes in any order: byte i of each target pixel
// (0 blue .. 3 alpha) is byte Order[i] of its source value, or 0 when Order[i] is 0x80;
// then Alpha is OR'd in.
struct TByteOrder {
  uint8_t Order[4];
};
void ShuffledPortable(const uint8_t* Source, size_t Count, TByteOrder Order, TPixel Alpha,
                      TPixel* Target);
void ShuffledSsse3(const uint8_t* Source, size_t Count, TByteOrder Order, TPixel Alpha,
                   TPixel* Target);
using TShuffledRow = void (*)(const uint8_t*, size_t, TByteOrder, TPixel, TPixel*);
TShuffledRow BestShuffled();

// 8-bit indices looked up in a 256-entry Palette. The vector versions gather four or eight
// pixels in registers before one wide store: single-pixel stores into memory not yet in the
// cache are what limits a plain loop.
using TIndexRow = void (*)(const uint8_t* Source, size_t Count, const TPixel* Palette,
                           TPixel* Target);
void IndicesPortable(const uint8_t* Source, size_t Count, const TPixel* Palette, TPixel* Target);
void IndicesSse2(const uint8_t* Source, size_t Count, const TPixel* Palette, TPixel* Target);
void IndicesAvx2(const uint8_t* Source, size_t Count, const TPixel* Palette, TPixel* Target);
TIndexRow BestIndices();

// A 32-byte store that straddles two cache lines costs two, and the rows of a picture from
// the heap often start 16 bytes off a 32-byte boundary, so every other one would: the 32-byte
// loops store their first eight pixels where they fall, then go on from the first pixel on a
// boundary (this many pixels on from Target, 0 to 7), writing a few pixels twice.
size_t PixelsToAlign32(const TPixel* Target);

bool HasSsse3();
bool HasAvx2();
// BMI1, whose bit-field extract takes a field out of a register in one instruction.
bool HasBmi();

}  // namespace BmpRows
