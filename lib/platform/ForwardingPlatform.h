/*
 * Hands each IPlatform call, arguments unchanged, to one wrapped backend and returns its answer,
 * so a derived class overrides just the calls it cares about and reaches the wrapped backend
 * through Inner(). The class keeps no state beyond that pointer: window handles, surfaces and
 * events are the inner backend's.
 */
#pragma once
// A backend that passes every call to another one: the base of the recording and replaying
// backends, which each change only what they are about.
#include <memory>

#include "platform/Platform.h"

class TForwardingPlatform : public IPlatform {
 public:
  // Inner must not be null: the calls below use it without a check.
  explicit TForwardingPlatform(std::unique_ptr<IPlatform> Inner) : FInner(std::move(Inner)) {}
  IPlatform& Inner() { return *FInner; }

  // The client goes straight to the inner backend, whose hit tests therefore reach it without
  // passing through this object.
  void SetClient(IPlatformClient* Client) override { FInner->SetClient(Client); }
  TRect ScreenRect() override { return FInner->ScreenRect(); }
  int PixelsPerInch() override { return FInner->PixelsPerInch(); }
  TNativeWindow CreateWindow(const TRect& Bounds, const std::string& Title) override {
    return FInner->CreateWindow(Bounds, Title);
  }
  TNativeWindow CreatePopupWindow(const TRect& Bounds) override {
    return FInner->CreatePopupWindow(Bounds);
  }
  void DestroyWindow(TNativeWindow Window) override { FInner->DestroyWindow(Window); }
  void SetWindowBounds(TNativeWindow Window, const TRect& Bounds) override {
    FInner->SetWindowBounds(Window, Bounds);
  }
  void SetWindowMinimumSize(TNativeWindow Window, int Width, int Height) override {
    FInner->SetWindowMinimumSize(Window, Width, Height);
  }
  void SetWindowTitle(TNativeWindow Window, const std::string& Title) override {
    FInner->SetWindowTitle(Window, Title);
  }
  void SetWindowIcon(TNativeWindow Window, const TSurface& Icon) override {
    FInner->SetWindowIcon(Window, Icon);
  }
  void ShowWindow(TNativeWindow Window, bool Visible) override {
    FInner->ShowWindow(Window, Visible);
  }
  void MinimizeWindow(TNativeWindow Window) override { FInner->MinimizeWindow(Window); }
  void RaiseWindow(TNativeWindow Window) override { FInner->RaiseWindow(Window); }
  // The reference is to the inner backend's own surface, so a call made through Inner() also
  // counts as asking again.
  TSurface& WindowPixels(TNativeWindow Window) override { return FInner->WindowPixels(Window); }
  void Present(TNativeWindow Window, const TRect& Changed) override {
    FInner->Present(Window, Changed);
  }
  bool WindowSystemMovesWindows() override { return FInner->WindowSystemMovesWindows(); }
  void CaptureMouse(TNativeWindow Window, bool On) override { FInner->CaptureMouse(Window, On); }
  bool NextEvent(TPlatformEvent& Event, bool Block) override {
    return FInner->NextEvent(Event, Block);
  }

 private:
  // Destroyed after a derived class's destructor body has run, which may therefore still call
  // Inner().
  std::unique_ptr<IPlatform> FInner;
};
