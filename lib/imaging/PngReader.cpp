#include "imaging/PngReader.h"

#include <png.h>

#include <cstring>

#include "imaging/FileBytes.h"
#include "objects/Exception.h"

// libpng reports errors by longjmp. Every function below that calls setjmp keeps only plain
// values in its frame, so the jump never skips a destructor; buffers are made by the callers.

namespace {

constexpr uint64_t MaxPixels = uint64_t(1) << 28;
// Deflate never packs more than 1032 bytes into one; a file claiming more raw rows than
// that ratio allows cannot hold them, and is refused before its pixels are allocated.
constexpr uint64_t MaxInflateRatio = 1032;
constexpr size_t MaxChunkBytes = size_t(8) << 20;

[[noreturn]] void OnPngError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

struct TByteSource {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Position = 0;
  bool RanOut = false;
};

void ReadBytes(png_structp Png, png_bytep Out, png_size_t Length) {
  auto* source = static_cast<TByteSource*>(png_get_io_ptr(Png));
  if (Length > source->Size - source->Position) {
    source->RanOut = true;
    png_error(Png, "unexpected end of data");
  }
  std::memcpy(Out, source->Data + source->Position, Length);
  source->Position += Length;
}

// Reads the header and sets the conversions to 8-bit B,G,R,A bytes, which in memory are
// 0xAARRGGBB pixels. False on any error, and when the image is too large for its data.
bool ReadHeader(png_structp Png, png_infop Info, size_t FileSize, png_uint_32* Width,
                png_uint_32* Height) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_read_info(Png, Info);
  const png_uint_32 width = png_get_image_width(Png, Info);
  const png_uint_32 height = png_get_image_height(Png, Info);
  const uint64_t rawBytes = (uint64_t(png_get_rowbytes(Png, Info)) + 1) * height;
  if (uint64_t(width) * height > MaxPixels || rawBytes > MaxInflateRatio * FileSize) {
    return false;
  }
  const int colorType = png_get_color_type(Png, Info);
  if (png_get_bit_depth(Png, Info) == 16) png_set_strip_16(Png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(Png);
  if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(Png);
  if (png_get_valid(Png, Info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(Png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(Png);
  png_set_bgr(Png);
  png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(Png);
  png_read_update_info(Png, Info);
  if (png_get_rowbytes(Png, Info) != size_t(width) * 4) return false;
  *Width = width;
  *Height = height;
  return true;
}

bool ReadPixels(png_structp Png, png_bytepp Rows) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_read_image(Png, Rows);
  png_read_end(Png, nullptr);
  return true;
}

// Owns libpng's reader state for one decode.
class TPngReader {
 public:
  TPngReader() {
    FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (FPng) FInfo = png_create_info_struct(FPng);
    if (!FPng || !FInfo) throw EInvalidGraphic(Messages::BitmapInvalid);
  }
  ~TPngReader() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  png_structp Png() const { return FPng; }
  png_infop Info() const { return FInfo; }

 private:
  png_structp FPng = nullptr;
  png_infop FInfo = nullptr;
};

[[noreturn]] void ThrowBadData(const TByteSource& Source) {
  if (Source.RanOut) throw EReadError(Messages::StreamRead);
  throw EInvalidGraphic(Messages::BitmapInvalid);
}

// Every chunk must lie inside the bytes we hold. libpng allocates a chunk's stated length
// before reading it, for some chunks without the limit set above: a 150-byte file whose
// text chunk claims 1.8 GB would have it allocate that much.
void CheckChunkLengths(const uint8_t* Data, size_t Size) {
  size_t at = 8;
  // A chunk whose length and type are there but not its CRC is cut short too: libpng reads
  // those eight bytes and allocates the length before it finds the rest missing.
  while (Size - at >= 8) {
    uint32_t length = uint32_t(Data[at]) << 24 | uint32_t(Data[at + 1]) << 16 |
                      uint32_t(Data[at + 2]) << 8 | Data[at + 3];
    if (uint64_t(length) + 12 > Size - at) throw EReadError(Messages::StreamRead);
    if (std::memcmp(Data + at + 4, "IEND", 4) == 0) return;
    at += 12 + size_t(length);
  }
}

}  // namespace

TSurface DecodePng(const uint8_t* Data, size_t Size) {
  if (!Data || Size < 8 || png_sig_cmp(Data, 0, 8) != 0) {
    throw EInvalidGraphic(Messages::BitmapInvalid);
  }
  CheckChunkLengths(Data, Size);
  TPngReader reader;
  TByteSource source{Data, Size, 0, false};
  png_set_read_fn(reader.Png(), &source, ReadBytes);
  png_set_user_limits(reader.Png(), 1u << 24, 1u << 24);
  png_set_chunk_malloc_max(reader.Png(), MaxChunkBytes);
  png_uint_32 width = 0, height = 0;
  if (!ReadHeader(reader.Png(), reader.Info(), Size, &width, &height)) ThrowBadData(source);
  TSurface surface{int(width), int(height)};
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    rows[y] = reinterpret_cast<png_bytep>(surface.Row(int(y)));
  }
  if (!ReadPixels(reader.Png(), rows.data())) ThrowBadData(source);
  return surface;
}

TSurface ReadPng(const std::string& Path) {
  const TFileBytes bytes = ReadFileBytes(Path);
  return DecodePng(bytes.data(), bytes.size());
}
