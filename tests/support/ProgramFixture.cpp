/*
 * Drives the program through a headless backend: StartSession builds the backend and hands it to
 * the session, keeping a plain pointer through which input is queued and window pixels are read.
 * Press, Release, Move and QueueResize only queue an event, so nothing reacts until Settle has the
 * application process its messages. Key settles by itself. TearDown drops the session and then
 * restores the process-wide settings, so that one test cannot colour the next.
 */
#include "support/ProgramFixture.h"

#include "forms/Look.h"
#include "graphics/FontEngine.h"
#include "graphics/Metafile.h"
#include "graphics/Raster.h"

void ProgramTest::TearDown() {
  Session.reset();
  frmMain = nullptr;
  Backend = nullptr;
  ResetSysColors();
  TFontFace::UseSources(TFontFace::TSources::System);
  // A session reckons metafiles at its screen's density; the next test expects the default.
  TMetafile::SetPixelsPerInch(96);
}

void ProgramTest::StartSession(int ScreenWidth, int ScreenHeight, int PixelsPerInch) {
  auto backend =
      std::make_unique<THeadlessPlatform>(TRect{0, 0, ScreenWidth, ScreenHeight}, PixelsPerInch);
  // Taken before the move below, which leaves the local pointer empty; the session owns the
  // backend from then on, so this pointer must not outlive it.
  Backend = backend.get();
  Session = std::make_unique<TProgramSession>(std::move(backend));
  Application->OnMessageBoxShown = [this](const AnsiString&, const AnsiString& Text) {
    Boxes.push_back(Text.Str());
  };
}

void ProgramTest::StartProgram(int ScreenWidth, int ScreenHeight, int PixelsPerInch) {
  StartSession(ScreenWidth, ScreenHeight, PixelsPerInch);
  Application->Initialize();
  Application->CreateForm(frmMain);
  frmMain->Show();
  Settle();
}

void ProgramTest::Settle() { Application->ProcessMessages(); }

namespace {
TPlatformEvent MouseEvent(TEventKind Kind, TPoint At, int Clicks = 1) {
  TPlatformEvent event;
  event.Kind = Kind;
  event.X = At.X;
  event.Y = At.Y;
  event.Button = 1;
  event.Clicks = Clicks;
  return event;
}
}  // namespace

void ProgramTest::Press(TPoint At, int Clicks) {
  Backend->QueueEvent(MouseEvent(TEventKind::MouseDown, At, Clicks));
}
void ProgramTest::Release(TPoint At) { Backend->QueueEvent(MouseEvent(TEventKind::MouseUp, At)); }
void ProgramTest::Move(TPoint At) { Backend->QueueEvent(MouseEvent(TEventKind::MouseMove, At)); }

std::vector<TErrorBox*> ProgramTest::ErrorBoxes() {
  std::vector<TErrorBox*> boxes;
  for (TForm* form : Application->Desktop().ZOrder())
    if (auto* box = dynamic_cast<TErrorBox*>(form)) boxes.push_back(box);
  return boxes;
}

TPoint ProgramTest::CentreOf(const TControl* Control) {
  TRect r = Control->ScreenBounds();
  return TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
}

// One event serves for both halves, so the release carries the same key and shift state as the
// press.
void ProgramTest::Key(int KeyCode, int Shift) {
  TPlatformEvent event;
  event.Kind = TEventKind::KeyDown;
  event.Key = KeyCode;
  event.Shift = Shift;
  Backend->QueueEvent(event);
  event.Kind = TEventKind::KeyUp;
  Backend->QueueEvent(event);
  Settle();
}

// The box is measured from the window's corner, so the form's position is added to get a screen
// point.
TPoint ProgramTest::CaptionBoxOf(const TForm* Form, Look::TCaptionBox Box) {
  TRect box = Look::CaptionBoxRect(Form->Width(), Box);
  return TPoint{Form->Left() + box.Left + box.Width() / 2,
                Form->Top() + box.Top + box.Height() / 2};
}

void ProgramTest::QueueResize(const TForm* Form, int Width, int Height) {
  TPlatformEvent event;
  event.Kind = TEventKind::Resized;
  event.Window = Form->Handle();
  event.Width = Width;
  event.Height = Height;
  Backend->QueueEvent(event);
}

void ProgramTest::SetClientSize(TForm* Form, int Width, int Height) {
  // The frame takes 8 pixels of width and 27 of height: a 300 x 200 client area asks for a 308 x
  // 227 window. A failed assertion below leaves only this helper, and the calling test runs on.
  ResizeTo(Form, Width + 8, Height + 27);
  ASSERT_EQ(Form->ClientWidth(), Width);
  ASSERT_EQ(Form->ClientHeight(), Height);
}

const TSurface& ProgramTest::Presented(const TForm* Form) const {
  return Backend->Window(Form->Handle())->Pixels;
}

TSurface ProgramTest::PresentedClient(const TForm* Form) const {
  const TSurface& whole = Presented(Form);
  TRect client = Look::ClientRectInWindow(whole.Width(), whole.Height());
  // A window smaller than its frame gives an empty surface instead of a negative size.
  TSurface out(std::max(0, client.Width()), std::max(0, client.Height()));
  Raster::StretchCopy(out, out.BoundsRect(), out.BoundsRect(), whole, client);
  return out;
}

int ProgramTest::PresentCount(const TForm* Form) const {
  return Backend->Window(Form->Handle())->PresentCount;
}
