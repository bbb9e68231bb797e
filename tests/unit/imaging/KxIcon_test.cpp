/*
 * Checks the icon document from the bottom up: an owning container, a container with a selection
 * list, and then the icon, which keeps its pictures distinct by size and depth. Inserting a
 * picture also selects it, and editing calls work on the selected picture, so tests select before
 * they edit. Positions depend on automatic ordering, so index arguments are right only for the
 * insertions made before them. Refused calls answer -1 or false.
 */
#include "imaging/KxIcon.h"

#include <gtest/gtest.h>

using Icon::TKxImage;
using Icon::TKxImageIcon;

namespace {

std::vector<std::string> Texts(const TKxIcon& Ico) {
  std::vector<std::string> T;
  for (int i = 0; i < Ico.ImageCount(); ++i) T.push_back(Ico.GetItemText(i, TTextSize::tsLarge));
  return T;
}

// The change hooks are protected virtuals that the icon calls itself; overriding them lets a test
// count how often they fire.
class TCountingIcon : public TKxIcon {
public:
  int SelectionChanges = 0;
  int OrderChanges = 0;

protected:
  void SelectionChanged() override { ++SelectionChanges; }
  void OrderChanged() override { ++OrderChanges; }
};

}  // namespace

TEST(Container, OwnershipAndIndexErrors) {
  TContainer C;
  auto* A = new TKxImage(1, 1, 32);
  auto* B = new TKxImage(2, 2, 32);
  EXPECT_EQ(C.Add(A), 0);
  C.Insert(0, B);
  EXPECT_EQ(C.IndexOf(A), 1);
  EXPECT_EQ(C.Item(5), nullptr);
  EXPECT_EQ(C.Item(-1), nullptr);
  // With two items the last valid index is 1, so 2 is refused; the next exchange turns B, A into
  // A, B.
  EXPECT_FALSE(C.Exchange(0, 2));
  EXPECT_TRUE(C.Exchange(0, 1));
  EXPECT_EQ(C.Item(0), A);
  C.Delete(7);  // out of range: nothing
  EXPECT_EQ(C.Count(), 2);
  EXPECT_EQ(C.Remove(B), 1);
  EXPECT_EQ(C.Remove(B), -1);

  TItemEnumerator E = C.GetEnumerator();
  ASSERT_TRUE(E.MoveNext());
  EXPECT_EQ(E.Current(), A);
  EXPECT_FALSE(E.MoveNext());

  TContainer Borrowed(false);
  TKxImage Local(1, 1, 32);
  Borrowed.Add(&Local);
  Borrowed.Clear();  // does not free what it does not own
  EXPECT_EQ(Local.Width(), 1);
}

TEST(SelectableContainer, SelectionFollowsRemoval) {
  TSelectableContainer S;
  auto* A = new TKxImage(1, 1, 32);
  auto* B = new TKxImage(2, 2, 32);
  auto* C = new TKxImage(3, 3, 32);
  S.Add(A);
  S.Add(B);
  S.Add(C);
  // Select answers the place in the selection list, not in the container: C is item 2 but was
  // selected first, so it gets 0.
  EXPECT_EQ(S.Select(C), 0);
  EXPECT_EQ(S.Select(A), 1);
  EXPECT_EQ(S.Select(C), 0);  // already there
  TKxImage Stranger(1, 1, 32);
  EXPECT_EQ(S.Select(&Stranger), -1);
  EXPECT_EQ(S.SelecedCount(), 2);
  // The items now stand C, B, A; removing C leaves B, A, which puts A at index 1 for the
  // replacement below.
  S.Exchange(0, 2);  // order only
  EXPECT_TRUE(S.IsSelected(A));
  S.Remove(C);
  EXPECT_EQ(S.SelecedCount(), 1);
  EXPECT_FALSE(S.IsSelected(C));
  ASSERT_EQ(S.IndexOf(A), 1);
  EXPECT_TRUE(S.SetItem(1, new TKxImage(4, 4, 32)));  // replaces A: unselected and freed
  EXPECT_FALSE(S.SetItem(2, &Stranger));  // out of range: refused, not taken
  EXPECT_EQ(S.SelecedCount(), 0);
  S.Clear();
  EXPECT_EQ(S.Count(), 0);
}

