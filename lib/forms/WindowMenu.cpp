/*
 * Runs a form's window menu: it opens the menu, routes input to it and carries out the chosen
 * command. Intercept is the entry for events, and its result says whether the event was taken; an
 * active keyboard tracker comes first, then an open menu, and otherwise only Alt+Space matters.
 * Mouse and keyboard choices meet in Choose, which closes the menu before Execute acts on the
 * form. FOwner is the form the menu belongs to, and FCommands runs parallel to the window's items,
 * so an index means the same in both.
 */
#include "forms/WindowMenu.h"

#include <algorithm>

#include "forms/Desktop.h"
#include "forms/Form.h"
#include "forms/Screen.h"

namespace {

struct TEntry {
  int Command;  // a TWindowMenu::TCommand, -1 for the separator
  const char* Text;
  const char* Shortcut;
  // When false, the Glyph beside it is only a filler and is not drawn.
  bool HasGlyph;
  Look::TGlyph Glyph;
};

constexpr TEntry Entries[] = {
    {TWindowMenu::cmRestore, "&Restore", "", true, Look::TGlyph::Restore},
    {TWindowMenu::cmMove, "&Move", "", false, Look::TGlyph::Close},
    {TWindowMenu::cmSize, "&Size", "", false, Look::TGlyph::Close},
    {TWindowMenu::cmMinimize, "Mi&nimise", "", true, Look::TGlyph::Minimize},
    {TWindowMenu::cmMaximize, "Ma&ximise", "", true, Look::TGlyph::Maximize},
    {-1, "", "", false, Look::TGlyph::Close},
    {TWindowMenu::cmClose, "&Close", "Alt+F4", true, Look::TGlyph::Close}};

bool Allowed(const TForm& Form, int Command) {
  TWindowState state = Form.WindowState();
  // A dialog can always be closed and can be moved only in its normal state; the other commands
  // stay disabled.
  if (Form.IsDialog())
    return Command == TWindowMenu::cmClose || (Command == TWindowMenu::cmMove && state == wsNormal);
  switch (Command) {
    case TWindowMenu::cmRestore:
      return state != wsNormal;
    case TWindowMenu::cmMove:
    case TWindowMenu::cmSize:
      return state == wsNormal;
    case TWindowMenu::cmMinimize:
      return state != wsMinimized;
    case TWindowMenu::cmMaximize:
      return state != wsMaximized;
    default:
      return true;
  }
}

bool IsAltSpace(const TPlatformEvent& Event) {
  return Event.Kind == TEventKind::KeyDown && Event.Key == VK_SPACE && (Event.Shift & ssAlt) &&
         !(Event.Shift & ssCtrl);
}

TPoint At(const TPlatformEvent& Event) { return TPoint{Event.X, Event.Y}; }

}  // namespace

void TWindowMenu::Open(TForm* Form, bool ByKeyboard) {
  if (FTracker.Active()) FTracker.End(true);
  Close();
  std::vector<Look::TMenuItem> items;
  FCommands.clear();
  for (const TEntry& entry : Entries) {
    Look::TMenuItem item;
    item.Text = entry.Text;
    item.Shortcut = entry.Shortcut;
    // The separator counts as enabled here, but Selectable still refuses it because its text is
    // empty.
    item.Enabled = entry.Command < 0 || Allowed(*Form, entry.Command);
    item.HasGlyph = entry.HasGlyph;
    item.Glyph = entry.Glyph;
    items.push_back(item);
    FCommands.push_back(entry.Command);
  }
  // This must come after the Close above, which clears FOwner.
  FOwner = Form;
  FWindow.Show(items, PlaceFor(*Form, Look::MenuSize(items)));
  // Nothing is highlighted after Show, so one step down lands on the first selectable item. A menu
  // opened by mouse starts without a highlight.
  if (ByKeyboard) MoveHighlight(1);
}

