/*
 * Installs the platform before creating the screen and application objects, and removes it only
 * after both are deleted in reverse order. RunProgram keeps a session on its stack, so teardown
 * follows WinMain even when it throws to a caller that catches.
 */
#include "forms/Application.h"
#include "forms/Screen.h"
#include "forms/WinMain.h"
#include "graphics/Metafile.h"
#include "platform/Platform.h"

TProgramSession::TProgramSession(std::unique_ptr<IPlatform> Backend) {
  SetPlatform(std::move(Backend));
  Screen = new TScreen(nullptr);
  Application = new TApplication(nullptr);
  // Metafiles' natural sizes are reckoned at the screen's density.
  TMetafile::SetPixelsPerInch(Screen->PixelsPerInch());
}

TProgramSession::~TProgramSession() {
  delete Application;
  Application = nullptr;
  delete Screen;
  Screen = nullptr;
  SetPlatform(nullptr);
}

int RunProgram(std::unique_ptr<IPlatform> Backend) {
  TProgramSession session(std::move(Backend));
  return WinMain(nullptr, nullptr, nullptr, 0);
}
