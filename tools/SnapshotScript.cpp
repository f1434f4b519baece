/*
 * Turns the checked options into a queue of steps and plays them as input events on the headless
 * backend. Start fills the queue, and Next takes one step at a time, then queues itself again
 * until none is left. Steps share the record of which windows each button opened: ClickButton
 * notes the forms before its click, NoteOpened stores the new ones, and WindowOfKind looks them up
 * for the later steps.
 */
#include "SnapshotScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "forms/ErrorBox.h"
#include "forms/Look.h"

namespace {

// Error boxes are left out so that one brought up by a click is not recorded as a window of that
// button's kind.
std::vector<TForm*> OpenForms() {
  std::vector<TForm*> forms;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (!dynamic_cast<TErrorBox*>(Screen->Forms(i))) forms.push_back(Screen->Forms(i));
  return forms;
}

TErrorBox* OpenErrorBox() {
  for (TForm* form : Application->Desktop().ZOrder())
    if (auto* box = dynamic_cast<TErrorBox*>(form); box && box->Visible()) return box;
  return nullptr;
}

// Part is relative to the form's corner, the result is in screen coordinates. A form at Left 100
// with a part from 10 to 30 gives X = 100 + 10 + 10 = 120.
TPoint Centre(const TForm& Form, const TRect& Part) {
  return TPoint{Form.Left() + Part.Left + Part.Width() / 2,
                Form.Top() + Part.Top + Part.Height() / 2};
}

std::string Named(const TForm* Form) {
  return Form ? Form->Name().Str() + " (" + Form->ClassName().Str() + ")" : "no window";
}

}  // namespace

// Both arguments are kept by reference and have to outlive the script.
TSnapshotScript::TSnapshotScript(THeadlessPlatform& Backend, const TSnapshotOptions& Options)
    : FBackend(Backend), FOptions(Options) {}

// The order is fixed whatever the command line's order was: clicks, resizes, minimising, then the
// menu. Steps and queued actions capture this, so the script has to stay alive until they have
// run.
void TSnapshotScript::Start(std::function<void()> Finish) {
  FFinish = std::move(Finish);
  for (char letter : FOptions.Letters) FSteps.push_back([this, letter] { ClickButton(letter); });
  for (const TSnapshotResize& resize : FOptions.Resizes)
    FSteps.push_back([this, resize] { Resize(resize); });
  for (char kind : FOptions.Minimize) FSteps.push_back([this, kind] { Minimize(kind); });
  if (FOptions.Menu) FSteps.push_back([this] { OpenMenu(FOptions.Menu); });
  // The letters are checked inside the queued action, when the launcher can be asked for its
  // buttons. If the check fails, Next is not called and neither is Finish.
  FBackend.QueueAction([this] {
    if (CheckLetters()) Next();
  });
}

// Runs whenever the program waits for input: every message and paint of the step before has
// been handled by then.
void TSnapshotScript::Next() {
  // Has to come before anything else: the next ClickButton overwrites FClicked, and what the last
  // click opened would be lost.
  NoteOpened();
  // Tested before looking for an error box, which is why a box from the last step stays up.
  // Returning here queues no further Next, so Finish runs once.
  if (FSteps.empty()) return FFinish();
  if (TErrorBox* box = OpenErrorBox()) {
    // The step before brought it up; a user answers it before going on.
    TPlatformEvent key;
    key.Kind = TEventKind::KeyDown;
    key.Window = box->Handle();
    key.Key = VK_RETURN;
    FBackend.QueueEvent(key);
    key.Kind = TEventKind::KeyUp;
    FBackend.QueueEvent(key);
  } else {
    // Taken off the queue only in this branch. While a box is being answered the step stays in
    // front, and a second box would be answered on the next round.
    std::function<void()> step = std::move(FSteps.front());
    FSteps.pop_front();
    step();
  }
  FBackend.QueueAction([this] { Next(); });
}

bool TSnapshotScript::CheckLetters() {
  // Each missing letter is listed once. With buttons A to D, "--open AXX" is refused with "no
  // button for X (it has ABCD)".
  std::string missing, present;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (LauncherButton(letter)) present += letter;
  for (char letter : FOptions.Letters)
    if (!LauncherButton(letter) && missing.find(letter) == std::string::npos) missing += letter;
  if (missing.empty()) return true;
  FRefused = "--open " + FOptions.Letters + ": the launcher has no button for " + missing +
             (present.empty() ? std::string(" (it has none)") : " (it has " + present + ")");
  Application->Terminate();
  return false;
}

// The launcher's button whose caption ends in Letter ("New FormA" is A's).
TButton* TSnapshotScript::LauncherButton(char Letter) const {
  // Looks only at the launcher's direct controls, and the first match wins. Letter has to be in
  // upper case, because only the caption's last character is converted.
  TForm* launcher = Application->MainForm();
  if (!launcher) return nullptr;
  for (int i = 0; i < launcher->ControlCount(); ++i) {
    auto* button = dynamic_cast<TButton*>(launcher->Controls(i));
    if (!button) continue;
    std::string_view caption = button->Caption().View();
    if (!caption.empty() && std::toupper(static_cast<unsigned char>(caption.back())) ==
                                static_cast<unsigned char>(Letter))
      return button;
  }
  return nullptr;
}

