#include "fMain.h"

// Brings up the application, creates the main window and runs the loop; whatever escapes
// is reported, an exception of another kind as one with an empty message.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(frmMain);
    Application->Run();
  } catch (const Exception& E) {
    Application->ShowException(E);
  } catch (...) {
    try {
      throw Exception("");
    } catch (const Exception& E) {
      Application->ShowException(E);
    }
  }
  return 0;
}