TEST(KxIcon, InsertionOrderAndDuplicates) {
  TCountingIcon Ico;
  // Deeper pictures come first, and larger ones first within a depth. Each returned index is the
  // slot after ordering: 48x48x32 takes 0 ahead of 16x16x32, while 48x48x8 stays behind the 32-bit
  // entries.
  EXPECT_EQ(Ico.InsertNewImage(16, 16, 32), 0);
  EXPECT_EQ(Ico.InsertNewImage(48, 48, 8), 1);
  EXPECT_EQ(Ico.InsertNewImage(48, 48, 32), 0);
  EXPECT_EQ(Ico.InsertNewImage(48, 32, 32), 1);
  EXPECT_EQ(Ico.InsertNewImage(32, 32, 32), 2);
  EXPECT_EQ(Ico.InsertNewImage(32, 32, 32), -1);  // same size and depth
  EXPECT_EQ(Ico.InsertNewImage(0, 16, 32), -1);   // no empty pictures
  EXPECT_EQ(Ico.InsertNewImage(16, 16, 16), -1);  // nor unknown depths
  EXPECT_EQ(Ico.ImageCount(), 5);
  EXPECT_EQ(Texts(Ico), (std::vector<std::string>{"48x48 - 32", "48x32 - 32", "32x32 - 32", "16x16 - 32",
                                                    "48x48 - 8"}));
  EXPECT_EQ(Ico.Selected(), Ico.Images(2));  // the entry just made
  // Five inserts succeeded and three were refused, so a refusal must not report a selection
  // change.
  EXPECT_EQ(Ico.SelectionChanges, 5);
  EXPECT_EQ(Ico.GetImageIndex(16, 16, 32), 3);
  EXPECT_EQ(Ico.GetImageIndex(16, 16, 8), -1);
  EXPECT_EQ(Ico.GetImage(99, 1, 32), -1);

  EXPECT_EQ(Ico.GetItemText(0, TTextSize::tsSmall), "48");
  EXPECT_EQ(Ico.GetItemText(4, TTextSize::tsMedium), "48 - 8");
  EXPECT_EQ(Ico.GetItemText(5, TTextSize::tsLarge), "");
  EXPECT_EQ(Ico.GetItemText(-1, TTextSize::tsSmall), "");

  TKxIcon Plain;
  // With automatic ordering off, inserts append, and both sorts answer true without moving
  // anything.
  Plain.SetAutoOrderIconImages(false);
  Plain.InsertNewImage(16, 16, 32);
  Plain.InsertNewImage(48, 48, 32);
  EXPECT_EQ(Texts(Plain), (std::vector<std::string>{"16x16 - 32", "48x48 - 32"}));
  EXPECT_TRUE(Plain.SortImagesForSaving());
  EXPECT_TRUE(Plain.SortImagesForViewing());
  EXPECT_EQ(Texts(Plain), (std::vector<std::string>{"16x16 - 32", "48x48 - 32"}));
}

TEST(KxIcon, ViewingAndSavingOrders) {
  TKxIcon Ico;
  Ico.SetAutoOrderIconImages(false);
  Ico.AddNewImage(16, 16, 32);
  Ico.AddNewImage(48, 48, 8);
  Ico.AddNewImage(48, 48, 32);
  Ico.SetAutoOrderIconImages(true);
  EXPECT_TRUE(Ico.SortImagesForViewing());
  EXPECT_EQ(Texts(Ico), (std::vector<std::string>{"48x48 - 32", "16x16 - 32", "48x48 - 8"}));
  EXPECT_FALSE(Ico.SortImagesForViewing());
  // Saving puts the shallow depths first but still larger pictures first within a depth, so 48x48
  // precedes 16x16 among the 32-bit ones.
  EXPECT_TRUE(Ico.SortImagesForSaving());
  EXPECT_EQ(Texts(Ico), (std::vector<std::string>{"48x48 - 8", "48x48 - 32", "16x16 - 32"}));
}

TEST(KxIcon, AddExistingImage) {
  TKxIcon Ico;
  std::unique_ptr<TKxImage> Plain = std::make_unique<TKxImage>(8, 8, 32);
  // std::move transfers nothing by itself; the pointer is emptied only when the icon accepts the
  // picture, so a refused one is not lost.
  EXPECT_EQ(Ico.AddNewImage(std::move(Plain)), -1);  // not the icon's image class
  ASSERT_TRUE(Plain);                                // still the caller's
  std::unique_ptr<TKxImage> Entry = std::make_unique<TKxImageIcon>(8, 8, 32);
  TKxImage* Raw = Entry.get();
  EXPECT_EQ(Ico.AddNewImage(std::move(Entry)), 0);
  EXPECT_FALSE(Entry);
  EXPECT_EQ(Ico.Selected(), Raw);
  std::unique_ptr<TKxImage> Twin = std::make_unique<TKxImageIcon>(8, 8, 32);
  EXPECT_EQ(Ico.AddNewImage(std::move(Twin)), -1);
  EXPECT_TRUE(Twin);
}

