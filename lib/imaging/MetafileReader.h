#pragma once
// Metafiles of either kind: the format is told by the first bytes.
#include <cstdint>
#include <span>

#include "imaging/MetafileRecords.h"

// Reads an EMF or WMF file (see DecodeEmf and DecodeWmf); bytes that begin like neither are
// not valid ("Metafile is not valid").
TMetafileRecords DecodeMetafile(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits = {});
