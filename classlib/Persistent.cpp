/*
 * Keeps the ownership lists of components and collection items. Each child with a parent pushes
 * itself into the parent's vector when built and erases itself when destroyed, so a parent's
 * destructor or Clear can keep deleting the back entry until the vector is empty. Collection items
 * also draw a process-wide number from an atomic counter. A collection's Assign rebuilds its items
 * through the abstract NewItem and each item's own Assign.
 */
#include "classlib/Persistent.h"

#include <algorithm>
#include <atomic>

#include "classlib/Exceptions.h"

namespace classlib {

void TPersistent::Assign(const TPersistent* Source) {
  // Subclasses call this as their fallback when the source is not of their type, so the message
  // names both classes.
  throw EConvertError(msg::CannotAssign(Source ? Source->ClassName() : "nil", ClassName()));
}

// --- TComponent ---

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  while (!components_.empty()) delete components_.back();  // each removes itself
  if (owner_) {
    auto& list = owner_->components_;
    // The search runs from the back, because a component freed by its owner's loop is the owner's
    // last entry; std::next(it).base() turns the reverse iterator into a forward iterator to the
    // same element.
    if (auto it = std::find(list.rbegin(), list.rend(), this); it != list.rend())
      list.erase(std::next(it).base());
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  return components_[static_cast<std::size_t>(Index)];
}

// --- TCollectionItem ---

namespace {
std::atomic<std::uint64_t> last_item_id{0};
}  // namespace

TCollectionItem::TCollectionItem(TCollection* collection)
    : collection_(collection), id_(last_item_id.fetch_add(1, std::memory_order_relaxed) + 1) {
  if (collection_) collection_->items_.push_back(this);
}

TCollectionItem::~TCollectionItem() {
  if (!collection_) return;
  auto& items = collection_->items_;
  if (!items.empty() && items.back() == this) {  // the common case: freed from the end
    items.pop_back();
  } else if (auto it = std::find(items.begin(), items.end(), this); it != items.end()) {
    items.erase(it);
  }
}

int TCollectionItem::Index() const noexcept {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
  if (!collection_) return;
  auto& items = collection_->items_;
  const int from = Index();
  if (Value < 0 || Value >= static_cast<int>(items.size()))
    throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  if (Value == from) return;
  // Rotation shifts only the items between the two positions by one. With A B C D, moving D from 3
  // to 1 gives A D B C; moving B from 1 to 3 gives A C D B.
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
  while (!items_.empty()) delete items_.back();  // each removes itself
}

// Item checks the range and throws before anything is freed; the item's destructor takes it out of
// items_.
void TCollection::Delete(int Index) { delete &Item(Index); }

TCollectionItem& TCollection::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EArgumentOutOfRangeException(msg::kArgumentOutOfRange);
  return *items_[static_cast<std::size_t>(Index)];
}

void TCollection::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  if (source == this) return;  // clearing first would destroy the source
  Clear();
  // NewItem appends, so the copies keep the source's order.
  for (const TCollectionItem* item : source->items_) NewItem().Assign(item);
}

}  // namespace classlib
