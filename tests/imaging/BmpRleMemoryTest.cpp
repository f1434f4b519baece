#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "imaging/BmpReader.h"
#include "imaging/BmpTestWriter.h"
#include "objects/Exception.h"

namespace {

// A field of /proc/self/status, in kB: VmPeak is the most address space the process has held,
// VmHWM the most memory it has had resident.
uint64_t StatusKilobytes(const std::string& Field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(Field + ":", 0) == 0)
      return std::strtoull(line.c_str() + Field.size() + 1, nullptr, 10);
  ADD_FAILURE() << Field << " not in /proc/self/status";
  return 0;
}

// The largest picture the reader accepts, 2^20 by 256 pixels (1 GiB), run-length encoded.
std::vector<uint8_t> HugeRle(std::vector<uint8_t> Data) {
  return MakeBmp(With(Layout(1 << 20, 256, 8, std::move(Data), {0xFF0000}), 40, 1));
}

constexpr uint64_t PictureKilobytes = (uint64_t(1) << 28) * 4 / 1024;

// Each decode runs in a child process of its own, whose peaks start from where it stands, so
// that what the decode itself takes shows however much the test program took before.
TEST(BmpRleMemory, ABrokenStreamAllocatesNoPictureAndUntouchedPagesCostNothing) {
  // A delta below the last row, after 255 rows of nothing: broken, found before allocating.
  const std::vector<uint8_t> broken = HugeRle({0x00, 0x02, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x01});
  EXPECT_EXIT(
      {
        const uint64_t peak = StatusKilobytes("VmPeak");
        bool refused = false;
        try {
          DecodeBmp(broken);
        } catch (const EInvalidGraphic&) {
          refused = true;
        }
        const uint64_t grown = StatusKilobytes("VmPeak") - peak;
        std::fprintf(stderr, "refused %d, address space grew by %llu kB\n", refused,
                     static_cast<unsigned long long>(grown));
        std::exit(refused && grown < PictureKilobytes / 16 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "refused 1");

  // A good stream that sets one run: the whole picture is there, and costs about one page.
  const std::vector<uint8_t> good = HugeRle({0x03, 0x00, 0x00, 0x01});
  EXPECT_EXIT(
      {
        const uint64_t resident = StatusKilobytes("VmHWM");
        const TBmpImage image = DecodeBmp(good);
        const uint64_t grown = StatusKilobytes("VmHWM") - resident;
        const TSurface& pixels = image.Pixels;
        const bool right = pixels.Width() == (1 << 20) && pixels.Height() == 256 &&
                           image.HasTransparentPixels && pixels.At(2, 255) == 0xFFFF0000u &&
                           pixels.At(3, 255) == 0 && pixels.At(0, 0) == 0;
        std::fprintf(stderr, "pixels right %d, resident memory grew by %llu kB\n", right,
                     static_cast<unsigned long long>(grown));
        std::exit(right && grown < PictureKilobytes / 16 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "pixels right 1");
}

}  // namespace
