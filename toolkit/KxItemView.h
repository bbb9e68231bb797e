// The common part of list and grid views: the owned items, selection and hover, the
// pixel offset of the content, the overlay scroll-bar strip, pointer, wheel, touch pan
// and keyboard handling, item hints, the right-click menu and dragging an item out.
// TKxListView and TKxGridView differ only in geometry and in the keys they handle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/KxControl.h"
#include "toolkit/KxItemBase.h"
#include "toolkit/KxItemDragObject.h"
#include "toolkit/KxPanGesture.h"
#include "toolkit/PainterBase.h"

class TKxMenuFlyout;

// Sender and the point of a right click, in screen coordinates.
using TPopupEvent = std::function<void(TObject* Sender, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TKxItemDragObject* DragObject)>;
using TEndDragEvent = std::function<void(TObject* Sender, int X, int Y)>;

enum class TDragMode { dmManual, dmAutomatic };

class TKxItemView : public TKxControl {
public:
  TKxItemView();
  ~TKxItemView() override;

  // Content.
  const TKxItems& Items() const { return FItems; }
  virtual int Count() const { return static_cast<int>(FItems.size()); }
  virtual void BeginUpdate() { FUpdating = true; }
  virtual void EndUpdate();
  // The view takes ownership; the item is placed after the selected one (first when none).
  virtual void InsertItem(std::unique_ptr<TKxItemBase> Item);
  // Frees the item.
  virtual void DeleteItem(TKxItemBase* Item);
  virtual int IndexOf(const TKxItemBase* Item) const;
  virtual void Clear();
  // The item at a client point, or null.
  virtual TKxItemBase* GetItem(int X, int Y) const;
  TKxItemBase* GetItem(int Index) const;

  TKxItemBase* SelectedItem() const { return FSelectedItem; }
  TKxItemBase* HighlightedItem() const { return FHighlightedItem; }
  int ItemIndex() const;
  // Selects without an event; out of range selects nothing.
  void SetItemIndex(int Value);
  // Selects Item and raises OnClicked.
  void Select(TKxItemBase* Item);

  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool Value);
  bool CanDragItems() const { return FCanDragItems; }
  void SetCanDragItems(bool Value) { FCanDragItems = Value; }
  bool AllowEnterSelect() const { return FAllowEnterSelect; }
  void SetAllowEnterSelect(bool Value) { FAllowEnterSelect = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  // Not owned.
  TKxMenuFlyout* MenuFlyout() const { return FMenuFlyout; }
  void SetMenuFlyout(TKxMenuFlyout* Value) { FMenuFlyout = Value; }

  // Geometry at the current DPI.
  int Offset() const { return FOffset; }
  // The row pitch P and the content height C.
  virtual int RowPitch() const = 0;
  virtual int ContentHeight() const = 0;
  int MinOffset() const;
  int Clamp(int V) const;
  // C > Height and X within the rightmost calc(14) pixels.
  bool IsOverScrollBar(int X) const;
  bool IsScrollExpanded() const { return FIsScrollExpanded; }
  bool Scrolling() const { return FScrolling; }
  bool TouchScroll() const { return FTouchScroll; }
  // The touch pan (tests drive its clock and glide).
  TKxPanGesture& Pan() { return FPan; }
  // The drag in progress (null when none).
  TKxItemDragObject* DragObject() const { return FDragObject.get(); }

  // One pan event (touch contacts arrive here through the pan recognizer).
  virtual void DoGesture(TGestureEventInfo& Event);

  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseLeave() override;
  void MouseCaptureLost() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void PointerMessage(const TPointerMessage& Message) override;
  void KeyUp(std::uint16_t& Key, TShiftState Shift) override;

  TNotifyEvent OnClicked;
  TPopupEvent OnPopup;
  // The drag service of the views: a drag starts with OnStartDrag and ends with OnEndDrag
  // at the release (the point in screen coordinates).
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

protected:
  void AppendItem(std::unique_ptr<TKxItemBase> Item);
  void Resize() override;
  // The row top of the item at Index, without the offset.
  virtual int RowTop(int Index) const = 0;
  virtual int IndexAt(int X, int Y) const = 0;
  // The new ItemIndex for a navigation key, or -2 when the view does not handle the key.
  virtual int NavigateTo(std::uint16_t Key, int Index) const = 0;
  virtual void PaintItems(TCanvas& Canvas, const TRect& R, bool ExpandedScroll, bool ShowScroll) = 0;
  // Fills the drag object made at drag start (size and hot spot differ by view).
  virtual void InitDragObject(TKxItemDragObject& Drag, int X) = 0;
  void ScrollSelectedToTop();
  void ScrollSelectedToBottom();
  bool IsFullyVisible(int Index) const;
  void Changed();
  static constexpr int Unhandled = -2;

  TKxItems FItems;
  TKxItemBase* FSelectedItem = nullptr;
  TKxItemBase* FHighlightedItem = nullptr;
  TKxItemBase* FDownItem = nullptr;
  int FOffset = 0;
  int FItemHeight = 40;

private:
  // X, Y: the pointer in client coordinates.
  void BeginDrag(int X, int Y);
  void EndDrag(int X, int Y);
  // The dragged item is being freed.
  void ForgetDragItem();

  int FDownY = 0, FDownX = 0;
  int FIgnoreNextMouseMove = 0;
  int FDownOffset = 0;
  bool FShowBorder = true;
  TPoint FGestureStart;
  int FGestureOffset = 0;
  std::uint32_t FLastMessage = 0;
  TKxMenuFlyout* FMenuFlyout = nullptr;
  bool FCanDragItems = true;
  bool FAllowEnterSelect = true;
  TDragMode FDragMode = TDragMode::dmManual;
  bool FUpdating = false;
  bool FIsScrollExpanded = false;
  bool FTouchScroll = false;
  bool FScrolling = false;
  bool FTouchInput = false;  // the current contact is a finger
  TKxPanGesture FPan;
  std::unique_ptr<TKxItemDragObject> FDragObject;
};

// Milliseconds since midnight (UTC), the clock of the touch-pan hover pause; only
// differences of it are used.
std::uint32_t MillisecondsSinceMidnight();
