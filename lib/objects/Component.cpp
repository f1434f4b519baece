#include "objects/Component.h"

#include <algorithm>

#include "objects/Exception.h"
#include "objects/Format.h"

TESSERA_PLAIN_CLASS(TComponent)

namespace {
std::function<void(TComponent*)> PendingReference;
}

void TComponent::SetPendingReference(std::function<void(TComponent*)> Reference) {
  PendingReference = std::move(Reference);
}

void TComponent::Construct(TComponent* Owner) {
  std::function<void(TComponent*)> reference = std::move(PendingReference);
  PendingReference = nullptr;
  if (reference) reference(this);
  try {
    Create(Owner);
  } catch (...) {
    if (reference) reference(nullptr);
    MarkDestroying();
    throw;
  }
}

void TComponent::Create(TComponent* Owner) {
  if (Owner) Owner->InsertComponent(this);
}

TComponent::~TComponent() {
  FDestroying = true;
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    RemoveComponent(last);
    delete last;
  }
}

void TComponent::InsertComponent(TComponent* Component) {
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
  if (FOwner && !Value.IsEmpty()) {
    TComponent* other = FOwner->FindComponent(Value.View());
    if (other && other != this)
      throw EComponentError(Format("A component named %s already exists", Value.c_str()));
  }
  FName = Value;
}
