// A form window that records what the chrome asks of the window manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "platform/MainLoop.h"

struct TWindowLog {
  std::vector<std::string> Lines;
  bool Has(const std::string& L) const {
    for (const auto& x : Lines)
      if (x == L) return true;
    return false;
  }
};

struct TFakeChromeWindow : TFormWindow {
  TWindowLog* Log;
  explicit TFakeChromeWindow(TWindowLog* L) : Log(L) {}
  void Add(const std::string& S) { Log->Lines.push_back(S); }
  void SetBounds(const TRect&) override {}
  void SetVisible(bool V) override { Add(V ? "show" : "hide"); }
  void SetCaption(const std::string&) override {}
  void SetCursor(TCursor) override {}
  void SetStayOnTop(bool) override {}
  void SetDecorated(bool V) override { Add(V ? "decorated" : "undecorated"); }
  void SetWindowState(TWindowState S) override { Add("state " + std::to_string(int(S))); }
  void Present(const TPixelView&, const TRect&) override {}
  void Activate() override {}
  void BeginMoveResize(TPoint, TMoveResize Kind) override {
    Add("moveresize " + std::to_string(static_cast<int>(Kind)));
  }
  void SetTransientFor(TFormWindow* Owner) override { Add(Owner ? "transient" : "no transient"); }
  void SetPopupGrab(bool V) override { Add(V ? "grab" : "ungrab"); }
  void SetFrameAttribute(int A, int V) override { Add("attr " + std::to_string(A) + "=" + std::to_string(V)); }
};

// Every form of the test gets a recording window; the default factory comes back after.
struct TFakeWindows {
  TWindowLog Log;
  TFakeWindows() {
    SetFormWindowFactory([this](TCustomForm&) { return std::make_unique<TFakeChromeWindow>(&Log); });
  }
  ~TFakeWindows() {
    Drain();
    SetFormWindowFactory(nullptr);
  }
  // Runs posted work (closes, frees, window commands) until none is left.
  static void Drain() {
    for (int i = 0; i < 100 && MainLoop::Iterate(false); ++i) {
    }
  }
};
