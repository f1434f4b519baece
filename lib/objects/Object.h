#pragma once
// The root of the library's object model. Objects are allocated zero-filled, and their
// construction chain runs only once the object is complete (see TComponent), so a virtual
// call made while a base class sets itself up already reaches the most-derived override.
#include <cstddef>
#include <functional>

#include "objects/AnsiString.h"
#include "objects/Class.h"

class TObject {
 public:
  using inherited = void;
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClass& StaticClass();
  virtual const TClass& ClassType() const { return StaticClass(); }
  // The most-derived class's declared name, whenever it is asked.
  AnsiString ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const TClass& Class) const { return ClassType().InheritsFrom(Class); }

  static void* operator new(size_t Size);
  static void operator delete(void* Memory) noexcept;
};

// Binds a published method of Instance, found by name, to an event of that signature.
// Returns an empty function when there is no such method or its signature differs.
template <class... Args>
std::function<void(Args...)> BindMethod(TObject* Instance, std::string_view Name) {
  const TPublishedMethod* method = Instance->ClassType().FindMethod(Name);
  using TErased = void (TObject::*)(Args...);
  if (!method || *method->Signature != typeid(TErased)) return {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
  auto code = reinterpret_cast<TErased>(method->Code);
#pragma GCC diagnostic pop
  return [Instance, code](Args... A) { (Instance->*code)(A...); };
}
