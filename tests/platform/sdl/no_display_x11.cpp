#include "NoDisplay.h"
#include "system/Environment.h"

// Display 4711 has no socket: the connection is refused at once.
TNoDisplay::TNoDisplay() : FSavedDisplay(GetEnvironment("DISPLAY")) {
  SetEnvironment("DISPLAY", ":4711");
}

TNoDisplay::~TNoDisplay() {
  if (FSavedDisplay)
    SetEnvironment("DISPLAY", *FSavedDisplay);
  else
    UnsetEnvironment("DISPLAY");
}
