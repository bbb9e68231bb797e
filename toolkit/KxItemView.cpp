/*
 * Keeps owned items under a vertical pixel offset and turns mouse, touch, wheel and key input into
 * selection, scrolling and drags. Derived views supply the geometry and key mapping; the offset is
 * 0 at the top and negative further down. A press records its point, offset and item, and the
 * following moves and release are judged against these. Selection, hover, press and drag hold
 * plain pointers into the item list, so they must be cleared before an item is freed.
 */
#include "toolkit/KxItemView.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "forms/Form.h"
#include "toolkit/KxMenuFlyout.h"

std::uint32_t MillisecondsSinceMidnight() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return std::uint32_t(ms % 86400000);
}

// Starting the clock 5000 ms in the past lets the first mouse move hover at once, since MouseMove
// waits for more than 1000 ms. Just after midnight the subtraction wraps, but the unsigned
// difference is still right.
TKxItemView::TKxItemView() : FLastMessage(MillisecondsSinceMidnight() - 5000) {
  SetBounds(Left(), Top(), 150, 300);
  SetTabStop(true);
  SetShowHint(true);
  // Pan events that the recognizer raises on its own, outside a Feed call, take the same path as
  // those Feed returns.
  FPan.OnGesture = [this](TGestureEventInfo& Event) { DoGesture(Event); };
}

TKxItemView::~TKxItemView() {
  // The drag object points at an item, so it goes before the items do.
  FDragObject.reset();
  FItems.clear();
}

void TKxItemView::Changed() {
  // Between BeginUpdate and EndUpdate no repaint is requested; EndUpdate then requests one for the
  // whole batch. The flag does not count, so the first EndUpdate ends nested updates too.
  if (!FUpdating) Invalidate();
}

void TKxItemView::EndUpdate() {
  FUpdating = false;
  Invalidate();
}

void TKxItemView::AppendItem(std::unique_ptr<TKxItemBase> Item) {
  if (!Item) return;
  // The parent is what gives the item its DPI and enabled state for painting.
  Item->SetParent(this);
  FItems.push_back(std::move(Item));
  Changed();
}

void TKxItemView::InsertItem(std::unique_ptr<TKxItemBase> Item) {
  if (!Item) return;
  Item->SetParent(this);
  const int sel = ItemIndex();
  // With item 2 selected the new one lands at index 3; with no selection it lands at 0.
  FItems.insert(FItems.begin() + (sel < 0 ? 0 : sel + 1), std::move(Item));
}

void TKxItemView::DeleteItem(TKxItemBase* Item) {
  // Item is only compared here, so null or an item of another view changes nothing. After this
  // call the caller's pointer is dangling.
  const int i = IndexOf(Item);
  if (i < 0) return;
  if (FSelectedItem == Item) FSelectedItem = nullptr;
  if (FHighlightedItem == Item) FHighlightedItem = nullptr;
  // The pressed item is only compared by address; a freed one must not match a new one.
  if (FDownItem == Item) FDownItem = nullptr;
  if (FDragObject && FDragObject->Item() == Item) ForgetDragItem();
  FItems.erase(FItems.begin() + i);
  Changed();
}

int TKxItemView::IndexOf(const TKxItemBase* Item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return int(i);
  return -1;
}

void TKxItemView::Clear() {
  // All pointers into the list are dropped before the items are freed.
  FSelectedItem = FHighlightedItem = FDownItem = nullptr;
  if (FDragObject) ForgetDragItem();
  FItems.clear();
  FOffset = 0;
  Invalidate();
}

TKxItemBase* TKxItemView::GetItem(int Index) const {
  if (Index < 0 || Index > Count() - 1) return nullptr;
  return FItems[std::size_t(Index)].get();
}

TKxItemBase* TKxItemView::GetItem(int X, int Y) const { return GetItem(IndexAt(X, Y)); }

int TKxItemView::ItemIndex() const { return FSelectedItem ? IndexOf(FSelectedItem) : -1; }

void TKxItemView::SetItemIndex(int Value) {
  FSelectedItem = GetItem(Value);
  Invalidate();
}

