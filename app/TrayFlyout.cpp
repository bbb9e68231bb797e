#include "app/TrayFlyout.h"

#include "app/MainForm.h"
#include "toolkit/KxGlyph.h"
#include "toolkit/KxMenuFlyout.h"

std::unique_ptr<TKxMenuFlyout> ConnectTrayFlyout(TfrmMain& Form) {
  auto flyout = std::make_unique<TKxMenuFlyout>();
  flyout->SetFlyoutDirection(fdUp);
  Form.OnTrayMenu = [menu = flyout.get()](const std::vector<TTrayMenuEntry>& Entries, TPoint At, int Dpi) {
    // The painter's light or dark mode was set by the controller before this call.
    menu->Items().Clear();
    for (const TTrayMenuEntry& e : Entries) {
      if (e.Action)
        menu->AddItem(e.Action, itFont, SymbolFontSource(e.Glyph, 16));
      else
        menu->AddSeparator();
    }
    menu->Popup(nullptr, Dpi, At);
  };
  return flyout;
}
