#pragma once
// The classes a form definition may create by name, each with a factory.
#include <string_view>

class TComponent;

using TComponentFactory = TComponent* (*)(TComponent* Owner);

// The factory of a registered class (the library's controls are always there), or null.
TComponentFactory FindComponentClass(std::string_view ClassName);
void RegisterComponentClass(const char* ClassName, TComponentFactory Factory);
