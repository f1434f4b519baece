#pragma once
// The program run inside a scratch folder of its own, the current folder for the test, so
// that the picture windows find the BACK1.BMP each test writes; error boxes answered as a
// user would.
#include <memory>
#include <string>
#include <vector>

#include "support/ProgramFixture.h"
#include "support/ScratchFolder.h"

// A 2x2 picture of four colours, top row first: each quarter of a stretched copy takes one.
inline const TPixel Quarters[2][2] = {{PixelRGB(200, 30, 30), PixelRGB(30, 200, 30)},
                                      {PixelRGB(30, 30, 200), PixelRGB(220, 220, 40)}};
std::vector<uint8_t> QuartersBmp();

class PictureWindowTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteFile(const std::string& Name, const std::vector<uint8_t>& Bytes) const {
    FFolder->Write(Name, Bytes);
  }
  void WriteFile(const std::string& Name, const std::string& Text) const {
    FFolder->Write(Name, Text);
  }

  // Dismisses every error box that comes up from now on, as a user pressing OK would.
  void AnswerBoxes();
  void PressOk();

 private:
  std::unique_ptr<TScratchFolder> FFolder;
};
