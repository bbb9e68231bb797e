/*
 * Fills the "About" page once, in its constructor, with fixed positions and texts; the link
 * addresses and the version come from BuildInfo.
 */
#include "ui/settings/FrameAbout.h"

#include "BuildInfo.h"
#include "platform/Translation.h"

namespace {

// Caption comes in untranslated, marked with N_ at the call, and is translated here. L is returned
// so that creating a link, setting it up and storing it fit in one expression.
TKxHyperlinkButton* Link(TKxHyperlinkButton* L, const char* Caption, const char* Url) {
  L->SetCaption(Tr(Caption));
  L->SetUrl(Url);
  L->SetHorizAlignment(TKxAlignment::Left);
  L->SetCursor(crHandPoint);
  return L;
}

}  // namespace

TfrmAbout::TfrmAbout() : TSettingsFrame("pnlAbout", 457, 305) {
  TKxPanel* p = Page();
  imgLogo = Add<TKxImage>(p, "imgLogo", 5, 22, 24, 24);
  imgLogo->SetImageType(itBitmap);
  imgLogo->SetImageSource("res:LOGO,PNGDATA");
  imgLogo->SetImageOptions("Stretch=Uniform");  // the picture is larger than the box
  lblName = Text(p, "lblName", Tr("Glowdock"), 38, 26, 153, 24);
  lblVersion = Text(p, "lblVersion", TrFormat("Version %s", BuildInfo::Version), 0, 58, 153, 24);
  Text(p, "lblNotice", Tr("Copyright (c) 2025 The Glowdock authors. MIT License."), 0, 88, 440, 24);
  urlLicense = Link(Add<TKxHyperlinkButton>(p, "urlLicense", 0, 118, 158, 38), N_("Software License Terms"),
                    BuildInfo::LicenseUrl);
  urlPrivacy = Link(Add<TKxHyperlinkButton>(p, "urlPrivacy", 192, 118, 118, 38), N_("Privacy Statement"),
                    BuildInfo::PrivacyUrl);
  // This heading needs no member: the block returned by Text is used only to give it the title
  // style.
  Text(p, "KxTextBlock1", Tr("Make Glowdock better"), 0, 184, 313, 38)->SetTextStyle(tsTitle);
  KxHyperlinkButton1 = Link(Add<TKxHyperlinkButton>(p, "KxHyperlinkButton1", 0, 228, 158, 38), N_("Give us feedback"),
                            BuildInfo::FeedbackUrl);
}
