#pragma once
// What a form needs of the application that shows it, and nothing more: the desktop it is
// listed in, the program's icons, the loop's deferred free, a step of the loop for a modal
// box, and the end of the run when the main form closes. A form finds its host among its
// owners when it is created, so forms know the application only through this.
#include "pixels/Surface.h"

class TDesktop;
class TForm;
class TComponent;

class TFormHost {
 public:
  virtual TDesktop& Desktop() = 0;
  virtual const TSurface& Icon() const = 0;
  virtual const TSurface& SmallIcon() const = 0;
  virtual TForm* MainForm() const = 0;
  virtual void Terminate() = 0;
  virtual bool Terminated() const = 0;
  virtual void PostRelease(TForm* Form) = 0;
  virtual void CancelMessagesFor(TForm* Form) = 0;
  // Handles one message or one paint, waiting for input; false when none can come again.
  virtual bool HandleMessage() = 0;

 protected:
  ~TFormHost() = default;
};

// The first of Owner and its owners that is a form host, or null.
TFormHost* FindFormHost(TComponent* Owner);