// Below the icon, at the caption bar's left; above the caption where the screen ends below
// (as for a minimised window's strip), and never past the screen's sides.
TPoint TWindowMenu::PlaceFor(const TForm& Form, TPoint Size) const {
  TRect screen = Screen->BoundsRect();
  TRect bar = Look::CaptionBarRect(Form.Width());
  int x = Form.Left() + bar.Left, y = Form.Top() + bar.Bottom;
  if (y + Size.Y > screen.Bottom) y = std::max(screen.Top, Form.Top() + bar.Top - Size.Y);
  // The left limit is applied last, so a menu wider than the screen starts at the screen's left
  // edge and overruns on the right.
  x = std::max(screen.Left, std::min(x, screen.Right - Size.X));
  return TPoint{x, y};
}

void TWindowMenu::Close() {
  FWindow.Hide();
  FOwner = nullptr;
}

int TWindowMenu::IndexOf(TCommand Command) const {
  auto it = std::find(FCommands.begin(), FCommands.end(), int(Command));
  return it == FCommands.end() ? -1 : int(it - FCommands.begin());
}

bool TWindowMenu::Selectable(int Index) const {
  const auto& items = FWindow.Items();
  return Index >= 0 && Index < int(items.size()) && !items[size_t(Index)].IsSeparator() &&
         items[size_t(Index)].Enabled;
}

void TWindowMenu::MoveHighlight(int Direction) {
  int count = int(FWindow.Items().size());
  int index = FWindow.Highlighted();
  // Without a highlight the search starts just outside the list, so down tries the first item and
  // up the last.
  if (index < 0) index = Direction > 0 ? -1 : count;
  for (int step = 0; step < count; ++step) {
    // The second "+ count" is needed because % keeps the sign: with 7 items, up from 0 gives (-1 +
    // 7) % 7 = 6, and down from 6 gives 0. At most count steps are tried, so a menu with nothing
    // selectable leaves the highlight alone.
    index = ((index + Direction) % count + count) % count;
    if (Selectable(index)) return FWindow.SetHighlighted(index);
  }
}

bool TWindowMenu::Intercept(const TPlatformEvent& Event) {
  if (FTracker.Active()) return TrackerEvent(Event);
  if (!IsOpen()) return OpenByKey(Event);
  switch (Event.Kind) {
    case TEventKind::MouseDown:
      return MenuPress(Event);
    case TEventKind::MouseMove:
      return MenuMove(Event);
    case TEventKind::MouseUp:
      return MenuRelease(Event);
    case TEventKind::KeyDown:
      MenuKey(Event);
      return true;
    case TEventKind::KeyUp:
      return true;
    default:
      return false;
  }
}

// Not in the middle of a press: the menu would take the release the press waits for.
bool TWindowMenu::OpenByKey(const TPlatformEvent& Event) {
  if (!IsAltSpace(Event)) return false;
  // The key is taken without opening anything.
  if (FDesktop.Pressing()) return true;
  TForm* form = Event.Window ? FDesktop.FormOf(Event.Window) : FDesktop.ActiveForm();
  // An event for a window that belongs to no form falls back to the active form.
  if (!form) form = FDesktop.ActiveForm();
  if (!form || !form->Enabled() || !form->Showing()) return false;
  Open(form, true);
  return true;
}

// A press ends a keyboard move or size and is taken by it; so are keys while it lasts.
bool TWindowMenu::TrackerEvent(const TPlatformEvent& Event) {
  switch (Event.Kind) {
    case TEventKind::MouseDown:
      FTracker.End(true);
      return true;
    case TEventKind::KeyDown:
      FTracker.KeyDown(Event.Key);
      return true;
    case TEventKind::KeyUp:
      return true;
    default:
      return false;
  }
}

