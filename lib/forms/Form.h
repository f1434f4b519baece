#pragma once
// Top-level windows. A form's bounds are its outer bounds on the screen; the library draws
// its frame itself with the screen's metrics, so the client area is the outer size less 8 by
// 27 at 96 pixels per inch, and less a frame scaled by pixels per inch / 96 elsewhere.
// Its picture is retained in a surface of its outer size and shown by the backend as is.
#include <set>

#include "forms/Control.h"
#include "forms/FormHost.h"
#include "platform/Platform.h"

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public TWinControl {
  TESSERA_CLASS(TForm, TWinControl)
 public:
  // Keys to the plumbing only its callers may use: the application's loop paints a form, and
  // controls tell their form that one of them changed or went away.
  class TPaintKey {
    friend class TApplication;
    TPaintKey() = default;
  };
  class TChildKey {
    friend class TControl;
    friend class TWinControl;
    TChildKey() = default;
  };

  explicit TForm(TComponent* Owner) : TForm() { Construct(Owner); }
  ~TForm() override;

  // Outer bounds; a size change is applied at once and raises OnResize before returning.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetCaption(const AnsiString& Value) override;
  void SetName(const AnsiString& Value) override;
  void SetVisible(bool Value) override;

  TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Right; }
  int ClientHeight() const { return ClientRect().Bottom; }
  TPoint ClientOrigin() const override;
  TCanvas* Canvas() const { return FCanvas; }

  // Visible and active, in front of the others; nothing is painted before the loop runs.
  void Show();
  void Hide() { SetVisible(false); }
  // Asks OnClose what to do, then hides, minimises or frees the form; closing the main form
  // ends the application instead.
  void Close();
  // Frees the form from the message loop once the current message has been handled.
  void Release();

  // Marks the client area to be erased with Color and painted when the loop is idle. The
  // frame keeps its pixels: what changes it (a caption, the active state, a new size) marks
  // it itself.
  void Invalidate() override;
  void InvalidateFrame();
  void InvalidateControl(TChildKey, TControl* Control);
  // Invalid, showing, and not being painted already.
  bool NeedsPaint() const;
  // Brings the retained picture up to date and presents it.
  void PaintWindow(TPaintKey);
  // True while PaintWindow runs (the program's paint may run the loop meanwhile).
  bool Painting() const { return FPainting; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  void SelectNext(bool Forward);
  void ControlRemoved(TChildKey, TControl* Control);

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  TWindowState WindowState() const { return FWindowState; }
  // Minimising where no window manager runs makes the window a caption strip at the bottom
  // of the screen (MinimizedStrips.h), its bounds the strip's; leaving the minimised state
  // puts back the bounds it had. Elsewhere the window manager iconifies it.
  void SetWindowState(TWindowState Value);
  // The state a restore goes back to: the one before minimising, for a minimised window.
  TWindowState RestoreState() const;
  bool MinimizedToStrip() const { return FStripped; }
  // Visible and on the screen: a window the window manager iconified is not, a strip is.
  bool Showing() const;
  // Which part of the window lies under P (window coordinates): of its frame, or its strip.
  THitArea FrameHitTest(TPoint P) const;
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // A fixed frame: no sizing, no minimise or maximise.
  bool IsDialog() const { return FBorderStyle == bsDialog; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  int TextHeight() const { return FTextHeight; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  TNativeWindow Handle() const { return FHandle; }
  // The frame's caption box under the pointer or held down (-1: none), for its look.
  void SetFrameBoxState(int Hot, int Pressed);

  TNotifyEvent OnPaint;
  TNotifyEvent OnResize;
  TCloseEvent OnClose;

  bool ReadProperty(const std::string& Name, const TDefinitionValue& Value) override;
  bool BindEvent(const std::string& Name, TObject* Instance, std::string_view Method) override;

  // Input from the application's desktop, already routed to this form.
  void KeyDown(int Key, int Shift) override;
  void KeyUp(int Key, int Shift) override;

 protected:
  TForm() = default;
  // Builds the window and streams in the definitions of its class chain.
  void Create(TComponent* Owner) override;
  // Builds the window without any definition (for the library's own windows).
  void CreateNew(TComponent* Owner);
  // The application that shows the form, found among its owners; null for a form whose
  // owners lead to none, which no desktop lists.
  TFormHost* Host() const { return FHost; }
  virtual void Resize();
  virtual void DoPaint();

 private:
  // True when a visible child painted after Control overlaps it.
  bool Overlapped(const TControl* Control) const;
  void PaintClient(TSurface& Pixels);
  bool ClientCoveredByControl() const;
  void PaintControls(TSurface& Pixels, const std::set<TControl*>* Only);
  TRect ChangedRect(bool Client, const std::set<TControl*>& Controls) const;
  void Minimize(TWindowState From);

  TFormHost* FHost = nullptr;
  TNativeWindow FHandle = 0;
  TPoint FPaintedSize{-1, -1};  // the size of the pixels last painted
  TCanvas* FCanvas = nullptr;
  TWinControl* FActiveControl = nullptr;
  std::set<TControl*> FInvalidControls;
  bool FInvalidClient = false;
  bool FInvalidFrame = false;
  bool FActive = false;
  bool FPainting = false;
  TWindowState FWindowState = wsNormal;
  TRect FRestoreBounds;  // the normal bounds, while maximised
  TWindowState FStateBeforeMinimize = wsNormal;
  TRect FBoundsBeforeMinimize;
  bool FStripped = false;
  TBorderStyle FBorderStyle = bsSizeable;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  int FHotBox = -1;
  int FPressedBox = -1;
  TModalResult FModalResult = mrNone;
};