void TKxItemView::Select(TKxItemBase* Item) {
  FSelectedItem = Item;
  Invalidate();
  // Raised last, so the handler already sees the new selection.
  if (OnClicked) OnClicked(this);
}

void TKxItemView::SetItemHeight(int Value) {
  FItemHeight = Value;
  Invalidate();
}

void TKxItemView::SetShowBorder(bool Value) {
  FShowBorder = Value;
  Invalidate();
}

// Content of 1000 in a height of 300 gives -700; content that fits gives 0, which pins the view to
// the top.
int TKxItemView::MinOffset() const { return std::min(0, Height() - ContentHeight()); }

int TKxItemView::Clamp(int V) const { return std::max(std::min(V, 0), MinOffset()); }

bool TKxItemView::IsOverScrollBar(int X) const {
  return ContentHeight() > Height() && X > Width() - calc(14);
}

bool TKxItemView::IsFullyVisible(int Index) const {
  // The offset is zero or negative, so its absolute value is the first visible content pixel. At
  // offset -80 and height 300 the range is 80 to 380: a row from 80 to 120 is fully visible, one
  // from 360 to 400 is not.
  const int v0 = std::abs(FOffset), v1 = std::abs(FOffset) + Height();
  const int t = RowTop(Index), b = t + RowPitch();
  return v0 <= t && t <= v1 && v0 <= b && b <= v1;
}

void TKxItemView::ScrollSelectedToTop() {
  const int i = ItemIndex();
  if (i >= 0 && IsFullyVisible(i)) return;
  FOffset = i < 0 ? 0 : Clamp(-RowTop(i));
}

void TKxItemView::ScrollSelectedToBottom() {
  const int i = ItemIndex();
  if (i >= 0 && IsFullyVisible(i)) return;
  // Puts the row's lower edge at the view's lower edge: height 300, pitch 40 and row top 400 give
  // -140, so the row shows from 260 to 300.
  FOffset = i < 0 ? 0 : Clamp(Height() - RowPitch() - RowTop(i));
}

void TKxItemView::Resize() {
  TKxControl::Resize();
  if (FOffset < 0) {
    // Growing the view raises MinOffset. With content of 1000, going from height 300 to 500 moves
    // an offset of -700 to -500, so no gap opens below the last row.
    const int v = std::max(FOffset, MinOffset());
    if (v != FOffset) {
      FOffset = v;
      Invalidate();
    }
  }
}

void TKxItemView::Paint(TCanvas& Canvas) {
  TKxControl::Paint(Canvas);
  // A touch pan ends the hover without a mouse-leave, so a stale highlight is dropped here.
  if (!FHovered) FHighlightedItem = nullptr;
  // The strip is wide under the mouse or while the mouse drags it; a touch pan shows it narrow.
  PaintItems(Canvas, Rect(0, 0, Width() - 1, Height() - 1), FIsScrollExpanded || (FScrolling && !FTouchScroll),
             FHovered || FTouchScroll);
}

void TKxItemView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // A left press while a drag still runs: its release went elsewhere (a grab took the
  // pointer), so the drag ends here rather than leave its image on the screen.
  if (FDragObject && Button == TMouseButton::mbLeft) EndDrag(X, Y);
  TKxControl::MouseDown(Button, Shift, X, Y);
  // MouseMove counts this from 1 to 2 to 0, so the first two moves after a press do not hover,
  // scroll or start a drag.
  FIgnoreNextMouseMove = 1;
  FDownX = X;
  FDownY = Y;
  FDownOffset = FOffset;
  FScrolling = IsOverScrollBar(X);
  FDownItem = GetItem(X, Y);
}

