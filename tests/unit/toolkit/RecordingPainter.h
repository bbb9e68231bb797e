// A Windows 11 painter that also records each control-level call with its state, so
// tests can check what a control hands to the painter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "platform/Clipboard.h"
#include "toolkit/PainterBase.h"
#include "toolkit/Win11Painter.h"

struct TPaintCall {
  std::string Op;
  TRect R;
  std::string Text;
  bool On = false;  // IsOn / IsChecked
  TKxDrawState State;
};

class TRecordingPainter : public TWin11Painter {
public:
  std::vector<TPaintCall> Calls;

  void DrawButton(int D, TCanvas& C, const TRect& R, const std::string& T, TKxDrawState S) override {
    Calls.push_back({"DrawButton", R, T, false, S});
    TWin11Painter::DrawButton(D, C, R, T, S);
  }
  void DrawActiveButton(int D, TCanvas& C, const TRect& R, const std::string& T, TKxDrawState S) override {
    Calls.push_back({"DrawActiveButton", R, T, false, S});
    TWin11Painter::DrawActiveButton(D, C, R, T, S);
  }
  void DrawToggle(int D, TCanvas& C, const TRect& R, const std::string& T, bool On, TKxDrawState S) override {
    Calls.push_back({"DrawToggle", R, T, On, S});
    TWin11Painter::DrawToggle(D, C, R, T, On, S);
  }
  void DrawCheckBox(int D, TCanvas& C, const TRect& R, const std::string& T, bool On, TKxDrawState S) override {
    Calls.push_back({"DrawCheckBox", R, T, On, S});
    TWin11Painter::DrawCheckBox(D, C, R, T, On, S);
  }
  void DrawHyperlinkButton(int D, TCanvas& C, const TRect& R, const std::string& T, TKxDrawState S,
                           TKxAlignment A) override {
    Calls.push_back({"DrawHyperlinkButton", R, T, false, S});
    TWin11Painter::DrawHyperlinkButton(D, C, R, T, S, A);
  }
  void DrawAppBarButton(int D, TCanvas& C, const TRect& R, TKxGlyph* G, const std::string& T,
                        TKxDrawState S) override {
    Calls.push_back({"DrawAppBarButton", R, T, false, S});
    TWin11Painter::DrawAppBarButton(D, C, R, G, T, S);
  }
  void DrawTextBlock(int D, TCanvas& C, const TRect& R, const std::string& T, std::uint8_t O, bool E,
                     TFontStyles S, TKxTextStyle TS, TKxAlignment HA, TKxAlignment VA) override {
    Calls.push_back({"DrawTextBlock", R, T, false, {.Enabled = E}});
    TWin11Painter::DrawTextBlock(D, C, R, T, O, E, S, TS, HA, VA);
  }
};

// Installs a recording painter for a test's life and puts a plain one back afterwards.
struct TRecordingScope {
  TRecordingPainter* P;
  TRecordingScope() {
    auto p = std::make_unique<TRecordingPainter>();
    P = p.get();
    SetCurrentPainter(std::move(p));
  }
  ~TRecordingScope() { SetCurrentPainter(std::make_unique<TWin11Painter>()); }
};

// Forms in unit tests have no window.
struct THeadlessForms {
  // No windows, and a clipboard inside the process whatever display the tests run under.
  THeadlessForms() {
    SetFormWindowFactory([](TCustomForm&) { return std::unique_ptr<TFormWindow>(); });
    Clipboard::Install(std::make_unique<TProcessClipboard>());
  }
  ~THeadlessForms() {
    SetFormWindowFactory(nullptr);
    Clipboard::Install(nullptr);
  }
};
