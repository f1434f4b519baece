#pragma once
// Event types that forms and controls raise, bound to published methods by name.
#include <functional>

class TObject;

enum TCloseAction { caNone = 0, caHide = 1, caFree = 2, caMinimize = 3 };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
