/*
 * Tests the bytes for EMF first, then for WMF, and hands them to the decoder that matches.
 */
#include "imaging/MetafileReader.h"

#include "imaging/EmfReader.h"
#include "imaging/MetafileBuilder.h"
#include "imaging/WmfReader.h"

TMetafileRecords DecodeMetafile(std::span<const uint8_t> Bytes, const TMetafileLimits& Limits) {
  if (LooksLikeEmf(Bytes)) return DecodeEmf(Bytes, Limits);
  if (LooksLikeWmf(Bytes)) return DecodeWmf(Bytes, Limits);
  ThrowInvalidMetafile();
}
