/*
 * Manages the life of the settings store and copies the properties of a TSetting to and from its
 * section. The store has to be opened before LoadSettings can find anything. SaveSettings changes
 * it in memory only, and the file is written when CloseSettingsStore runs. A null store means that
 * nothing is loaded or saved, and the functions test for it.
 */
#include "settings/Setting.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"
#include "settings/SettingsPaths.h"

std::unique_ptr<TMemIniFile> SettingsStore;

namespace {

bool LessText(const std::string& A, const std::string& B) {
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Compared as unsigned bytes, so non-ASCII characters sort after ASCII ones whether char is
    // signed or not.
    return static_cast<unsigned char>(lower(a)) < static_cast<unsigned char>(lower(b));
  });
}

}  // namespace

std::unique_ptr<TMemIniFile> OpenSettingsFile(const std::string& FileName) {
  try {
    auto store = std::make_unique<TMemIniFile>(FileName, TTextEncoding::teUTF8);
    // Loading may have switched to UTF-16 because of a byte-order mark; this makes the next write
    // UTF-8 again.
    store->SetEncoding(TTextEncoding::teUTF8);
    return store;
  } catch (const std::exception& e) {
    // The file stays as it is: with no store nothing is written over it at exit.
    LogWarning("settings not read (%s); using the defaults and saving nothing", e.what());
    return nullptr;
  }
}

void InitializeSettingsStore() { SettingsStore = OpenSettingsFile(GetConfigFileName()); }

bool ReplaceSettingsStore() {
  // Drops the old store without writing it, so its unsaved changes are gone even if the new file
  // cannot be opened.
  SettingsStore.reset();
  const std::string fileName = GetProgramConfigFileName();
  EnsureFileFolder(fileName);
  SettingsStore = OpenSettingsFile(fileName);
  return SettingsStore != nullptr;
}

bool CloseSettingsStore() {
  if (!SettingsStore) return false;
  bool written = true;
  try {
    SettingsStore->UpdateFile();
  } catch (const std::exception& e) {
    // The changes of this session are lost; the file keeps what it had.
    LogError("settings not saved to %s (%s); the previous file is kept", SettingsStore->FileName().c_str(),
             e.what());
    written = false;
  }
  // Freed after a failed write too, so there is no second attempt.
  SettingsStore.reset();
  return written;
}

// Having no store counts as success here, while CloseSettingsStore reports it as false.
bool FinalizeSettingsStore() { return !SettingsStore || CloseSettingsStore(); }

// The order decides in which sequence setters run on loading and new lines are appended on saving.
std::vector<TSettingProperty> TSetting::SortedProperties() {
  auto props = PublishedProperties();
  std::stable_sort(props.begin(), props.end(),
                   [](const TSettingProperty& a, const TSettingProperty& b) { return LessText(a.Name, b.Name); });
  return props;
}

bool TSetting::LoadSettings() {
  if (!SettingsStore) return false;
  try {
    for (const TSettingProperty& p : SortedProperties()) {
      switch (p.Kind) {
        case TPropertyKind::pkOrdinal:
          // The current value is the default, so a missing or malformed entry sets the property to
          // what it already was.
          p.SetOrdinal(SettingsStore->ReadInteger(FSectionName, p.Name, p.GetOrdinal()));
          break;
        case TPropertyKind::pkFloat:
          p.SetFloat(SettingsStore->ReadFloat(FSectionName, p.Name, p.GetFloat()));
          break;
        case TPropertyKind::pkString:
          p.SetString(SettingsStore->ReadString(FSectionName, p.Name, p.GetString()));
          break;
      }
    }
  } catch (const std::exception&) {
    // Properties set before the exception keep their loaded values.
    return false;
  }
  return true;
}

bool TSetting::SaveSettings() {
  if (!SettingsStore) return false;
  try {
    EnsureFileFolder(GetConfigFileName());
    for (const TSettingProperty& p : SortedProperties()) {
      switch (p.Kind) {
        case TPropertyKind::pkOrdinal:
          SettingsStore->WriteInteger(FSectionName, p.Name, p.GetOrdinal());
          break;
        case TPropertyKind::pkFloat:
          SettingsStore->WriteFloat(FSectionName, p.Name, p.GetFloat());
          break;
        case TPropertyKind::pkString:
          SettingsStore->WriteString(FSectionName, p.Name, p.GetString());
          break;
      }
    }
  } catch (const std::exception&) {
    // Reached, for example, when a string contains a line break; entries written before it stay in
    // the store, later ones are not written.
    return false;
  }
  return true;
}