void TKxItemView::MouseMove(TShiftState Shift, int X, int Y) {
  // The inherited step is left out on purpose: no generic mouse-move event.
  // The drag image follows every move, ignored ones included.
  if (FDragObject)
    if (TDragImageList* images = FDragObject->DragImages()) images->DragMove(ClientToScreen({X, Y}));
  if (FIgnoreNextMouseMove == 1 || FIgnoreNextMouseMove == 2) {
    FIgnoreNextMouseMove = FIgnoreNextMouseMove == 1 ? 2 : 0;
    return;
  }
  // The wait after a touch pan keeps mouse moves that trail the touch from bringing the hover
  // back.
  if (!FHovered && !FMouseDown && !FTouchScroll && MillisecondsSinceMidnight() - FLastMessage > 1000) {
    FHovered = true;
    Invalidate();
  }
  const bool e = IsOverScrollBar(X);
  if (FScrolling || e != FIsScrollExpanded) {
    FIsScrollExpanded = e;
    if (e) FHighlightedItem = nullptr;
    Invalidate();
  }
  if (FScrolling && !FTouchScroll) {
    const int h = std::max(Height(), 1);
    // Scales the pointer's travel from view height to content height: with content 1000 and height
    // 200, moving down 20 shifts the offset by -100. The 64-bit product avoids overflow, and
    // starting from FDownOffset keeps rounding errors from adding up.
    FOffset = Clamp(int(std::int64_t(ContentHeight()) * (FDownY - Y) / h) + FDownOffset);
    Invalidate();
  }
  TCustomForm* form = ParentForm();
  if (e) {
    SetHint("");
    if (form) form->RestartHint(this);
    return;
  }
  TKxItemBase* item = GetItem(X, Y);
  if (item != FHighlightedItem) {
    FHighlightedItem = item;
    SetHint(item ? item->Caption() : std::string());
    if (form) form->RestartHint(this);
    Invalidate();
  }
  // A finger counts as a held button, whatever Shift says.
  const bool held = (Shift & ssLeft) || FTouchInput;
  if (FCanDragItems && !FScrolling && FDragMode == TDragMode::dmManual && held && !FDragObject &&
      (std::abs(X - FDownX) > 10 || std::abs(Y - FDownY) > 10)) {
    if (TKxItemBase* down = GetItem(FDownX, FDownY)) {
      // BeginDrag takes the selected item, so the pressed one must be selected first; this raises
      // OnClicked.
      if (down != FSelectedItem) Select(down);
      BeginDrag(X, Y);
    }
  }
}

void TKxItemView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TKxControl::MouseUp(Button, Shift, X, Y);
  if (FDragObject) EndDrag(X, Y);
  const bool wasScrolling = FScrolling;
  FScrolling = false;
  // A release that ends a scroll, or lands on the scroll strip, neither selects nor opens a menu.
  if (wasScrolling || IsOverScrollBar(X)) return;
  TKxItemBase* item = GetItem(X, Y);
  // Press and release must meet the same item; sliding to another one selects nothing.
  if (Button == TMouseButton::mbLeft && item && item == FDownItem) {
    Select(item);
  } else if (Button == TMouseButton::mbRight) {
    const TPoint p = ClientToScreen({X, Y});
    if (FMenuFlyout) FMenuFlyout->Popup(ParentForm(), Dpi(), p);
    if (OnPopup) OnPopup(this, p.X, p.Y);
  }
}

void TKxItemView::MouseCaptureLost() {
  TKxControl::MouseCaptureLost();
  FScrolling = false;
  // Without this, a later release could still select the item of the broken-off press.
  FDownItem = nullptr;
  // No release will end the drag: its picture leaves the screen now, the drag itself
  // at the next press.
  if (FDragObject)
    if (TDragImageList* images = FDragObject->DragImages()) images->EndDrag();
}

void TKxItemView::DoMouseLeave() {
  TKxControl::DoMouseLeave();
  FHighlightedItem = nullptr;
  Invalidate();
}

bool TKxItemView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TKxControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (WheelDelta == 0) return false;
  // One wheel notch is 120, so 240 gives two steps; smaller deltas from fine-grained wheels still
  // give one.
  const int steps = std::max(1, std::abs(WheelDelta) / 120);
  const int old = FOffset;
  for (int i = 0; i < steps; ++i)
    FOffset = WheelDelta < 0 ? std::max(FOffset - calc(60), MinOffset()) : std::min(FOffset + calc(60), 0);
  if (FOffset != old) Invalidate();
  // A view that cannot move further hands the wheel on to its parent.
  return FOffset != old;
}

