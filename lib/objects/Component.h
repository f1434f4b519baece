#pragma once
// Components with owners. An owner destroys the components it still owns when it is itself
// destroyed, last inserted first, and forgets a component that is destroyed before it.
//
// Construction: a C++ constructor only allocates. The construction chain is the virtual
// Create(Owner), each class calling its base's first; the most-derived class's public
// constructor starts it once through Construct, so while any step runs the object already
// has its final class. Each class therefore has a protected default constructor for the
// classes derived from it and a public constructor that delegates to it and then calls
// Construct(Owner):
//   TfrmFuncA::TfrmFuncA(TComponent* Owner) : TfrmFuncA() { Construct(Owner); }
// Delegating matters: once the default constructor has finished the object counts as
// constructed, so when a step of the chain throws, C++ runs the whole destructor chain,
// the most-derived class's included, and every class takes back what it had registered.
#include <vector>

#include "objects/Object.h"

enum class TOperation { Insert, Remove };

class TComponent : public TObject {
  TESSERA_CLASS(TComponent, TObject)
 public:
  explicit TComponent(TComponent* Owner) : TComponent() { Construct(Owner); }
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(Index); }
  TComponent* FindComponent(std::string_view Name) const;

  const AnsiString& Name() const { return FName; }
  virtual void SetName(const AnsiString& Value);

  void InsertComponent(TComponent* Component);
  void RemoveComponent(TComponent* Component);

  bool Destroying() const { return FDestroying; }
  bool Loading() const { return FLoading; }

  // Only the application's form creation makes one of these: it hands the next Construct a
  // reference to fill in before the construction chain runs (and to clear if it fails).
  class TCreateFormKey {
    friend class TApplication;
    TCreateFormKey() = default;
  };
  static void HandOverReference(TCreateFormKey, std::function<void(TComponent*)> Reference);
  // Stops the program when Created's construction did not take the reference handed over.
  static void VerifyReferenceTaken(TCreateFormKey, const TComponent* Created);

 protected:
  TComponent() = default;
  virtual void Create(TComponent* Owner);
  void Construct(TComponent* Owner);
  // Tells this component that Component joined or leaves its owner's list (or its own).
  virtual void Notification(TComponent* Component, TOperation Operation) {}
  void SetLoading(bool Value) { FLoading = Value; }
  void MarkDestroying() { FDestroying = true; }
  // Destroys every owned component, the last inserted first.
  void DestroyComponents();

 private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  AnsiString FName;
  bool FDestroying = false;
  bool FLoading = false;
  bool FConstructed = false;
};
