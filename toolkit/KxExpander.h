// A collapsible card: a header of calc(HeaderHeight) with a chevron button, and content
// below it that is disabled while collapsed (each control's own state is remembered).
#pragma once

#include <map>
#include <memory>

#include "toolkit/KxAppBarButton.h"
#include "toolkit/KxBorder.h"
#include "toolkit/KxSeparator.h"

class TKxExpander : public TKxBorder {
public:
  TKxExpander();
  ~TKxExpander() override;

  TKxAppBarButton* Button() const { return FButton.get(); }
  bool IsExpanded() const { return FIsExpanded; }
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int V);
  bool IsExpandable() const { return FIsExpandable; }
  void SetIsExpandable(bool V);
  void Expand();
  void Collapse();

  void SetDpi(int Value) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  TNotifyEvent OnExpanded;
  TNotifyEvent OnCollapsed;
  TNotifyEvent OnClicked;

protected:
  void Resize() override;

private:
  void ArrangeHeader();
  void ButtonClicked(TObject* Sender);
  void SetContentEnabled(bool Enable);
  void MatchParentPanel();

  std::unique_ptr<TKxAppBarButton> FButton;
  std::unique_ptr<TKxSeparator> FSeparator;
  int FOldHeight = 0;
  bool FIsExpanded = true;
  int FHeaderHeight = 70;
  bool FIsExpandable = true;
  // Enabled state of each content control while collapsed.
  std::map<const TControl*, bool> FEnabled;
};
