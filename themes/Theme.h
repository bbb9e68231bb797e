// Icon themes: the SVG documents the tray icons are drawn from, in a light variant
// (for a dark taskbar) and a dark variant, read from a theme folder or built in.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Classes.h"
#include "platform/SvgDocument.h"

using TColorPair = std::pair<std::string, std::string>;

// The two colours a theme paints with: Light replaces "#ffffff" in the normal
// variant, Dark replaces "#000000" in the dark variant. Opaque ARGB words.
struct TThemeColors {
  std::uint32_t Light = 0xFFFFFFFF;
  std::uint32_t Dark = 0xFF000000;
};
// Where a theme takes its colours from; Toggle tells the lock-key theme from the
// battery theme. The default reads the settings and the accent colour.
using TThemeColorSource = std::function<TThemeColors(bool Toggle)>;
TThemeColors DefaultThemeColors(bool Toggle);

class TTheme : public TObject {
public:
  TTheme();
  virtual void LoadDefault() = 0;
  // Loads the theme folder of that name. False only when a folder was found but
  // failed to load; the built-in theme is then in place and LastError says why.
  virtual bool Load(const std::string& ThemeName);
  // The same for a folder given by its path.
  bool LoadFolder(const std::string& Folder);
  virtual ISVGRoot GetImage(int Index) = 0;

  bool IsDark() const { return FIsDark; }
  void SetIsDark(bool Value) { FIsDark = Value; }
  const std::vector<TColorPair>& Colors() const { return FColors; }
  // The reason of the last failed load, empty after a good one.
  const std::string& LastError() const { return FLastError; }
  // The folder the last Load used; empty for the built-in theme.
  const std::string& Folder() const { return FFolder; }
  // "Battery" or "Toggle": the folder under each theme root.
  virtual const char* KindFolder() const = 0;

  void SetColorSource(TThemeColorSource Source) { FColorSource = std::move(Source); }

  // Reads the colour pairs of a "dark" file; no file leaves the list empty.
  void LoadColorPairs(const std::string& FileName);
  // Builds both variants of one SVG text and parses them into the two documents.
  // Raises ESVGParseError for malformed text.
  void LoadVariants(const std::string& Text, bool Colorize, std::uint32_t LightColor, std::uint32_t DarkColor,
                    const ISVGRoot& Normal, const ISVGRoot& Dark);
  // As LoadVariants with the file's text; raises ETheme for a file it cannot read.
  void LoadVariantsFromFile(const std::string& FileName, bool Colorize, std::uint32_t LightColor,
                            std::uint32_t DarkColor, const ISVGRoot& Normal, const ISVGRoot& Dark);

protected:
  virtual void CreateDocuments() = 0;
  // Loads the documents of an existing folder; raises on any problem.
  virtual void LoadFromFolder(const std::string& Folder, const TThemeColors& Colors) = 0;
  TThemeColors CurrentColors() const;
  void LoadBuiltIn(const char* Resource, const ISVGRoot& Normal, const ISVGRoot& Dark, const TThemeColors& Colors);

  std::vector<TColorPair> FColors;
  bool FIsDark = false;
  std::string FLastError;
  std::string FFolder;
  TThemeColorSource FColorSource;
};

class ETheme : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TBatteryTheme : public TTheme {
public:
  TBatteryTheme();
  void LoadDefault() override;
  // Index is ignored: the power state chooses the document.
  ISVGRoot GetImage(int Index = 0) override;
  const char* KindFolder() const override { return "Battery"; }

  bool IsCharging() const { return FIsCharging; }
  void SetIsCharging(bool Value) { FIsCharging = Value; }
  bool IsPlugged() const { return FIsPlugged; }
  void SetIsPlugged(bool Value) { FIsPlugged = Value; }

protected:
  void CreateDocuments() override;
  void LoadFromFolder(const std::string& Folder, const TThemeColors& Colors) override;

private:
  ISVGRoot FNormal, FCharging, FPluggedIn;
  ISVGRoot FNormalDark, FChargingDark, FPluggedInDark;
  bool FIsCharging = false;
  bool FIsPlugged = false;
};

class TToggleTheme : public TTheme {
public:
  TToggleTheme();
  void LoadDefault() override;
  // 1 the Num document, 2 the Scroll document, anything else the Caps document.
  ISVGRoot GetImage(int Index) override;
  const char* KindFolder() const override { return "Toggle"; }

  bool HasNum() const { return FHasNum; }
  bool HasScroll() const { return FHasScroll; }
  bool IsCapsToggled() const { return FIsCaps; }
  void SetIsCapsToggled(bool Value) { FIsCaps = Value; }
  bool IsNumToggled() const { return FIsNum; }
  void SetIsNumToggled(bool Value) { FIsNum = Value; }
  bool IsScrollToggled() const { return FIsScroll; }
  void SetIsScrollToggled(bool Value) { FIsScroll = Value; }

protected:
  void CreateDocuments() override;
  void LoadFromFolder(const std::string& Folder, const TThemeColors& Colors) override;

private:
  ISVGRoot FCaps, FNum, FScroll;
  ISVGRoot FCapsDark, FNumDark, FScrollDark;
  bool FHasNum = false;
  bool FHasScroll = false;
  bool FIsCaps = false;
  bool FIsNum = false;
  bool FIsScroll = false;
};

// Theme roots in search order: <executable folder>/Themes, $XDG_DATA_HOME/glowdock/Themes,
// then glowdock/Themes under each $XDG_DATA_DIRS entry. No trailing slash.
std::vector<std::string> ThemeRoots();
// Replaces the search list (tests, the theme tool); an empty list restores the default.
void SetThemeRoots(std::vector<std::string> Roots);
// The folder of a theme (with a trailing "/"), or empty when no root holds it. A name
// that is empty, "." or "..", or holds a path separator or a control character (a line
// break would split the settings line it is saved in), names no folder.
std::string FindThemeFolder(const std::string& Kind, const std::string& ThemeName);
bool IsSafeThemeName(const std::string& ThemeName);
// Every theme name of that kind across the roots, each once, sorted.
std::vector<std::string> ThemeNames(const std::string& Kind);
