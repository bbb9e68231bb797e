/*
 * Turns a theme and a list of states into bitmaps, icon files and PNGs. Rendering and export both
 * go through Prepare, which sets the variant and power state on the theme before asking it for the
 * document; the theme keeps those settings afterwards. The contact sheet and the preview square
 * lay out icons from RenderState and composite them with Blend, with sheet labels drawn through
 * the same SVG path. Bitmaps hold straight alpha throughout, which is also what SavePng writes.
 */
#include "Sheets.h"

#include <algorithm>
#include <fstream>

#include "platform/PngCodec.h"
#include "themes/IconUtils.h"

namespace {

constexpr TARGB DarkPanel = 0xFF202020;
constexpr TARGB LightPanel = 0xFFF3F3F3;
constexpr int Gap = 8;
constexpr int LabelWidth = 110;

// The setters must come before GetImage, whose choice of document may depend on them. Plugged and
// Charging matter for battery themes alone; Index is passed on for both kinds.
ISVGRoot Prepare(TTheme& Theme, const TIconState& State, bool Dark) {
  Theme.SetIsDark(Dark);
  if (auto* Battery = dynamic_cast<TBatteryTheme*>(&Theme)) {
    Battery->SetIsPlugged(State.Plugged);
    Battery->SetIsCharging(State.Charging);
  }
  return Theme.GetImage(State.Index);
}

bool IsBattery(const TTheme& Theme) { return dynamic_cast<const TBatteryTheme*>(&Theme) != nullptr; }

// Src (straight alpha) over Dest at (X, Y); Dest keeps its own alpha where it is opaque.
void Blend(const TArgbBitmap& Src, TArgbBitmap& Dest, int X, int Y) {
  for (int Row = 0; Row < Src.Height(); ++Row)
    for (int Col = 0; Col < Src.Width(); ++Col) {
      int DX = X + Col, DY = Y + Row;
      // Parts that fall outside Dest are dropped, so callers may place an icon over the edge.
      if (DX < 0 || DY < 0 || DX >= Dest.Width() || DY >= Dest.Height()) continue;
      TRGBQuad S = Src.Scanline(Row)[Col];
      TRGBQuad& D = Dest.Scanline(DY)[DX];
      int A = S.rgbReserved, DA = D.rgbReserved;
      // Source-over for straight alpha. A half-transparent white pixel (A 128) on opaque black
      // gives OutA 128 + 127 = 255 and a channel of 255 * 128 / 255 = 128.
      int OutA = A + DA * (255 - A) / 255;
      // Both pixels are fully transparent here; going on would divide by zero.
      if (OutA == 0) continue;
      auto Mix = [&](int SC, int DC) { return std::uint8_t((SC * A + DC * DA * (255 - A) / 255) / OutA); };
      D = {Mix(S.rgbBlue, D.rgbBlue), Mix(S.rgbGreen, D.rgbGreen), Mix(S.rgbRed, D.rgbRed), std::uint8_t(OutA)};
    }
}

// Clipped to the bitmap, and overwrites pixels including their alpha instead of blending.
void FillRect(TArgbBitmap& B, int X, int Y, int W, int H, TARGB C) {
  for (int Row = std::max(0, Y); Row < std::min(B.Height(), Y + H); ++Row)
    for (int Col = std::max(0, X); Col < std::min(B.Width(), X + W); ++Col) B.SetPixel(Col, Row, C);
}

// Covers what element content needs. Quotes pass unchanged, so the result is not meant for
// attribute values.
std::string Escape(const std::string& S) {
  std::string Out;
  for (char C : S) {
    if (C == '<') Out += "&lt;";
    else if (C == '&') Out += "&amp;";
    else Out += C;
  }
  return Out;
}

// A line of text, drawn by the same SVG engine as the icons.
TArgbBitmap Label(const std::string& Text, int W, int H, const char* Color) {
  // Text is escaped but Color goes into the style as it is, so it must be a plain literal. The
  // baseline sits 4 px below the middle: a height of 20 puts it at y 14. If nothing is rendered, a
  // bitmap of the same size is returned, so the layout holds.
  ISVGRoot Doc = NewSVGRoot();
  Doc->Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(W) + R"(" height=")" +
             std::to_string(H) + R"("><text x="2" y=")" + std::to_string(H / 2 + 4) +
             R"(" style="font-family:'DejaVu Sans',sans-serif;font-size:11px;fill:)" + Color + R"(">)" + Escape(Text) +
             "</text></svg>");
  auto B = TIconCreator::RenderBatteryBitmap(Doc, W, H, 0);
  return B ? *B : TArgbBitmap(W, H);
}

}  // namespace

