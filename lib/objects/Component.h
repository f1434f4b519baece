#pragma once
// Components with owners. An owner destroys the components it still owns when it is itself
// destroyed, last inserted first, and forgets a component that is destroyed before it.
//
// Construction: a C++ constructor only allocates. The construction chain is the virtual
// Create(Owner), each class calling its base's first; the most-derived class's public
// constructor starts it once through Construct, so while any step runs the object already
// has its final class. Each class therefore has a public constructor that calls
// Construct(Owner) and a protected default constructor for the classes derived from it.
#include <vector>

#include "objects/Object.h"

enum class TOperation { Insert, Remove };

class TComponent : public TObject {
  TESSERA_CLASS(TComponent, TObject)
 public:
  explicit TComponent(TComponent* Owner) { Construct(Owner); }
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

  // While set, the next Construct passes the object's address to Reference before its
  // construction chain runs, and null if the chain fails.
  static void SetPendingReference(std::function<void(TComponent*)> Reference);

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
};
