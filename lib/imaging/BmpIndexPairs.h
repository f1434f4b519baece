#pragma once
// 8-bit palette pictures written two pixels per look-up: a table holds the two pixels of every
// pair of indices, so a row costs one 8-byte load per two pixels instead of one load per pixel
// and the work of gathering them. The table (512 KiB) pays for itself on large pictures only,
// and is kept for the last palette decoded on each thread, so that pictures sharing a palette
// share its table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/BmpHeader.h"

namespace BmpRows {

// Entry First | Second << 8 is Palette[First] | Palette[Second] << 32.
using TIndexPairs = std::vector<uint64_t>;
std::shared_ptr<const TIndexPairs> IndexPairsOf(const TBmpPalette& Palette);

// Count 8-bit indices through Pairs; reads exactly Count bytes of Source.
void PairsPortable(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target);
void PairsSse2(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target);
// As PairsSse2 with each pair's index taken out of the loaded indices by one bit-field
// instruction and eight pixels per 32-byte store: fewer instructions, where the processor
// has AVX2 and the bit-field instructions.
void PairsAvx2(const uint8_t* Source, size_t Count, const uint64_t* Pairs, TPixel* Target);
using TPairsRow = void (*)(const uint8_t*, size_t, const uint64_t*, TPixel*);
TPairsRow BestPairs();

}  // namespace BmpRows