std::vector<TIconState> BatteryStates() {
  std::vector<TIconState> States;
  // The values follow the field order of TIconState: percent, plugged, charging, index, Caps, Num,
  // Scroll, label. Reordering that struct would silently change these lists.
  for (int P : {0, 15, 50, 87, 100}) States.push_back({P, false, false, 0, false, false, false, std::to_string(P) + " %"});
  States.push_back({87, true, true, 0, false, false, false, "charging 87 %"});
  States.push_back({100, true, false, 0, false, false, false, "plugged 100 %"});
  return States;
}

std::vector<TIconState> ToggleStates(const TToggleTheme& Theme) {
  std::vector<TIconState> States;
  const char* DocNames[] = {"main", "num", "scroll"};
  for (int Index = 0; Index < 3; ++Index) {
    if ((Index == 1 && !Theme.HasNum()) || (Index == 2 && !Theme.HasScroll())) continue;
    // Counts through the eight on/off combinations, one bit per lock: Mask 5 is Caps and Scroll,
    // labelled "C-S". A theme with all three documents gives 24 states.
    for (int Mask = 0; Mask < 8; ++Mask) {
      TIconState S;
      S.Index = Index;
      S.Caps = Mask & 1;
      S.Num = Mask & 2;
      S.Scroll = Mask & 4;
      S.Label = std::string(DocNames[Index]) + ": " + (S.Caps ? "C" : "-") + (S.Num ? "N" : "-") + (S.Scroll ? "S" : "-");
      States.push_back(S);
    }
  }
  return States;
}

TArgbBitmap RenderState(TTheme& Theme, const TIconState& State, bool Dark, int Dpi) {
  ISVGRoot Doc = Prepare(Theme, State, Dark);
  int S = TIconCreator::IconSizeFor(Dpi);
  std::unique_ptr<TArgbBitmap> B =
      IsBattery(Theme) ? TIconCreator::RenderBatteryBitmap(Doc, S, S, State.Percent)
                       : TIconCreator::RenderToggleBitmap(Doc, S, S, State.Caps, State.Num, State.Scroll);
  // Without a rendered bitmap the result is a default-constructed one, so callers need not check a
  // pointer.
  return B ? std::move(*B) : TArgbBitmap();
}

std::vector<std::uint8_t> ExportIcon(TTheme& Theme, const TIconState& State, bool Dark, int Dpi) {
  ISVGRoot Doc = Prepare(Theme, State, Dark);
  TIconCreator Creator;
  Creator.SetPixelsPerInch(Dpi);
  std::unique_ptr<TMemoryStream> Stream = IsBattery(Theme)
                                              ? Creator.GetIconStream(Doc, State.Percent)
                                              : Creator.GetIconStream(Doc, State.Caps, State.Num, State.Scroll);
  return Stream->Bytes();
}

TArgbBitmap ContactSheet(TTheme& Theme, const std::vector<TIconState>& States, const std::vector<int>& Dpis) {
  // Row height follows the largest icon, while a column is as wide as its own DPI needs. For 96
  // and 192 DPI, with icons of 16 and 32, Cell is 32 and Width is 110 + 64 + 96 = 270.
  int Cell = 0, Width = LabelWidth;
  for (int Dpi : Dpis) {
    int S = TIconCreator::IconSizeFor(Dpi);
    Cell = std::max(Cell, S);
    Width += 2 * (S + 2 * Gap);
  }
  int RowH = Cell + Gap, Header = 20;
  TArgbBitmap Sheet(Width, Header + RowH * int(States.size()) + Gap);
  FillRect(Sheet, 0, 0, Width, Sheet.Height(), 0xFFFFFFFF);

  int X = LabelWidth;
  for (int Dpi : Dpis) {
    int S = TIconCreator::IconSizeFor(Dpi);
    for (bool Dark : {false, true}) {
      TARGB Panel = Dark ? LightPanel : DarkPanel;
      FillRect(Sheet, X, 0, S + 2 * Gap, Sheet.Height(), Panel);
      Blend(Label(std::to_string(Dpi), S + 2 * Gap, Header, Dark ? "#000000" : "#ffffff"), Sheet, X, 0);
      for (std::size_t I = 0; I < States.size(); ++I) {
        TArgbBitmap Icon = RenderState(Theme, States[I], Dark, Dpi);
        // Centres smaller icons in the row: a 16 px icon in a 32 px cell starts 8 px lower.
        int Y = Header + int(I) * RowH + (Cell - S) / 2;
        Blend(Icon, Sheet, X + Gap, Y);
      }
      X += S + 2 * Gap;
    }
  }
  for (std::size_t I = 0; I < States.size(); ++I)
    Blend(Label(States[I].Label, LabelWidth, RowH, "#000000"), Sheet, 0, Header + int(I) * RowH);
  return Sheet;
}

