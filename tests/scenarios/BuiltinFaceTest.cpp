// The program on a machine without fonts: it runs to the end on the library's built-in face,
// and its launcher looks as the pictures under tests/data show it, at 96 and 144 pixels per
// inch. The pictures pin the frame, the palette and the face at once.
#include "graphics/FontEngine.h"
#include "support/PinnedPicture.h"
#include "support/PixelCompare.h"
#include "support/ProgramFixture.h"

namespace {

class BuiltinFaceTest : public ProgramTest {
 protected:
  void SetUp() override { TFontFace::UseSources(TFontFace::TSources::BuiltinOnly); }
};

TEST_F(BuiltinFaceTest, TheProgramRunsToTheEnd) {
  StartSession();
  Backend->QueueAction([this] {
    for (const TButton* button : {frmMain->btnNewFormA, frmMain->btnNewFormB}) {
      Press(CentreOf(button));
      Release(CentreOf(button));
    }
  });
  Backend->QueueAction([this] {
    EXPECT_EQ(Screen->FormCount(), 3);
    EXPECT_TRUE(frmMain->Font()->Face().IsBuiltin());
    Press(CloseBoxOf(frmMain));
    Release(CloseBoxOf(frmMain));
  });
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(BuiltinFaceTest, TheLauncherLooksAsPinned) {
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    StartProgram(1024, 768, ppi);
    ASSERT_TRUE(frmMain->Font()->Face().IsBuiltin());
    std::string name = "launcher-builtin-" + std::to_string(ppi);
    EXPECT_TRUE(SurfacesEqual(PinnedPicture(name + ".png"), Presented(frmMain), name));
    Session.reset();
  }
}

}  // namespace
