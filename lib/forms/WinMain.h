#pragma once
// The program's entry point with the four arguments of a GUI program's entry (instance,
// previous instance, command line, show command), and the start-up that runs it: choose the
// backend, create the application and screen objects, call WinMain, destroy what the
// application owns, the main form with the windows it still owns.
#include <memory>

class IPlatform;

using HINSTANCE = void*;
using LPSTR = char*;
#define WINAPI

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE PrevInstance, LPSTR CmdLine, int CmdShow);

// Runs WinMain on Backend and tears everything down afterwards; returns WinMain's result.
int RunProgram(std::unique_ptr<IPlatform> Backend);

// The application and screen objects on Backend, without running anything; destroying the
// session destroys them (and what they own) and the backend. For tools and tests that drive
// the program themselves.
class TProgramSession {
 public:
  explicit TProgramSession(std::unique_ptr<IPlatform> Backend);
  ~TProgramSession();
  TProgramSession(const TProgramSession&) = delete;
  TProgramSession& operator=(const TProgramSession&) = delete;
};
