/*
 * Prepares the picture-window scenarios: a scratch folder is entered before the test and dropped
 * only after the base teardown has run, and error boxes can be answered without a user.
 */
#include "scenarios/PictureWindowFixture.h"

#include "forms/ErrorBox.h"
#include "imaging/SurfaceFiles.h"

std::vector<uint8_t> QuartersBmp() {
  TSurface pixels(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) pixels.At(x, y) = Quarters[y][x];
  return BmpOf(pixels);
}

void PictureWindowTest::SetUp() {
  FFolder = std::make_unique<TScratchFolder>("picture-window", /*Enter=*/true);
}

void PictureWindowTest::TearDown() {
  ProgramTest::TearDown();
  FFolder.reset();
}

void PictureWindowTest::AnswerBoxes() {
  Application->OnMessageBoxShown = [this](const AnsiString&, const AnsiString& Text) {
    Boxes.push_back(Text.Str());
    // Queued, so the press comes as a separate backend action and not inside this notification.
    Backend->QueueAction([this] { PressOk(); });
  };
}

void PictureWindowTest::PressOk() {
  for (TForm* form : Application->Desktop().ZOrder())
    if (auto* box = dynamic_cast<TErrorBox*>(form)) {
      Press(CentreOf(box->OkButton()));
      Release(CentreOf(box->OkButton()));
      // One box per call; with none open nothing is pressed.
      return;
    }
}
