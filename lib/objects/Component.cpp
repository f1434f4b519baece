/*
 * Builds, names and tears down trees of owned components. A reference handed over waits in one
 * shared slot until the next Construct takes it, fills it in and starts the virtual Create chain,
 * whose base step joins the owner's list. Insertion and removal update that list and the child's
 * FOwner together, before Notification runs.
 */
#include "objects/Component.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "objects/Exception.h"
#include "objects/Format.h"

TESSERA_PLAIN_CLASS(TComponent)

namespace {
std::function<void(TComponent*)> PendingReference;

// A class that runs the chain twice (a derived constructor calling its base's public one) or
// never (a public constructor without Construct) leaves a half-built object behind; neither
// may pass quietly.
void VerifyConstruction(bool Sound, const char* ClassName, const char* What) {
  if (Sound) return;
  std::fprintf(stderr, "tessera: %s %s\n", ClassName, What);
  std::abort();
}
}  // namespace

void TComponent::HandOverReference(TCreateFormKey, std::function<void(TComponent*)> Reference) {
  PendingReference = std::move(Reference);
}

void TComponent::VerifyReferenceTaken(TCreateFormKey, const TComponent* Created) {
  VerifyConstruction(!PendingReference, Created->ClassName().c_str(),
                     "never ran its construction chain: its public constructor must call "
                     "Construct(Owner)");
}

void TComponent::Construct(TComponent* Owner) {
  VerifyConstruction(!FConstructed, ClassName().c_str(),
                     "is constructed twice: a derived class's public constructor must delegate to "
                     "its own default constructor, not to its base's public one");
  FConstructed = true;
  // Emptied before the chain runs, so a component constructed during Create cannot take the outer
  // one's reference.
  std::function<void(TComponent*)> reference = std::move(PendingReference);
  PendingReference = nullptr;
  if (reference) reference(this);
  try {
    Create(Owner);
  } catch (...) {
    if (reference) reference(nullptr);
    // Set before rethrowing, so derived destructors run by the unwinding already see Destroying()
    // as true.
    MarkDestroying();
    throw;
  }
}

void TComponent::Create(TComponent* Owner) {
  if (Owner) Owner->InsertComponent(this);
}

TComponent::~TComponent() {
  VerifyConstruction(FConstructed, ClassName().c_str(),
                     "was never constructed: its public constructor must call Construct(Owner)");
  FDestroying = true;
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    // Detaching first clears the child's FOwner, so its destructor does not come back to this
    // list.
    RemoveComponent(last);
    delete last;
  }
}

void TComponent::InsertComponent(TComponent* Component) {
  // Reinserting into the same owner moves the component to the end, so it is then destroyed first.
  if (Component->FOwner) Component->FOwner->RemoveComponent(Component);
  FComponents.push_back(Component);
  Component->FOwner = this;
  Notification(Component, TOperation::Insert);
}

void TComponent::RemoveComponent(TComponent* Component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), Component);
  if (it == FComponents.end()) return;
  FComponents.erase(it);
  Component->FOwner = nullptr;
  Notification(Component, TOperation::Remove);
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  for (TComponent* component : FComponents)
    if (SameText(component->Name().View(), Name)) return component;
  return nullptr;
}

void TComponent::SetName(const AnsiString& Value) {
  // Empty names may repeat. Finding this component itself is allowed, so "edit1" can become
  // "Edit1".
  if (FOwner && !Value.IsEmpty()) {
    TComponent* other = FOwner->FindComponent(Value.View());
    if (other && other != this)
      throw EComponentError(Format("A component named %s already exists", Value.c_str()));
  }
  FName = Value;
}