bool TWindowMenu::MenuPress(const TPlatformEvent& Event) {
  if (FWindow.BoundsRect().Contains(At(Event))) {
    int index = FWindow.ItemAt(At(Event));
    FWindow.SetHighlighted(Selectable(index) ? index : -1);
    return true;
  }
  // Close clears FOwner, so the owner is kept here for the test and the possible Close of the form
  // below.
  TForm* owner = FOwner;
  TPoint local{Event.X - owner->Left(), Event.Y - owner->Top()};
  bool onIcon = FDesktop.FormAt(At(Event)) == owner && owner->FrameHitTest(local) == THitArea::Icon;
  Close();
  // A press elsewhere closes the menu but is reported as not taken. One on the owner's icon is
  // taken: a single click just dismisses the menu, a double click also closes the form.
  if (!onIcon) return false;
  if (Event.Clicks == 2) owner->Close();
  return true;
}

bool TWindowMenu::MenuMove(const TPlatformEvent& Event) {
  // Outside the menu the highlight stays as it was and the move is not taken.
  if (!FWindow.BoundsRect().Contains(At(Event))) return false;
  int index = FWindow.ItemAt(At(Event));
  FWindow.SetHighlighted(Selectable(index) ? index : -1);
  return true;
}

bool TWindowMenu::MenuRelease(const TPlatformEvent& Event) {
  // A release over no selectable item leaves the menu open, so letting go of the button after the
  // press that opened it does not dismiss it.
  int index = FWindow.ItemAt(At(Event));
  if (Selectable(index)) Choose(index);
  return true;
}

void TWindowMenu::MenuKey(const TPlatformEvent& Event) {
  int key = Event.Key;
  if (key == VK_ESCAPE || IsAltSpace(Event)) return Close();
  // IndexOf gives -1 for a command not in the menu, which Choose ignores.
  if (key == VK_F4 && (Event.Shift & ssAlt)) return Choose(IndexOf(cmClose));
  if (key == VK_UP || key == VK_DOWN) return MoveHighlight(key == VK_DOWN ? 1 : -1);
  if (key == VK_RETURN) {
    if (Selectable(FWindow.Highlighted())) return Choose(FWindow.Highlighted());
    return Close();
  }
  if (key < 'A' || key > 'Z') return;
  const auto& items = FWindow.Items();
  // The mnemonic comes back in upper case, matching the key range checked above: N chooses
  // "Mi&nimise" while that item is enabled. A disabled item's letter does nothing.
  for (int i = 0; i < int(items.size()); ++i)
    if (Selectable(i) && Look::MenuItemMnemonic(items[size_t(i)].Text) == key) return Choose(i);
}

void TWindowMenu::Choose(int Index) {
  if (!Selectable(Index)) return;
  // Both the form and the command are read before Close, which clears FOwner. The menu is gone by
  // the time the command runs, so a command that closes the form or starts the tracker does not
  // meet an open menu.
  TForm* form = FOwner;
  auto command = TCommand(FCommands[size_t(Index)]);
  Close();
  Execute(form, command);
}

void TWindowMenu::Execute(TForm* Form, TCommand Command) {
  switch (Command) {
    case cmRestore:
      // Restoring goes to the state the form reports through RestoreState, which need not be
      // wsNormal.
      return Form->SetWindowState(Form->RestoreState());
    case cmMove:
      return FTracker.Start(Form, TKeyboardTracker::TMode::Move);
    case cmSize:
      return FTracker.Start(Form, TKeyboardTracker::TMode::Size);
    case cmMinimize:
      return Form->SetWindowState(wsMinimized);
    case cmMaximize:
      return Form->SetWindowState(wsMaximized);
    case cmClose:
      return Form->Close();
  }
}

void TWindowMenu::IconPressed(TForm* Form, int Clicks) {
  if (Clicks == 2)
    Form->Close();
  else
    Open(Form, false);
}

void TWindowMenu::FormDeactivated(TForm* Form) {
  if (Form == FOwner) Close();
  if (FTracker.Form() == Form) FTracker.End(true);
}

void TWindowMenu::FormGone(TForm* Form) {
  // Close hides the menu and clears FOwner without calling into the form.
  if (Form == FOwner) Close();
  if (FTracker.Form() == Form) FTracker.Forget();
}
