#pragma once
// The snapshot tool's script: the steps of its command line run one after another inside the
// program's message loop, each once every message and paint before it has been handled, as a
// user's hand would. A launcher button is found by the last letter of its caption, so a new
// kind of window needs no change here; the windows each button opened are the ones a resize,
// a minimise or a menu of its letter acts on.
//
// An error box that a step brings up is answered with OK before the next step runs (the box is
// modal: nothing else could be clicked while it is up); one brought up by the last step stays,
// and is in the picture. A step that cannot be done as asked is named on standard error and
// left out.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SnapshotOptions.h"
#include "forms/Forms.h"
#include "platform/headless/HeadlessPlatform.h"

class TSnapshotScript {
 public:
  TSnapshotScript(THeadlessPlatform& Backend, const TSnapshotOptions& Options);

  // Queues the script on the backend; Finish runs once the last step has been handled.
  void Start(std::function<void()> Finish);
  // A step was left out, or the command line named a button the launcher does not have.
  bool Failed() const { return FFailed; }
  // Why the command line cannot run on this program (empty when it can); set before any
  // step runs, and then nothing runs.
  const std::string& Refused() const { return FRefused; }

 private:
  void Next();
  bool CheckLetters();
  void ClickButton(char Letter);
  void NoteOpened();
  void Resize(const TSnapshotResize& Step);
  void Minimize(char Kind);
  void OpenMenu(char Kind);
  // The launcher (L) or the newest window that Kind's button opened that is still open.
  TForm* WindowOfKind(char Kind) const;
  TButton* LauncherButton(char Letter) const;
  void ClickOn(const TForm* Target, TPoint At, const std::string& What);
  void LeftOut(const std::string& Why);

  THeadlessPlatform& FBackend;
  const TSnapshotOptions& FOptions;
  std::deque<std::function<void()>> FSteps;
  std::function<void()> FFinish;
  std::map<char, std::vector<TForm*>> FOpened;  // by letter, oldest first
  struct TClicked {
    char Letter = 0;  // the button clicked last, until what it opened is noted
    std::vector<TForm*> Before;
  } FClicked;
  bool FFailed = false;
  std::string FRefused;
};
