// Ordered collections of images: an owning list and a list with a selection.
#pragma once

#include <memory>
#include <vector>

#include "imaging/KxImage.h"

class TItemEnumerator;

// An ordered list of images; when OwnsObjects, removing, deleting or clearing frees them.
class TContainer {
public:
  explicit TContainer(bool OwnsObjects = true) : FOwnsObjects(OwnsObjects) {}
  ~TContainer() { Clear(); }
  TContainer(const TContainer&) = delete;
  TContainer& operator=(const TContainer&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }
  int Count() const { return int(FList.size()); }
  int Add(Icon::TKxImage* Obj);
  // Index is clamped to 0..Count.
  void Insert(int Index, Icon::TKxImage* Obj);
  // Returns the former index, -1 when absent.
  int Remove(Icon::TKxImage* Obj);
  // An index out of range does nothing.
  void Delete(int Index);
  int IndexOf(const Icon::TKxImage* Obj) const;
  // False (and nothing moves) for an index out of range.
  bool Exchange(int Index1, int Index2);
  void Clear();
  // Null for an index out of range.
  Icon::TKxImage* Item(int Index) const;
  // Puts Obj at Index, freeing the old item when owning; False for an index out of range.
  bool SetItem(int Index, Icon::TKxImage* Obj);
  // Hands the item at Index to the caller without freeing it.
  Icon::TKxImage* Extract(int Index);

  TItemEnumerator GetEnumerator() const;
  std::vector<Icon::TKxImage*>::const_iterator begin() const { return FList.begin(); }
  std::vector<Icon::TKxImage*>::const_iterator end() const { return FList.end(); }

private:
  void Release(Icon::TKxImage* Obj) const {
    if (FOwnsObjects) delete Obj;
  }
  std::vector<Icon::TKxImage*> FList;
  bool FOwnsObjects;
};

// Walks a container from index 0 upward.
class TItemEnumerator {
public:
  explicit TItemEnumerator(const TContainer& List) : FList(List) {}
  bool MoveNext() {
    if (FIndex >= FList.Count() - 1) return false;
    ++FIndex;
    return true;
  }
  Icon::TKxImage* Current() const { return FList.Item(FIndex); }

private:
  const TContainer& FList;
  int FIndex = -1;
};

inline TItemEnumerator TContainer::GetEnumerator() const { return TItemEnumerator(*this); }

// The items (owned) plus a selection: the selected items in the order they were selected.
class TSelectableContainer {
public:
  TSelectableContainer() : FList(true), FSelectedList(false) {}

  int Count() const { return FList.Count(); }
  int SelecedCount() const { return FSelectedList.Count(); }
  bool OwnsObjects() const { return FList.OwnsObjects(); }
  void SetOwnsObjects(bool Value) { FList.SetOwnsObjects(Value); }

  int Add(Icon::TKxImage* Obj) { return FList.Add(Obj); }
  void Insert(int Index, Icon::TKxImage* Obj) { FList.Insert(Index, Obj); }
  int IndexOf(const Icon::TKxImage* Obj) const { return FList.IndexOf(Obj); }
  bool Exchange(int Index1, int Index2) { return FList.Exchange(Index1, Index2); }
  Icon::TKxImage* Item(int Index) const { return FList.Item(Index); }
  Icon::TKxImage* operator[](int Index) const { return FList.Item(Index); }
  bool SetItem(int Index, Icon::TKxImage* Obj);
  int Remove(Icon::TKxImage* Obj);
  void Delete(int Index);
  void Clear();

  // Adds Obj to the selection unless it is there; returns its position in the selection
  // (-1 for an object that is not an item).
  int Select(Icon::TKxImage* Obj);
  void UnSelect(Icon::TKxImage* Obj) { FSelectedList.Remove(Obj); }
  void UnSelectAll() { FSelectedList.Clear(); }
  bool IsSelected(const Icon::TKxImage* Obj) const { return FSelectedList.IndexOf(Obj) >= 0; }
  // The selected items in selection order (not owning).
  const TContainer& Selected() const { return FSelectedList; }

  TItemEnumerator GetEnumerator() const { return TItemEnumerator(FList); }
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

private:
  TContainer FList;
  TContainer FSelectedList;
};
