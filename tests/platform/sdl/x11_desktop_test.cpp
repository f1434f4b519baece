// The SDL backend's X11 part that needs no display: the Xft.dpi setting read from the
// resource database, and the errors that name DISPLAY when there is no display to open.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartError.h"
#include "platform/x11/X11Settings.h"
#include "system/Environment.h"

namespace {

struct TDpiCase {
  const char* Resources;
  int PixelsPerInch;
};

class XftDpiTest : public testing::TestWithParam<TDpiCase> {};

TEST_P(XftDpiTest, ReadsTheSetting) {
  EXPECT_EQ(ParseXftDpi(GetParam().Resources), GetParam().PixelsPerInch)
      << "resources: \"" << GetParam().Resources << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Resources, XftDpiTest,
    testing::Values(TDpiCase{"", 96}, TDpiCase{"Xft.dpi:\t120\n", 120},
                    TDpiCase{"Xft.dpi:144", 144}, TDpiCase{"Xft.dpi:\t96.6\n", 97},
                    TDpiCase{"Xft.dpi:\t95.4\n", 95},
                    TDpiCase{"Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
                    TDpiCase{"  Xft.dpi :  110  \r\n", 110},
                    TDpiCase{"Xft.dpi:\t120\nXft.dpi:\t144\n", 144},
                    TDpiCase{"Xft.dpix:\t120\n", 96}, TDpiCase{"Xxft.dpi:\t120\n", 96},
                    TDpiCase{"Xft*dpi:\t120\n", 96}, TDpiCase{"Xft.dpi:\tabc\n", 96},
                    TDpiCase{"Xft.dpi:\t120 dots\n", 96}, TDpiCase{"Xft.dpi:\n", 96},
                    TDpiCase{"Xft.dpi:\t0\n", 96}, TDpiCase{"Xft.dpi:\t-120\n", 96},
                    TDpiCase{"Xft.dpi:\t1e9\n", 96}, TDpiCase{"Xft.dpi:\tnan\n", 96},
                    TDpiCase{"Xft.dpi:\t1e2\n", 100}, TDpiCase{"Xft.dpi 120\n", 96}));

TEST(XftDpi, LongHostileDatabaseEndsWithTheDefault) {
  std::string Junk(1 << 20, ':');
  for (size_t I = 0; I < Junk.size(); I += 7) Junk[I] = '\n';
  EXPECT_EQ(ParseXftDpi(Junk), 96);
  EXPECT_EQ(ParseXftDpi(Junk + "\nXft.dpi: 120"), 120);
}

// Runs Body with DISPLAY set to Display (unset for nothing), restoring it afterwards.
template <typename TBody>
void WithDisplay(const std::optional<std::string>& Display, TBody Body) {
  const std::optional<std::string> saved = GetEnvironment("DISPLAY");
  auto put = [](const std::optional<std::string>& Value) {
    if (Value)
      SetEnvironment("DISPLAY", *Value);
    else
      UnsetEnvironment("DISPLAY");
  };
  put(Display);
  Body();
  put(saved);
}

TEST(SdlPlatform, NoDisplayIsOneClearError) {
  WithDisplay(std::nullopt, [] {
    EXPECT_EQ(StartError(), "tessera: cannot open the display (DISPLAY is not set)");
    // A failed attempt leaves nothing behind that makes the next one fail differently.
    EXPECT_EQ(StartError(), "tessera: cannot open the display (DISPLAY is not set)");
  });
  WithDisplay(
      "", [] { EXPECT_EQ(StartError(), "tessera: cannot open the display (DISPLAY is not set)"); });
}

TEST(SdlPlatform, UnreachableDisplayIsNamed) {
  WithDisplay(":4711", [] { EXPECT_EQ(StartError(), "tessera: cannot open the display :4711"); });
}

}  // namespace
