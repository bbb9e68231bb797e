#include "toolkit/KxHint.h"

#include "monitors/KxColorUtils.h"
#include "platform/Canvas.h"
#include "toolkit/PainterBase.h"

void TKxHint::NCPaint(TCanvas& Canvas) {
  const TColor border = CurrentPainter ? CurrentPainter->FBorderCol : 0xDCDCDC;
  Canvas.FillRect(ClientRect(), RGBToARGB(border));
}

void TKxHint::ClientPaint(TCanvas& Canvas) {
  const TColor bg = CurrentPainter ? CurrentPainter->FBGCol : 0xF3F3F3;
  const TColor text = CurrentPainter ? CurrentPainter->FTextCol : 0x1A1A1A;
  const TRect client = Rect(0, 0, Width() - 2, Height() - 2);
  Canvas.FillRect(client, RGBToARGB(bg));
  TTextFormat f;
  f.SingleLine = false;
  f.WordBreak = true;  // and no prefix: an ampersand is drawn as it is
  Canvas.DrawText({"Segoe UI", float(FontSize())}, Caption(), Rect(2, 2, client.Right, client.Bottom),
                  RGBToARGB(text), f);
}
