#include "settings/FormSetting.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/FileSystem.h"
#include "forms/Form.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/SpecialFolders.h"
#include "settings/MemIniFile.h"
#include "settings/SettingsPaths.h"

namespace {

// A key that is not in the file.
constexpr std::int32_t Absent = 2147483647;

// The virtual screen: the rectangle spanning every monitor.
TRect DesktopRect(const std::vector<TMonitor>& Monitors) {
  TRect r = Monitors.front().BoundsRect;
  for (const TMonitor& m : Monitors) {
    r.Left = std::min(r.Left, m.BoundsRect.Left);
    r.Top = std::min(r.Top, m.BoundsRect.Top);
    r.Right = std::max(r.Right, m.BoundsRect.Right);
    r.Bottom = std::max(r.Bottom, m.BoundsRect.Bottom);
  }
  return r;
}

std::string ExeBaseName() {
  std::string name = SpecialFolders::ExecutablePath();
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name.empty() ? "glowdock" : name;
}

std::unique_ptr<TMemIniFile> OpenPlacementFile() {
  const std::string fileName = GetFormSettingsFileName("form.ini");
  try {
    auto file = std::make_unique<TMemIniFile>(fileName);
    // Earlier versions kept the placement in a folder of the executable's name beside the
    // settings folder; it is read once, and written to the new place from then on.
    const std::string legacy = GetAppDataFolder() + "/" + ExeBaseName() + "/form.ini";
    if (!IsPortable() && legacy != fileName && !FileSystem::FileExists(fileName) && FileSystem::FileExists(legacy))
      file->SetStrings(TMemIniFile(legacy).GetStrings());
    return file;
  } catch (const std::exception& e) {
    // Unreadable: the defaults apply, and the file is not written over at the end either,
    // so the placements of other windows in it are not lost.
    LogWarning("window placement: cannot read %s (%s)", fileName.c_str(), e.what());
    return nullptr;
  }
}

}  // namespace

std::string GetFormSettingsFileName(const std::string& Name) {
  if (IsPortable()) return GetExeFolder() + "/" + Name;
  const std::string dir = FileSystem::ExtractFileDir(GetProgramConfigFileName());
  if (!FileSystem::DirectoryExists(dir) && !FileSystem::ForceDirectories(dir))
    LogWarning("window placement: cannot create the folder %s", dir.c_str());
  return dir + "/" + Name;
}

TFormSetting::TFormSetting(TCustomForm& Frm, bool IsMainForm) : FFrm(Frm), IsMain(IsMainForm) {
  f = OpenPlacementFile();
  Restore();
}

TFormSetting::~TFormSetting() { Store(); }

void TFormSetting::Restore() {
  const std::string& section = FFrm.Name();
  auto read = [&](const char* Key, std::int32_t Default) {
    return f ? f->ReadInteger(section, Key, Default) : Default;
  };
  if (IsMain) FMaximized = read("Maximized", 1) != 0;
  const std::int32_t monNum = read("MonNum", Absent);
  const std::int32_t monLeft = read("MonLeft", Absent);
  const std::int32_t monTop = read("MonTop", Absent);
  const std::int32_t monWidth = read("MonWidth", Absent);
  const std::int32_t monHeight = read("MonHeight", Absent);
  const std::int32_t monDpi = read("MonDpi", 96);

  const std::vector<TMonitor> monitors = Screen::Monitors();
  if (monitors.empty()) return;
  const bool missing =
      monNum == Absent || monLeft == Absent || monTop == Absent || monWidth == Absent || monHeight == Absent;
  bool changed = missing || monNum < 0 || monNum >= static_cast<std::int32_t>(monitors.size());
  if (!changed) {
    const TMonitor& m = monitors[static_cast<std::size_t>(monNum)];
    changed = m.BoundsRect != Bounds(monLeft, monTop, monWidth, monHeight) || m.PixelsPerInch != monDpi;
  }

  const TRect first = monitors.front().BoundsRect;
  const int centredLeft = first.Left + first.Width() / 2 - FFrm.Width() / 2;
  const int centredTop = first.Top + first.Height() / 2 - FFrm.Height() / 2;
  auto centre = [&] { FFrm.SetBounds(centredLeft, centredTop, FFrm.Width(), FFrm.Height()); };
  if (missing) {
    centre();
    return;
  }

  // 64 bits: a hand-edited file may hold figures whose sums overflow an int.
  std::int64_t L, T, W, H;
  if (changed) {
    L = centredLeft;
    T = centredTop;
    W = H = Absent;
    FInvalidMonitor = true;
  } else {
    L = read("Left", Absent);
    T = read("Top", Absent);
    W = read("Width", Absent);
    H = read("Height", Absent);
  }
  if (L == Absent || T == Absent) return;

  // The form's minimum first: the checks below must see the size the window will have.
  const TSize minimum = FFrm.MinimumSize();
  if (W != Absent) W = std::max<std::int64_t>(W, minimum.cx);
  if (H != Absent) H = std::max<std::int64_t>(H, minimum.cy);
  const TRect desk = DesktopRect(monitors);
  if (L < desk.Left) {
    if (W != Absent) W -= desk.Left - L;
    L = desk.Left;
  }
  if (T < desk.Top) {
    if (H != Absent) H -= desk.Top - T;
    T = desk.Top;
  }
  const bool sized = W != Absent && H != Absent;
  if (sized) {
    if (L + W > desk.Right) W = desk.Right - L;
    if (T + H > desk.Bottom) H = desk.Bottom - T;
  }
  // A position past the desktop's right or bottom edge, or a size cut to nothing, would
  // leave the window where nobody can see or reach it: such a file is treated as unusable.
  // So would a size cut below the minimum: the form would grow back past the desktop's edge.
  if (L >= desk.Right || T >= desk.Bottom || (sized && (W <= 0 || H <= 0 || W < minimum.cx || H < minimum.cy))) {
    centre();
    return;
  }
  if (sized)
    FFrm.SetBounds(int(L), int(T), int(W), int(H));
  else
    FFrm.SetBounds(int(L), int(T), FFrm.Width(), FFrm.Height());
}

void TFormSetting::Store() {
  if (!f) return;
  const TRect r = FFrm.RestoredBounds();
  const std::string& section = FFrm.Name();
  try {
    if (IsMain) f->WriteInteger(section, "Maximized", FFrm.WindowState() == TWindowState::wsMaximized ? 1 : 0);
    f->WriteInteger(section, "Left", r.Left);
    f->WriteInteger(section, "Top", r.Top);
    f->WriteInteger(section, "Width", r.Width());
    f->WriteInteger(section, "Height", r.Height());
    const std::vector<TMonitor> monitors = Screen::Monitors();
    const TMonitor m = Screen::MonitorFromRect(FFrm.BoundsRect());
    const auto it = std::find_if(monitors.begin(), monitors.end(), [&](const TMonitor& x) {
      return x.BoundsRect == m.BoundsRect && x.Name == m.Name;
    });
    f->WriteInteger(section, "MonNum", it == monitors.end() ? m.MonitorNum : int(it - monitors.begin()));
    f->WriteInteger(section, "MonLeft", m.BoundsRect.Left);
    f->WriteInteger(section, "MonTop", m.BoundsRect.Top);
    f->WriteInteger(section, "MonWidth", m.BoundsRect.Width());
    f->WriteInteger(section, "MonHeight", m.BoundsRect.Height());
    f->WriteInteger(section, "MonDpi", m.PixelsPerInch);
    f->UpdateFile();
  } catch (const std::exception& e) {
    LogWarning("window placement: not saved to %s (%s)", f->FileName().c_str(), e.what());
  }
}
