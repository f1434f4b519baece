/*
 * Encodes a surface as PNG bytes in memory and can store them in a file. EncodePng scans the
 * pixels to choose three or four channels, then WriteImage packs one row at a time into a shared
 * buffer while AppendBytes collects what libpng emits. A libpng error inside WriteImage comes back
 * as false, so EncodePng throws only after releasing libpng's structures.
 */
#include "imaging/PngWriter.h"

#include <png.h>

#include <cstdio>

#include "objects/Exception.h"
#include "objects/Format.h"

// libpng reports errors by longjmp. Every function below that calls setjmp keeps only plain
// values in its frame, so the jump never skips a destructor; buffers are made by the callers.

namespace {

constexpr const char* StreamWrite = "Stream write error";
constexpr const char* EmptyImage = "Cannot save an empty image";

[[noreturn]] void OnPngError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

void AppendBytes(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  try {
    out->insert(out->end(), Data, Data + Length);
  } catch (...) {
    png_error(Png, "out of memory");
  }
}

// Needed although a vector has nothing to flush: given a null callback, libpng may use its own,
// which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

bool IsOpaque(const TSurface& Surface) {
  for (int y = 0; y < Surface.Height(); ++y) {
    const TPixel* row = Surface.Row(y);
    for (int x = 0; x < Surface.Width(); ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

// R,G,B bytes, and A after them when Channels is 4.
void PackRow(const TPixel* Source, int Width, int Channels, uint8_t* Out) {
  for (int x = 0; x < Width; ++x, Out += Channels) {
    const TPixel p = Source[x];
    // Shifting keeps the result independent of byte order: 0x80FF4020 gives FF 40 20, then 80 with
    // four channels.
    Out[0] = uint8_t(p >> 16);
    Out[1] = uint8_t(p >> 8);
    Out[2] = uint8_t(p);
    if (Channels == 4) Out[3] = uint8_t(p >> 24);
  }
}

bool WriteImage(png_structp Png, png_infop Info, const TSurface& Surface, int Channels,
                uint8_t* RowBuffer) {
  if (setjmp(png_jmpbuf(Png))) return false;
  // Any size a surface may have; libpng's own default stops at a million pixels a side.
  png_set_user_limits(Png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_set_IHDR(Png, Info, png_uint_32(Surface.Width()), png_uint_32(Surface.Height()), 8,
               Channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  for (int y = 0; y < Surface.Height(); ++y) {
    PackRow(Surface.Row(y), Surface.Width(), Channels, RowBuffer);
    png_write_row(Png, RowBuffer);
  }
  png_write_end(Png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TSurface& Surface) {
  if (Surface.IsEmpty()) throw EInvalidOperation(EmptyImage);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> out;
  const int channels = IsOpaque(Surface) ? 3 : 4;
  std::vector<uint8_t> row(size_t(Surface.Width()) * channels);
  bool written = false;
  // If either structure could not be created, written stays false and the throw below reports it.
  if (info) {
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    written = WriteImage(png, info, Surface, channels, row.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw EStreamError(StreamWrite);
  return out;
}

void WritePng(const TSurface& Surface, const std::string& Path) {
  // Encoding comes before opening, so an empty surface or a failed encoding leaves an existing
  // file at Path untouched.
  const std::vector<uint8_t> bytes = EncodePng(Surface);
  std::FILE* file = std::fopen(Path.c_str(), "wb");
  if (!file) throw EFOpenError(Format(Messages::CannotOpenFile, Path.c_str()));
  const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing is tested first so that it happens even after a short write; buffered bytes may also
  // fail only here.
  if (std::fclose(file) != 0 || !complete) {
    std::remove(Path.c_str());
    throw EStreamError(StreamWrite);
  }
}
