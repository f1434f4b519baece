#pragma once
// Runs the real program on the headless backend inside a test: the application and screen
// objects, the main form created as the entry point creates it, and scripted input.
#include <gtest/gtest.h>

#include <memory>

#include "fMain.h"
#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "platform/headless/HeadlessPlatform.h"

class ProgramTest : public ::testing::Test {
 protected:
  // Ends the session and puts back what a test may change: system colours, font sources, the
  // metafile density.
  void TearDown() override;

  // The application and screen objects on a headless screen of that size; no forms yet.
  void StartSession(int ScreenWidth = 1024, int ScreenHeight = 768, int PixelsPerInch = 96);
  // StartSession, then the main form created and shown, and every paint done.
  void StartProgram(int ScreenWidth = 1024, int ScreenHeight = 768, int PixelsPerInch = 96);
  // Handles everything pending, paints included.
  void Settle();

  void Press(TPoint At, int Clicks = 1);
  void Release(TPoint At);
  void Move(TPoint At);
  void Click(TPoint At) { Press(At), Release(At), Settle(); }
  void Click(const TControl* Control) { Click(CentreOf(Control)); }
  static TPoint CentreOf(const TControl* Control);
  // The centre of one of the form's caption boxes, on the screen.
  static TPoint CaptionBoxOf(const TForm* Form, Look::TCaptionBox Box);
  static TPoint CloseBoxOf(const TForm* Form) {
    return CaptionBoxOf(Form, Look::TCaptionBox::Close);
  }
  void Key(int Key, int Shift = 0);
  void ClickCloseBox(const TForm* Form) { Click(CloseBoxOf(Form)); }
  // Clicks Button, one of the launcher's, and returns the window it opened as a TKind.
  template <class TKind = TForm>
  TKind* Open(const TControl* Button) {
    Click(Button);
    return dynamic_cast<TKind*>(Screen->Forms(Screen->FormCount() - 1));
  }
  // The window system resizing a window to an outer size, queued, or handled with its repaint.
  void QueueResize(const TForm* Form, int Width, int Height);
  void ResizeTo(const TForm* Form, int Width, int Height) {
    QueueResize(Form, Width, Height);
    Settle();
  }
  // Sets the client area to Width by Height and lets the repaint happen.
  void SetClientSize(TForm* Form, int Width, int Height);

  // The error boxes on the desktop, bottom first.
  static std::vector<TErrorBox*> ErrorBoxes();

  // What the backend last showed of the form, whole or its client area only.
  const TSurface& Presented(const TForm* Form) const;
  TSurface PresentedClient(const TForm* Form) const;
  int PresentCount(const TForm* Form) const;

  THeadlessPlatform* Backend = nullptr;
  std::unique_ptr<TProgramSession> Session;
  // Every message box shown, text only, in order.
  std::vector<std::string> Boxes;
};
