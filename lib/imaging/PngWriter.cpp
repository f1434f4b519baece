#include "imaging/PngWriter.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "objects/Exception.h"
#include "objects/Format.h"

// libpng reports errors by longjmp. Every function below that calls setjmp keeps only plain
// values in its frame, so the jump never skips a destructor; buffers are made by the callers.

namespace {

constexpr const char* StreamWrite = "Stream write error";
constexpr const char* EmptyImage = "Cannot save an empty image";
constexpr uint64_t MaxPixels = uint64_t(1) << 28;
// Deflate never packs more than 1032 bytes into one; a file claiming more raw rows than
// that ratio allows cannot hold them, and is refused before its pixels are allocated.
constexpr uint64_t MaxInflateRatio = 1032;
constexpr size_t MaxChunkBytes = size_t(8) << 20;

[[noreturn]] void OnPngError(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// ---- writing ----

void AppendBytes(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  try {
    out->insert(out->end(), Data, Data + Length);
  } catch (...) {
    png_error(Png, "out of memory");
  }
}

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

// ---- reading ----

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

std::vector<uint8_t> ReadWholeFile(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    throw EFOpenError(Format(Messages::CannotOpenFile, Path.c_str()));
  }
  std::vector<uint8_t> bytes(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += size_t(got);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

// Every chunk must lie inside the bytes we hold. libpng allocates a chunk's stated length
// before reading it, for some chunks without the limit set above: a 150-byte file whose
// text chunk claims 1.8 GB would have it allocate that much.
void CheckChunkLengths(const uint8_t* Data, size_t Size) {
  size_t at = 8;
  while (Size - at >= 12) {
    uint32_t length = uint32_t(Data[at]) << 24 | uint32_t(Data[at + 1]) << 16 |
                      uint32_t(Data[at + 2]) << 8 | Data[at + 3];
    if (length > Size - at - 12) throw EReadError(Messages::StreamRead);
    if (std::memcmp(Data + at + 4, "IEND", 4) == 0) return;
    at += 12 + size_t(length);
  }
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
  if (info) {
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    written = WriteImage(png, info, Surface, channels, row.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw EStreamError(StreamWrite);
  return out;
}

void WritePng(const TSurface& Surface, const std::string& Path) {
  const std::vector<uint8_t> bytes = EncodePng(Surface);
  std::FILE* file = std::fopen(Path.c_str(), "wb");
  if (!file) throw EFOpenError(Format(Messages::CannotOpenFile, Path.c_str()));
  const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !complete) {
    std::remove(Path.c_str());
    throw EStreamError(StreamWrite);
  }
}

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
  const std::vector<uint8_t> bytes = ReadWholeFile(Path);
  return DecodePng(bytes.data(), bytes.size());
}
