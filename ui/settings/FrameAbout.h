// The "About" page: logo, name, version, the licence notice and three links.
#pragma once

#include "toolkit/KxHyperlinkButton.h"
#include "ui/settings/SettingsFrame.h"

class TfrmAbout : public TSettingsFrame {
public:
  TfrmAbout();

  TKxImage* imgLogo = nullptr;
  TKxTextBlock* lblName = nullptr;
  TKxTextBlock* lblVersion = nullptr;
  TKxHyperlinkButton* urlLicense = nullptr;
  TKxHyperlinkButton* urlPrivacy = nullptr;
  TKxHyperlinkButton* KxHyperlinkButton1 = nullptr;
};