void TSnapshotScript::ClickButton(char Letter) {
  // Looked up again although CheckLetters found it, since earlier steps may have changed or closed
  // the launcher.
  TButton* button = LauncherButton(Letter);
  if (!button)
    return LeftOut(std::string("no launcher to click its button ") + Letter + " on; left out");
  const std::string name = button->Caption().Str();
  TRect r = button->ScreenBounds();
  // Taken before the click is queued, so that any form missing from this list afterwards counts as
  // opened by it.
  FClicked = TClicked{Letter, OpenForms()};
  ClickOn(Application->MainForm(), TPoint{r.Left + r.Width() / 2, r.Top + r.Height() / 2}, name);
}

// The windows a button's click opened exist once the click has been handled.
void TSnapshotScript::NoteOpened() {
  // No letter means no click is waiting to be noted, as after a resize.
  if (!FClicked.Letter) return;
  for (TForm* form : OpenForms())
    if (std::find(FClicked.Before.begin(), FClicked.Before.end(), form) == FClicked.Before.end())
      FOpened[FClicked.Letter].push_back(form);
  // Clearing the letter keeps windows that appear during later steps from being credited to this
  // button.
  FClicked = TClicked{};
}

TForm* TSnapshotScript::WindowOfKind(char Kind) const {
  if (Kind == 'L') return Application->MainForm();
  auto opened = FOpened.find(Kind);
  if (opened == FOpened.end()) return nullptr;
  // FOpened keeps pointers to forms that may have closed since, so each is compared with the open
  // forms and not dereferenced first. Walking backwards finds the newest.
  const std::vector<TForm*> open = OpenForms();
  for (auto it = opened->second.rbegin(); it != opened->second.rend(); ++it)
    if (std::find(open.begin(), open.end(), *it) != open.end()) return *it;
  return nullptr;
}

void TSnapshotScript::Resize(const TSnapshotResize& Step) {
  const std::string what = "--resize " + Step.Text;
  TForm* form = WindowOfKind(Step.Kind);
  if (!form) return LeftOut(what + ": no window of kind " + Step.Kind + " is open; left out");
  // No window system sizes a window below the smallest size the library asked of it.
  const THeadlessPlatform::TWindow* native = FBackend.Window(form->Handle());
  // Being too small in one direction is enough to drop the whole step; the size is not raised to
  // the minimum.
  if (native && (Step.Width < native->MinimumWidth || Step.Height < native->MinimumHeight))
    return LeftOut(what + ": below the smallest size of " + form->Name().Str() + ", " +
                   std::to_string(native->MinimumWidth) + "x" +
                   std::to_string(native->MinimumHeight) + "; left out");
  TPlatformEvent event;
  event.Kind = TEventKind::Resized;
  event.Window = form->Handle();
  event.Width = Step.Width;
  event.Height = Step.Height;
  FBackend.QueueEvent(event);
}

void TSnapshotScript::Minimize(char Kind) {
  TForm* form = WindowOfKind(Kind);
  const std::string what = std::string("--minimize ") + Kind;
  if (!form) return LeftOut(what + ": no such window is open; left out");
  // "--minimize AA" can get here: WindowOfKind does not skip minimised windows, so the second A
  // names the same one.
  if (form->WindowState() == wsMinimized)
    return LeftOut(what + ": " + form->Name().Str() + " is minimised already; left out");
  TRect box = Look::CaptionBoxRect(form->Width(), Look::TCaptionBox::Minimize);
  ClickOn(form, Centre(*form, box), "the minimise box of " + form->Name().Str());
}

void TSnapshotScript::OpenMenu(char Kind) {
  TForm* form = WindowOfKind(Kind);
  if (!form) return LeftOut(std::string("--menu ") + Kind + ": no such window is open; left out");
  TRect icon = Look::CaptionIconRect(form->Width());
  ClickOn(form, Centre(*form, icon), "the caption icon of " + form->Name().Str());
}

// A click at At meant for Target, unless At is off the screen or another window covers it
// there: that click would go elsewhere.
void TSnapshotScript::ClickOn(const TForm* Target, TPoint At, const std::string& What) {
  const std::string where = std::to_string(At.X) + "," + std::to_string(At.Y);
  // Ruled out first, so that the message gives the real reason and not whichever window is found
  // there.
  if (!FBackend.ScreenRect().Contains(At))
    return LeftOut("the click on " + What + " at " + where + " is off the screen; left out");
  const TForm* under = Application->Desktop().FormAt(At);
  if (under != Target)
    return LeftOut("the click on " + What + " at " + where + " would land on " + Named(under) +
                   "; left out");
  // Unlike the key and resize events, this one names no window: the screen position alone decides
  // who gets it, hence the test above.
  TPlatformEvent event;
  event.X = At.X;
  event.Y = At.Y;
  event.Button = 1;
  event.Kind = TEventKind::MouseDown;
  FBackend.QueueEvent(event);
  event.Kind = TEventKind::MouseUp;
  FBackend.QueueEvent(event);
}

// Only reports and marks the run as failed. The caller returns without queuing input, and Next
// goes on with the following step.
void TSnapshotScript::LeftOut(const std::string& Why) {
  std::fprintf(stderr, "tessera-snapshot: %s\n", Why.c_str());
  FFailed = true;
}
