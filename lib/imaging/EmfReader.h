#pragma once
// Enhanced metafiles: EMR_HEADER, then records of 32-bit words up to EMR_EOF, read into the
// records the player draws.
#include <cstdint>
#include <span>

#include "imaging/MetafileRecords.h"

// True when Bytes begin with an EMR_HEADER record carrying the " EMF" signature.
bool LooksLikeEmf(std::span<const uint8_t> Bytes);

// Reads a whole EMF file. Throws EInvalidGraphic ("Metafile is not valid") when the first
// record is not a header with the signature, a record's size is below 8 bytes, not a multiple
// of 4 or more than what is left of the file, a record's points, text or bitmap do not fit in
// it, an object index lies outside the table (0 and stock objects aside), or an embedded
// bitmap is refused. Unknown records are skipped.
TMetafileRecords DecodeEmf(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits = {});