TEST(KxIcon, DeleteKeepsASelection) {
  TKxIcon Ico;
  Ico.InsertNewImage(16, 16, 32);
  Ico.InsertNewImage(32, 32, 32);  // selected, at 0
  // Index 1 is the 16x16 picture, because the later 32x32 one was ordered in front of it.
  Ico.Select(1);
  Ico.Select(9);  // out of range: nothing
  EXPECT_EQ(Ico.Selected(), Ico.Images(1));
  Ico.DeleteImage(1);
  EXPECT_EQ(Ico.Selected(), Ico.Images(0));
  Ico.DeleteImage(0);
  EXPECT_EQ(Ico.Selected(), nullptr);
  EXPECT_EQ(Ico.Zoom(), 100);
  Ico.DeleteImage(0);  // nothing left: nothing happens
}

TEST(KxIcon, EditingRules) {
  TKxIcon Ico;
  Ico.InsertNewImage(32, 32, 32);
  Ico.InsertNewImage(16, 16, 32);
  Ico.InsertNewImage(16, 32, 32);  // selected
  EXPECT_FALSE(Ico.Resize(32, 32, true));     // that size exists at this depth
  Ico.Select(Ico.Images(Ico.GetImageIndex(16, 32, 32)));
  EXPECT_TRUE(Ico.Resize(300, 300, true));
  // The edits below change the selected entry in place, so this pointer stays good through all of
  // them.
  auto* Big = static_cast<TKxImageIcon*>(Ico.Selected());
  EXPECT_EQ(Big->Width(), 300);
  EXPECT_TRUE(Big->Compress());
  EXPECT_TRUE(Ico.Crop(Bounds(0, 0, 20, 20)));
  EXPECT_FALSE(Big->Compress());
  EXPECT_FALSE(Ico.Expand(0, 0, 16, 16));  // exists
  EXPECT_TRUE(Ico.Expand(2, 2, 24, 24));
  EXPECT_EQ(Big->Width(), 24);

  EXPECT_TRUE(Ico.BitCount(8, 0));
  EXPECT_EQ(Big->DataType(), 8);
  Ico.Select(Ico.Images(Ico.GetImageIndex(16, 16, 32)));
  Ico.InsertNewImage(16, 16, 4);
  Ico.Select(Ico.Images(Ico.GetImageIndex(16, 16, 32)));
  EXPECT_FALSE(Ico.BitCount(4, 0));  // 16 x 16 x 4 exists
  EXPECT_FALSE(Ico.BitCount(16, 0));

  EXPECT_TRUE(TKxMultiImage::AreImageParamsDistinct({{16, 16, 32}, {16, 16, 8}}));
  EXPECT_FALSE(TKxMultiImage::AreImageParamsDistinct({{16, 16, 32}, {1, 1, 1}, {16, 16, 32}}));
}

TEST(KxIcon, RotateAllOnlyWhenEveryEntryMay) {
  TKxIcon Ico;
  Ico.InsertNewImage(16, 8, 32);
  Ico.InsertNewImage(8, 16, 32);  // each one's turned size is taken by the other
  Ico.InsertNewImage(10, 10, 32);
  // Turned sizes are compared with those present before the turn, so the whole call is refused
  // although 16x8 and 8x16 would merely swap.
  EXPECT_FALSE(Ico.RotateRight(true));
  EXPECT_EQ(Ico.GetImageIndex(16, 8, 32) >= 0 && Ico.GetImageIndex(8, 16, 32) >= 0, true);
  Ico.Select(Ico.Images(Ico.GetImageIndex(10, 10, 32)));
  // A 10x10 picture keeps its size when turned and must not count as its own duplicate.
  EXPECT_TRUE(Ico.RotateRight(false));  // square
  Ico.DeleteImage(Ico.GetImageIndex(8, 16, 32));
  EXPECT_TRUE(Ico.RotateLeft(true));
  EXPECT_GE(Ico.GetImageIndex(8, 16, 32), 0);
}

TEST(KxIcon, CloneCopiesEntriesAndSelection) {
  TKxIcon Ico;
  Ico.SetAutoOrderIconImages(false);
  Ico.InsertNewImage(16, 16, 32);
  Ico.InsertNewImage(24, 24, 8);
  Ico.Images(0)->Bitmap().SetPixel(3, 3, 0x80FF00FF);
  // The last insert selected entry 1; choosing 0 shows that the copy takes over the selection
  // instead of keeping its newest entry selected.
  Ico.Select(0);
  auto Copy = Ico.Clone();
  auto* C = dynamic_cast<TKxIcon*>(Copy.get());
  ASSERT_NE(C, nullptr);
  EXPECT_FALSE(C->AutoOrderIconImages());
  ASSERT_EQ(C->ImageCount(), 2);
  EXPECT_NE(C->Images(0), Ico.Images(0));
  EXPECT_TRUE(C->Images(0)->IsEqual(*Ico.Images(0)));
  EXPECT_TRUE(C->Images(1)->IsEqual(*Ico.Images(1)));
  EXPECT_EQ(C->Selected(), C->Images(0));
  EXPECT_NE(dynamic_cast<TKxImageIcon*>(C->Images(1)), nullptr);
}
