// Entries of list and grid views: a caption, an optional data object and how to
// paint themselves into the box the view gives them.
#pragma once

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Types.h"

class TKxControl;

class TKxItemBase : public TObject {
public:
  TKxItemBase(const std::string& Caption, int Margin = 0, TObject* Data = nullptr);
  ~TKxItemBase() override;
  TKxItemBase(const TKxItemBase&) = delete;
  TKxItemBase& operator=(const TKxItemBase&) = delete;

  virtual void Paint(TCanvas& Gr, const TRect& R);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  TObject* Data() const { return FData; }
  void SetData(TObject* Value) { FData = Value; }
  int Margin() const { return FMargin; }
  void SetMargin(int Value) { FMargin = Value; }
  TKxControl* Parent() const { return FParent; }
  void SetParent(TKxControl* Value) { FParent = Value; }
  // Free Data with the item.
  bool OwnsData() const { return FOwnsData; }
  void SetOwnsData(bool Value) { FOwnsData = Value; }

protected:
  // The parent's DPI rule and enabled state (96 and enabled without a parent).
  int calc(int N) const;
  int Dpi() const;
  bool ParentEnabled() const;
  // The caption in the painter's text colour, left-aligned from Left.
  void PaintCaption(TCanvas& Gr, const TRect& R, int Left);

  std::string FCaption;
  TObject* FData = nullptr;
  int FMargin = 0;
  TKxControl* FParent = nullptr;
  bool FOwnsData = false;
};
