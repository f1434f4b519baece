#include "forms/Application.h"

#include <algorithm>

#include "forms/ErrorBox.h"
#include "forms/Look.h"
#include "forms/Resources.h"
#include "imaging/IcoReader.h"
#include "system/SystemMemory.h"

TESSERA_PLAIN_CLASS(TApplication)

TApplication* Application = nullptr;

void TApplication::Create(TComponent* Owner) {
  inherited::Create(Owner);
  FDesktop = std::make_unique<TDesktop>();
  FTitle = "tessera";
  Platform().SetClient(FDesktop.get());
  LoadIcon();
}

void TApplication::LoadIcon() {
  std::optional<std::string_view> bytes = FindResource("MAINICON");
  if (!bytes) return;
  auto data = std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
  try {
    FIcon = DecodeIcon(data);
    FSmallIcon = DecodeIcon(data, Look::ScreenMetrics().SmallIconSize);
  } catch (const Exception&) {
    // A program whose icon cannot be read still runs, with windows without an icon.
    FIcon = TSurface();
    FSmallIcon = TSurface();
  }
}

TApplication::~TApplication() {
  MarkDestroying();
  // The forms go while the desktop they are listed in still exists.
  FDesktop->BeginShutdown();
  DestroyComponents();
  if (HasPlatform()) Platform().SetClient(nullptr);
}

void TApplication::Notification(TComponent* Component, TOperation Operation) {
  if (Operation == TOperation::Remove && Component == FMainForm) FMainForm = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated && FMainForm)
    if (!HandleMessage()) break;
}

void TApplication::ProcessMessages() {
  for (;;) {
    PullPlatformEvents();
    if (!FQueue.empty()) {
      TMessage message = FQueue.front();
      FQueue.pop_front();
      Dispatch(message);
    } else if (TForm* form = FDesktop->NextFormToPaint()) {
      Paint(form);
    } else {
      return;
    }
  }
}

bool TApplication::HandleMessage() {
  // Taken in before every message, not only when none is left: while a burst of input opens
  // window after window, the window system's replies to each would otherwise pile up in the
  // backend's queues, whose memory stays with them for good.
  PullPlatformEvents();
  if (!FQueue.empty()) {
    TMessage message = FQueue.front();
    FQueue.pop_front();
    Dispatch(message);
    return true;
  }
  if (TForm* form = FDesktop->NextFormToPaint()) {
    Paint(form);
    return true;
  }
  TPlatformEvent event;
  if (!Platform().NextEvent(event, true)) {
    // Nothing can ever arrive again (a finished script): end the run instead of hanging.
    Terminate();
    return false;
  }
  FQueue.push_back(TMessage{event, nullptr});
  return true;
}

void TApplication::PullPlatformEvents() {
  TPlatformEvent event;
  while (Platform().NextEvent(event, false)) FQueue.push_back(TMessage{event, nullptr});
}

void TApplication::Paint(TForm* Form) {
  Guarded([Form] { Form->PaintWindow({}); });
  // A free asked for while the form's paint ran the loop waited for the paint to return.
  auto deferred = std::find(FReleaseAfterPaint.begin(), FReleaseAfterPaint.end(), Form);
  if (deferred != FReleaseAfterPaint.end() && !Form->Painting()) {
    FReleaseAfterPaint.erase(deferred);
    PostRelease(Form);
  }
}

void TApplication::Dispatch(const TMessage& Message) {
  if (Message.Release) {
    TForm* form = Message.Release;
    if (form->Painting()) {
      // Its paint is still on the stack, below the loop that took this message.
      if (std::find(FReleaseAfterPaint.begin(), FReleaseAfterPaint.end(), form) ==
          FReleaseAfterPaint.end())
        FReleaseAfterPaint.push_back(form);
      return;
    }
    Guarded([form] { delete form; });
    // A window leaves many small blocks behind in the heap; give the pages they free back,
    // so that closing windows brings memory back down.
    ReturnFreedMemory();
    return;
  }
  if (Message.Event.Kind == TEventKind::Quit) {
    Terminate();
    return;
  }
  Guarded([this, &Message] { FDesktop->HandleEvent(Message.Event); });
}

void TApplication::Guarded(const std::function<void()>& Action) {
  try {
    try {
      Action();
    } catch (const Exception&) {
      throw;
    } catch (...) {
      throw Exception("");
    }
  } catch (const Exception& e) {
    ShowException(e);
  }
}

void TApplication::PostRelease(TForm* Form) {
  for (const TMessage& message : FQueue)
    if (message.Release == Form) return;
  FQueue.push_back(TMessage{TPlatformEvent{}, Form});
}

void TApplication::CancelMessagesFor(TForm* Form) {
  std::erase(FReleaseAfterPaint, Form);
  FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(),
                              [Form](const TMessage& m) { return m.Release == Form; }),
               FQueue.end());
}

AnsiString WithPeriod(const AnsiString& Message) {
  std::string_view text = Message.View();
  if (text.empty() || static_cast<unsigned char>(text.back()) <= '.') return Message;
  return Message + ".";
}

void TApplication::ShowException(const Exception& E) {
  // The box up already is the report the user has to answer. A window that fails again while
  // it is up (one the box's loop repainted after a resize) keeps its background; a box of its
  // own would nest inside the first one's loop, and boxes nested that way leave the user
  // answering them one inside the other, or locked out by those that wait behind.
  if (FReporting) return;
  FReporting = true;
  struct TReported {
    bool& Flag;
    ~TReported() { Flag = false; }
  } reported{FReporting};
  MessageBox(WithPeriod(E.Message()), FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags) {
  if (OnMessageBoxShown) OnMessageBoxShown(Caption, Text);
  return ShowErrorBox(this, Text, Caption.IsEmpty() ? AnsiString("Error") : Caption);
}
