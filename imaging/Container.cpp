/*
 * Keeps ordered lists of image pointers and decides when an image is freed. The plain list checks
 * indices and frees what it drops only while it owns its objects. The selectable one is built from
 * two such lists: an owning one for the items and a non-owning one for the selection, which must
 * not refer to an image that has left the items.
 */
#include "imaging/Container.h"

#include <algorithm>
#include <utility>

int TContainer::Add(Icon::TKxImage* Obj) {
  FList.push_back(Obj);
  return Count() - 1;
}

void TContainer::Insert(int Index, Icon::TKxImage* Obj) {
  Index = std::clamp(Index, 0, Count());
  FList.insert(FList.begin() + Index, Obj);
}

int TContainer::Remove(Icon::TKxImage* Obj) {
  const int Index = IndexOf(Obj);
  // Delete also frees the object when the list owns it, so Obj may be dangling once this returns.
  if (Index >= 0)
    Delete(Index);
  return Index;
}

void TContainer::Delete(int Index) {
  if (Index < 0 || Index >= Count())
    return;
  Icon::TKxImage* Obj = FList[std::size_t(Index)];
  // The slot goes first, so the list does not hold a freed pointer while the destructor runs.
  FList.erase(FList.begin() + Index);
  Release(Obj);
}

int TContainer::IndexOf(const Icon::TKxImage* Obj) const {
  const auto It = std::find(FList.begin(), FList.end(), Obj);
  return It == FList.end() ? -1 : int(It - FList.begin());
}

bool TContainer::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index2 < 0 || Index1 >= Count() || Index2 >= Count())
    return false;
  std::swap(FList[std::size_t(Index1)], FList[std::size_t(Index2)]);
  return true;
}

void TContainer::Clear() {
  std::vector<Icon::TKxImage*> Old;
  // The list is already empty while the objects are being freed.
  Old.swap(FList);
  for (Icon::TKxImage* Obj : Old)
    Release(Obj);
}

Icon::TKxImage* TContainer::Item(int Index) const {
  return Index < 0 || Index >= Count() ? nullptr : FList[std::size_t(Index)];
}

bool TContainer::SetItem(int Index, Icon::TKxImage* Obj) {
  if (Index < 0 || Index >= Count())
    return false;
  Icon::TKxImage* Old = FList[std::size_t(Index)];
  FList[std::size_t(Index)] = Obj;
  // Putting the same object back must not free it.
  if (Old != Obj)
    Release(Old);
  return true;
}

Icon::TKxImage* TContainer::Extract(int Index) {
  if (Index < 0 || Index >= Count())
    return nullptr;
  Icon::TKxImage* Obj = FList[std::size_t(Index)];
  FList.erase(FList.begin() + Index);
  return Obj;
}

bool TSelectableContainer::SetItem(int Index, Icon::TKxImage* Obj) {
  Icon::TKxImage* Old = FList.Item(Index);
  // Covers an index out of range and also a slot holding null.
  if (!Old)
    return false;
  if (Old != Obj)
    FSelectedList.Remove(Old);
  return FList.SetItem(Index, Obj);
}

int TSelectableContainer::Remove(Icon::TKxImage* Obj) {
  // The selection lets go first, while the object still exists; FList may free it on the next
  // line.
  FSelectedList.Remove(Obj);
  return FList.Remove(Obj);
}

void TSelectableContainer::Delete(int Index) {
  if (Icon::TKxImage* Obj = FList.Item(Index)) {
    FSelectedList.Remove(Obj);
    FList.Delete(Index);
  }
}

void TSelectableContainer::Clear() {
  FSelectedList.Clear();
  FList.Clear();
}

int TSelectableContainer::Select(Icon::TKxImage* Obj) {
  if (FList.IndexOf(Obj) < 0)
    return -1;
  const int Pos = FSelectedList.IndexOf(Obj);
  return Pos >= 0 ? Pos : FSelectedList.Add(Obj);
}
