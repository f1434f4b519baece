#pragma once
// The application object: form creation, the message loop and the error report.
//
// One queue holds input from the backend and posted messages, handled in arrival order.
// A window is painted only when it is invalid and nothing else waits, lowest window first.
// Every message is handled inside a guard: an Exception goes to the error report, anything
// else becomes an Exception with an empty message, and the loop goes on.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/FormHost.h"
#include "objects/Exception.h"

enum TMessageBoxFlags { MB_OK = 0, MB_ICONSTOP = 0x10 };

class TApplication : public TComponent, public TFormHost {
  TESSERA_CLASS(TApplication, TComponent)
 public:
  explicit TApplication(TComponent* Owner) : TApplication() { Construct(Owner); }
  ~TApplication() override;

  void Initialize();
  // Allocates a T, stores it in Reference before its construction chain runs (null again if
  // that fails), and makes the first form created this way the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    TComponent::HandOverReference(
        {}, [&Reference](TComponent* Created) { Reference = static_cast<T*>(Created); });
    T* form = new T(this);
    TComponent::VerifyReferenceTaken({}, form);
    if (!FMainForm) FMainForm = form;
  }
  // Shows the main form and dispatches messages until it is closed.
  void Run();
  // Handles everything pending, paints included, without waiting.
  void ProcessMessages();
  // Handles one message or one paint, waiting for input when there is nothing to do.
  // False when no input can ever come again.
  bool HandleMessage() override;
  void Terminate() override { FTerminated = true; }
  bool Terminated() const override { return FTerminated; }

  TForm* MainForm() const override { return FMainForm; }
  const AnsiString& Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }
  TDesktop& Desktop() override { return *FDesktop; }
  // The program's icon (the resource MAINICON), empty when it has none; the small one is the
  // icon's image nearest the caption's small icon size at the screen's density.
  const TSurface& Icon() const override { return FIcon; }
  const TSurface& SmallIcon() const override { return FSmallIcon; }

  // The error report: the message, with a period added unless it is empty or ends in a
  // character not above '.', in a modal box with the stop icon and one OK button. While a
  // report is up, a further one is not shown.
  void ShowException(const Exception& E);
  // A modal message box; returns the id of the button that closed it.
  int MessageBox(const AnsiString& Text, const AnsiString& Caption, int Flags);
  // Observers of every message box shown (the snapshot tool lists them).
  std::function<void(const AnsiString& Title, const AnsiString& Text)> OnMessageBoxShown;

  void PostRelease(TForm* Form) override;
  void CancelMessagesFor(TForm* Form) override;
  // Runs Action inside the loop's guard: exceptions are reported and swallowed.
  void Guarded(const std::function<void()>& Action);

 protected:
  TApplication() = default;
  void Create(TComponent* Owner) override;
  void Notification(TComponent* Component, TOperation Operation) override;

 private:
  struct TMessage {
    TPlatformEvent Event;
    TForm* Release = nullptr;  // a deferred free instead of an event
  };
  void Dispatch(const TMessage& Message);
  void Paint(TForm* Form);
  void LoadIcon();
  void PullPlatformEvents();

  std::deque<TMessage> FQueue;
  std::vector<TForm*> FReleaseAfterPaint;
  std::unique_ptr<TDesktop> FDesktop;
  TForm* FMainForm = nullptr;
  AnsiString FTitle;
  TSurface FIcon;
  TSurface FSmallIcon;
  bool FTerminated = false;
  bool FReporting = false;  // an error report's box is up
};

// Appends the report's period to a message (see ShowException).
AnsiString WithPeriod(const AnsiString& Message);

extern TApplication* Application;
