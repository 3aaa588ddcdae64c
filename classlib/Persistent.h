// Object bases of the class library: persistent objects that can copy each
// other with Assign, components that own other components, and collections
// that own an ordered list of items of one class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace classlib {

// An object whose state can be copied from another with Assign.
class TPersistent {
 public:
  TPersistent() = default;
  virtual ~TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // Copies the state of Source into this object. The base version accepts
  // nothing: it throws EConvertError "Cannot assign a %s to a %s" with the
  // source's class name (or "nil") and this object's class name.
  virtual void Assign(const TPersistent* Source);
  // The class name used in messages.
  [[nodiscard]] virtual std::string ClassName() const { return "TPersistent"; }
};

// A persistent object that may have an owner component. An owner destroys the
// components it owns, the last one first, when it is destroyed; a component
// destroyed earlier leaves its owner's list on its own.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  [[nodiscard]] TComponent* Owner() const noexcept { return owner_; }
  [[nodiscard]] int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
  [[nodiscard]] TComponent* Components(int Index) const;
  [[nodiscard]] std::string ClassName() const override { return "TComponent"; }

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;  // owned
};

class TCollection;

// An item of a collection. Constructing it appends it to its collection;
// destroying it removes it from there.
class TCollectionItem : public TPersistent {
 public:
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  [[nodiscard]] TCollection* Collection() const noexcept { return collection_; }
  // Position in the collection, from 0 (-1 without a collection).
  [[nodiscard]] int Index() const noexcept;
  // Moves the item to another position; an index outside the collection
  // throws EArgumentOutOfRangeException "Argument out of range".
  void SetIndex(int Value);
  // A number no other item made in this process has, from 1; Assign does not
  // copy it.
  [[nodiscard]] std::uint64_t ID() const noexcept { return id_; }
  [[nodiscard]] std::string ClassName() const override { return "TCollectionItem"; }

 private:
  friend class TCollection;
  TCollection* collection_;
  std::uint64_t id_;
};

// An ordered list of items that it owns.
class TCollection : public TPersistent {
 public:
  TCollection() = default;
  ~TCollection() override;

  [[nodiscard]] int Count() const noexcept { return static_cast<int>(items_.size()); }
  // Frees every item, the last one first.
  void Clear() noexcept;
  // Frees the item at Index; throws EArgumentOutOfRangeException outside the list.
  void Delete(int Index);
  // The item at Index; throws EArgumentOutOfRangeException "Argument out of range".
  [[nodiscard]] TCollectionItem& Item(int Index) const;

  // From another collection: frees all own items, then adds one new item per
  // source item and assigns it from that item. Any other source (or none)
  // throws EConvertError "Cannot assign a %s to a %s".
  void Assign(const TPersistent* Source) override;
  // The persistent object that owns the collection, if any.
  [[nodiscard]] virtual TPersistent* GetOwner() const { return nullptr; }
  [[nodiscard]] std::string ClassName() const override { return "TCollection"; }

 protected:
  // Creates a new item of the collection's item class at the end.
  virtual TCollectionItem& NewItem() = 0;
  [[nodiscard]] TCollectionItem* ItemPtr(int Index) const noexcept {
    return items_[static_cast<std::size_t>(Index)];
  }

 private:
  friend class TCollectionItem;
  std::vector<TCollectionItem*> items_;  // owned
};

}  // namespace classlib