void TKxItemView::PointerMessage(const TPointerMessage& Message) {
  // Set before the message is passed on, so that mouse handling caused by it already knows the
  // finger; cleared only after the release has been handled.
  if (Message.PointerType == TPointerType::ptTouch && Message.Kind == TPointerMessage::pmDown) FTouchInput = true;
  TGestureEventInfo g;
  switch (FPan.Feed(Message, ScreenToClient(Message.ScreenPos), g)) {
    case TKxPanGesture::prPass: TKxControl::PointerMessage(Message); break;
    case TKxPanGesture::prGesture: DoGesture(g); break;
    case TKxPanGesture::prSwallow: break;
  }
  if (Message.Kind == TPointerMessage::pmUp) FTouchInput = false;
}

void TKxItemView::DoGesture(TGestureEventInfo& Event) {
  if (Event.Flags & TGestureEventInfo::gfBegin) {
    FGestureStart = Event.Location;
    FGestureOffset = FOffset;
    FHovered = false;
    FTouchScroll = true;
    FLastMessage = MillisecondsSinceMidnight();
    // While this is set, MouseMove starts no drag and MouseUp selects nothing, so a pan does not
    // end as a click.
    FScrolling = true;
    FIsScrollExpanded = false;
  }
  if (Event.Flags & TGestureEventInfo::gfEnd) {
    FHovered = false;
    FTouchScroll = false;
    FLastMessage = MillisecondsSinceMidnight();
    FScrolling = false;
    FMouseDown = false;
  }
  // Measured from the start of the pan rather than from the last event: starting at Y 200 with
  // offset -50, a finger at 170 gives -80.
  FOffset = Clamp(Event.Location.Y + FGestureOffset - FGestureStart.Y);
  Invalidate();
  Event.Handled = true;
}

void TKxItemView::KeyUp(std::uint16_t& Key, TShiftState Shift) {
  TKxControl::KeyUp(Key, Shift);
  if (Count() == 0) return;
  // Space and Enter raise OnClicked even when nothing is selected, so handlers must expect a null
  // SelectedItem.
  if (Key == VK_SPACE || (Key == VK_RETURN && FAllowEnterSelect)) {
    if (OnClicked) OnClicked(this);
    return;
  }
  const int to = NavigateTo(Key, ItemIndex());
  if (to == Unhandled) return;
  SetFocusState(fsKeyboard);
  // The scroll direction follows the key, so the selected row appears at the edge it was
  // approached from.
  const bool up = Key == VK_HOME || Key == VK_UP || Key == VK_LEFT || Key == VK_PRIOR;
  // Up and Left keep the selection when nothing is selected; the scroll still happens.
  if (to >= 0) SetItemIndex(to);
  if (up)
    ScrollSelectedToTop();
  else
    ScrollSelectedToBottom();
  Invalidate();
}

void TKxItemView::BeginDrag(int X, int Y) {
  FDragObject = std::make_unique<TKxItemDragObject>(this);
  FDragObject->SetItem(FSelectedItem);
  FDragObject->SetDarkMode(CurrentPainter ? CurrentPainter->DarkMode() : false);
  // Size and hot spot are filled in before the handler runs, so it can still adjust them; the
  // picture is painted afterwards.
  InitDragObject(*FDragObject, X);
  if (OnStartDrag) OnStartDrag(this, FDragObject.get());
  // The start handler may have ended the drag or freed the item.
  if (!FDragObject || !FDragObject->Item()) return;
  FDragObject->GetDragImages()->BeginDrag(ClientToScreen({X, Y}));
}

void TKxItemView::EndDrag(int X, int Y) {
  // Taking the object out first makes DragObject null during OnEndDrag, so the handler sees no
  // drag in progress. Callers must check that a drag exists.
  std::unique_ptr<TKxItemDragObject> drag = std::move(FDragObject);
  if (TDragImageList* images = drag->DragImages()) images->EndDrag();
  const TPoint p = ClientToScreen({X, Y});
  if (OnEndDrag) OnEndDrag(this, p.X, p.Y);
}

void TKxItemView::ForgetDragItem() {
  FDragObject->SetItem(nullptr);
  // Its picture goes with it; the drag itself still ends at the release.
  if (TDragImageList* images = FDragObject->DragImages()) images->EndDrag();
}
