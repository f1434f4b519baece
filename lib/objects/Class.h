#pragma once
// Class metadata: each class registers once its name, its parent, and the fields and
// methods it publishes, so that form definitions can reach them by name.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class TObject;
class TComponent;

// A published method with its signature kept, so a binding can check it before calling.
struct TPublishedMethod {
  std::string Name;
  const std::type_info* Signature = nullptr;  // typeid(void (TObject::*)(Args...))
  void (TObject::*Code)() = nullptr;          // the member pointer, type-erased
};

// A published field holding a component pointer, set when a definition creates the
// component of the same name. Assign returns false when the component has the wrong class.
struct TPublishedField {
  std::string Name;
  std::function<bool(TObject* Instance, TComponent* Value)> Assign;
};

class TClass {
 public:
  TClass(const char* Name, const TClass* Parent) : FName(Name), FParent(Parent) {}

  const char* Name() const { return FName; }
  const TClass* Parent() const { return FParent; }
  bool InheritsFrom(const TClass& Other) const;

  // Looks in this class, then its ancestors; method names compare without regard to case.
  const TPublishedMethod* FindMethod(std::string_view Name) const;
  const TPublishedField* FindField(std::string_view Name) const;

  std::vector<TPublishedMethod> Methods;
  std::vector<TPublishedField> Fields;

 private:
  const char* FName;
  const TClass* FParent;
};

bool SameText(std::string_view A, std::string_view B);

// Fluent registration of what a class publishes:
//   static const TClass info = TClassBuilder<TfrmMain>("TfrmMain")
//       .Field("btnNewFormA", &TfrmMain::btnNewFormA)
//       .Method("btnNewFormAClick", &TfrmMain::btnNewFormAClick);
template <class C>
class TClassBuilder {
 public:
  explicit TClassBuilder(const char* Name) : FClass(Name, &C::inherited::StaticClass()) {}

  template <class F>
  TClassBuilder&& Field(const char* Name, F* C::*Member) && {
    FClass.Fields.push_back({Name, [Member](TObject* Instance, TComponent* Value) {
                               F* typed = dynamic_cast<F*>(Value);
                               if (Value && !typed) return false;
                               static_cast<C*>(Instance)->*Member = typed;
                               return true;
                             }});
    return std::move(*this);
  }

  template <class... Args>
  TClassBuilder&& Method(const char* Name, void (C::*Code)(Args...)) && {
    using TErased = void (TObject::*)(Args...);
    auto erased = static_cast<TErased>(Code);
    // A member pointer cast to another member pointer type and back is exact; the
    // signature is kept beside it and checked before the way back.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
    FClass.Methods.push_back(
        {Name, &typeid(TErased), reinterpret_cast<void (TObject::*)()>(erased)});
#pragma GCC diagnostic pop
    return std::move(*this);
  }

  operator TClass() && { return std::move(FClass); }

 private:
  TClass FClass;
};

// Declares a class's metadata; put it first in the class body.
#define TESSERA_CLASS(Class, Base)                                   \
 public:                                                             \
  using inherited = Base;                                            \
  static const TClass& StaticClass();                                \
  const TClass& ClassType() const override { return StaticClass(); } \
                                                                     \
 private:

// Defines the metadata of a class that publishes nothing.
#define TESSERA_PLAIN_CLASS(Class)                           \
  const TClass& Class::StaticClass() {                       \
    static const TClass info = TClassBuilder<Class>(#Class); \
    return info;                                             \
  }
