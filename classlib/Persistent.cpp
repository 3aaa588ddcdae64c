#include "classlib/Persistent.h"

#include <algorithm>

#include "classlib/Exceptions.h"

namespace classlib {

void TPersistent::Assign(const TPersistent* Source) {
  throw EConvertError(msg::CannotAssign(Source ? Source->ClassName() : "nil", ClassName()));
}

// --- TComponent ---

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  while (!FComponents.empty()) delete FComponents.back();  // each removes itself
  if (FOwner) {
    auto& list = FOwner->FComponents;
    if (auto it = std::find(list.rbegin(), list.rend(), this); it != list.rend())
      list.erase(std::next(it).base());
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  return FComponents[static_cast<std::size_t>(Index)];
}

// --- TCollectionItem ---

TCollectionItem::TCollectionItem(TCollection* Collection) : FCollection(Collection) {
  if (FCollection) FCollection->FItems.push_back(this);
}

TCollectionItem::~TCollectionItem() {
  if (!FCollection) return;
  auto& items = FCollection->FItems;
  if (!items.empty() && items.back() == this) {  // the common case: freed from the end
    items.pop_back();
  } else if (auto it = std::find(items.begin(), items.end(), this); it != items.end()) {
    items.erase(it);
  }
}

int TCollectionItem::Index() const noexcept {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  if (!FCollection) return;
  auto& items = FCollection->FItems;
  const int from = Index();
  if (Value < 0 || Value >= static_cast<int>(items.size()))
    throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  if (Value == from) return;
  const auto f = items.begin() + from, t = items.begin() + Value;
  if (Value < from) {
    std::rotate(t, f, f + 1);
  } else {
    std::rotate(f, f + 1, t + 1);
  }
}

// --- TCollection ---

TCollection::~TCollection() { Clear(); }

void TCollection::Clear() noexcept {
  while (!FItems.empty()) delete FItems.back();  // each removes itself
}

void TCollection::Delete(int Index) { delete &Item(Index); }

TCollectionItem& TCollection::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  return *FItems[static_cast<std::size_t>(Index)];
}

void TCollection::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  if (source == this) return;  // clearing first would destroy the source
  Clear();
  for (const TCollectionItem* item : source->FItems) NewItem().Assign(item);
}

}  // namespace classlib
