#pragma once
// Windows metafiles: an optional 22-byte placeable header, the 18-byte META_HEADER, then
// records of 16-bit words up to META_EOF, read into the records the player draws.
#include <cstdint>
#include <span>

#include "imaging/MetafileRecords.h"

// True when Bytes begin with the placeable key or a META_HEADER's type and size.
bool LooksLikeWmf(std::span<const uint8_t> Bytes);

// Reads a whole WMF file. Throws EInvalidGraphic ("Metafile is not valid") when a header is
// wrong (key present but checksum off, a type other than 1 or 2, a header size other than 9
// words), a record is shorter than its head or longer than what is left of the file, a record's
// points, text or bitmap do not fit in it, an object index lies outside the table or the table
// is full when an object is made, or an embedded bitmap is refused. Unknown records are skipped.
TMetafileRecords DecodeWmf(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits = {});