TArgbBitmap PreviewSquare(TTheme& Theme, bool Dark) {
  std::vector<TIconState> States;
  if (IsBattery(Theme)) {
    States = {{100, false, false, 0, false, false, false, ""},
              {50, false, false, 0, false, false, false, ""},
              {15, false, false, 0, false, false, false, ""},
              {87, true, true, 0, false, false, false, ""}};
  } else {
    // Relies on a theme that is not a battery theme being a TToggleTheme; a third kind would need
    // its own branch.
    auto& Toggle = static_cast<TToggleTheme&>(Theme);
    States = {{0, false, false, 0, true, false, true, ""}};
    if (Toggle.HasNum()) States.push_back({0, false, false, 1, true, true, true, ""});
    if (Toggle.HasScroll()) States.push_back({0, false, false, 2, true, true, false, ""});
    // A theme with just the main document gets a second state, so the square shows at least two
    // icons.
    if (!Toggle.HasNum() && !Toggle.HasScroll()) States.push_back({0, false, false, 0, false, true, false, ""});
  }
  // The settings window stretches a preview into a square cell: two rows of two, each
  // row centred, the rows centred in the square.
  const int Dpi = 192, S = TIconCreator::IconSizeFor(Dpi), Space = 8, Side = 2 * S + Space;
  // Rounds up, so three states take two rows. With 32 px icons Side is 72, and a single row starts
  // at Top (72 - 32) / 2 = 20.
  const int Rows = (int(States.size()) + 1) / 2;
  TArgbBitmap Square(Side, Side);
  const int Top = (Side - (Rows * (S + Space) - Space)) / 2;
  for (std::size_t I = 0; I < States.size(); ++I) {
    // A last row may hold one icon. The third of three states has InRow 1 and lands at Left 20,
    // centred under the pair above.
    const int Row = int(I) / 2, InRow = std::min(2, int(States.size()) - Row * 2);
    const int Left = (Side - (InRow * (S + Space) - Space)) / 2 + int(I % 2) * (S + Space);
    Blend(RenderState(Theme, States[I], Dark, Dpi), Square, Left, Top + Row * (S + Space));
  }
  return Square;
}

bool SavePng(const TArgbBitmap& Bitmap, const std::string& FileName, std::string& Error) {
  TPngImage Png;
  Png.Width = Bitmap.Width();
  Png.Height = Bitmap.Height();
  // The cast comes first so that the product is computed in size_t and not in int.
  Png.Rgba.resize(std::size_t(Png.Width) * Png.Height * 4);
  for (int Y = 0; Y < Png.Height; ++Y)
    for (int X = 0; X < Png.Width; ++X) {
      TRGBQuad Q = Bitmap.Scanline(Y)[X];
      std::uint8_t* O = &Png.Rgba[(std::size_t(Y) * Png.Width + X) * 4];
      O[0] = Q.rgbRed, O[1] = Q.rgbGreen, O[2] = Q.rgbBlue, O[3] = Q.rgbReserved;
    }
  std::vector<std::uint8_t> Bytes;
  if (!EncodePng(Png, Bytes)) {
    Error = "cannot encode the picture";
    return false;
  }
  std::ofstream F(FileName, std::ios::binary);
  // write returns the stream, so this also catches a file that could not be opened.
  if (!F.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()))) {
    Error = "cannot write " + FileName;
    return false;
  }
  return true;
}
