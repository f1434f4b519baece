// Loading pictures by file name: the class the extension chooses, the messages for unknown
// extensions, and the old picture kept until a new one has loaded completely.
#include <gtest/gtest.h>

#include "graphics/Bitmap.h"
#include "graphics/Icon.h"
#include "graphics/Picture.h"
#include "imaging/MetafileTestWriter.h"
#include "imaging/SurfaceFiles.h"
#include "support/LibraryError.h"
#include "support/ScratchFolder.h"

namespace {

// The framework builds a new fixture object for each test, so the picture starts empty and the
// count at zero every time. Picture is declared after Folder and is therefore destroyed before it.
class PictureTest : public testing::Test {
 protected:
  TScratchFolder Folder{"picture"};
  TPicture Picture;
  int Changes = 0;

  void SetUp() override {
    // The handler also checks that the sender is the picture itself, so every notification in
    // these tests is both counted and verified.
    Picture.OnChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, &Picture);
      ++Changes;
    };
  }
};

TEST_F(PictureTest, TheExtensionChoosesTheClassWhateverItsCase) {
  const std::vector<uint8_t> bitmap = BmpOf(TSurface(3, 2, PixelRGB(1, 2, 3)));
  const std::vector<uint8_t> icon = IconOf({TSurface(16, 16, PixelRGB(4, 5, 6))});
  // Half an inch by a quarter at 96 pixels per inch.
  const std::vector<uint8_t> wmf = TWmfWriter().Placeable(0, 0, 720, 360, 1440).Bytes();
  // An EMF frame is measured in hundredths of a millimetre: 1270 is 12.7 mm, half an inch, and 635
  // a quarter, which again makes 48 by 24 pixels.
  const std::vector<uint8_t> emf = TEmfWriter().Frame(0, 0, 1270, 635).Bytes();
  // Bytes is a reference, so the four vectors above must outlive the table.
  const struct {
    const char* Name;
    const std::vector<uint8_t>& Bytes;
    const char* Class;
    int Width, Height;
  } cases[] = {
      {"a.bmp", bitmap, "TBitmap", 3, 2},  {"BACK1.BMP", bitmap, "TBitmap", 3, 2},
      {"c.Bmp", bitmap, "TBitmap", 3, 2},  {"d.ico", icon, "TIcon", 16, 16},
      {"E.ICO", icon, "TIcon", 16, 16},    {"two.dots.bmp", bitmap, "TBitmap", 3, 2},
      {".bmp", bitmap, "TBitmap", 3, 2},   {"f.wmf", wmf, "TMetafile", 48, 24},
      {"G.WMF", wmf, "TMetafile", 48, 24}, {"h.emf", emf, "TMetafile", 48, 24},
      {"i.Emf", emf, "TMetafile", 48, 24},
  };
  // One picture takes all the files in turn, so a load also replaces a graphic of the same class
  // or of another one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Folder.Write(c.Name, c.Bytes);
    Picture.LoadFromFile(path);
    // This must stop the test on failure, because the next line dereferences the graphic.
    ASSERT_NE(Picture.Graphic(), nullptr);
    EXPECT_EQ(Picture.Graphic()->ClassName().Str(), c.Class);
    EXPECT_EQ(Picture.Width(), c.Width);
    EXPECT_EQ(Picture.Height(), c.Height);
  }
  // One notification per load, also where the class stays the same as before.
  EXPECT_EQ(Changes, int(std::size(cases)));
}

TEST_F(PictureTest, AnUnknownExtensionIsNamedAsWrittenWithoutItsDot) {
  // A folder with a dot in its name makes a search for the last dot in the whole path find the
  // wrong one.
  std::filesystem::create_directories(Folder.Path() / "pictures.bmp");
  const struct {
    std::string Name;
    const char* Message;
  } cases[] = {
      {"notes.txt", "Unknown picture file extension (.txt)"},
      {"PHOTO.Jpeg", "Unknown picture file extension (.Jpeg)"},
      {"archive.bmp.GZ", "Unknown picture file extension (.GZ)"},
      {"BACK1", "Unknown picture file extension (.)"},
      {"trailing.", "Unknown picture file extension (.)"},
      {"", "Unknown picture file extension (.)"},
      // The dot of a folder name is not the file's.
      {(Folder.Path() / "pictures.bmp" / "BACK1").string(), "Unknown picture file extension (.)"},
      {"pictures.bmp/BACK1", "Unknown picture file extension (.)"},
#ifdef _WIN32
      {"pictures.bmp\\BACK1", "Unknown picture file extension (.)"},
#else
      // A backslash is part of a file name here.
      {"pictures.bmp\\BACK1", "Unknown picture file extension (.bmp\\BACK1)"},
#endif
  };
  // The test writes none of these files, yet the message is about the extension and not about
  // opening: the extension has to be judged first.
  for (const auto& c : cases) {
    EXPECT_TRUE(
        ThrowsLibraryError<EInvalidGraphic>([&] { Picture.LoadFromFile(c.Name); }, c.Message))
        << c.Name;
  }
  EXPECT_EQ(Picture.Graphic(), nullptr);
  EXPECT_EQ(Changes, 0);
}

TEST_F(PictureTest, ThePictureIsReplacedOnlyOnceTheNewOneHasLoaded) {
  const std::string good = Folder.Write("good.bmp", BmpOf(TSurface(3, 2, PixelRGB(1, 2, 3))));
  Picture.LoadFromFile(good);
  // The address is kept, not the content, so that a failed load which put an equal copy in place
  // would show too.
  const TGraphic* loaded = Picture.Graphic();
  ASSERT_NE(loaded, nullptr);
  // The first file has little more than the BMP signature. The second announces one icon and
  // breaks off two bytes into its directory entry, after the width and height of 16.
  const struct {
    std::string Name;
    bool CannotOpen;  // EFOpenError rather than EInvalidGraphic
    std::string Message;
  } failures[] = {
      {Folder.Write("broken.bmp", std::string_view("BM, but nothing else")), false,
       "Bitmap image is not valid"},
      {Folder.Write("broken.ico", std::vector<uint8_t>{0, 0, 1, 0, 1, 0, 16, 16}), false,
       "Icon image is not valid"},
      {(Folder.Path() / "missing.ico").string(), true,
       "Cannot open file " + (Folder.Path() / "missing.ico").string()},
  };
  for (const auto& failure : failures) {
    auto load = [&] { Picture.LoadFromFile(failure.Name); };
    // The exception class is a template argument, so it has to be chosen by a branch and cannot be
    // a value in the table.
    if (failure.CannotOpen)
      EXPECT_TRUE(ThrowsLibraryError<EFOpenError>(load, failure.Message));
    else
      EXPECT_TRUE(ThrowsLibraryError<EInvalidGraphic>(load, failure.Message));
    EXPECT_EQ(Picture.Graphic(), loaded) << failure.Name;
  }
  // The one change is that of good.bmp; the three failures announced nothing.
  EXPECT_EQ(Changes, 1);
  // After failures the picture still accepts a new file, here of another class, and announces it
  // once.
  Picture.LoadFromFile(Folder.Write("then.ico", IconOf({TSurface(8, 8)})));
  EXPECT_EQ(Picture.Graphic()->ClassName().Str(), "TIcon");
  EXPECT_EQ(Changes, 2);
}

}  // namespace
