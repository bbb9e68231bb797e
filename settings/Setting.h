// The settings store of the process and TSetting, the base of objects persisted in it.
//
// Life of the store, as the program uses it:
//   InitializeSettingsStore();   // program load: the default file, no folder created
//   ReplaceSettingsStore();      // controller start-up: the program's own file
//   GlobalSetting = std::make_unique<TGlobalSetting>();   // defaults, then loaded
//   ...
//   GlobalSetting->SaveSettings();   // Exit: every option into the store
//   CloseSettingsStore();            // Exit: writes the file (atomically), frees the store
//   FinalizeSettingsStore();         // program end: writes a store still open
// None of these functions throws; a store that cannot be opened stays null and
// the settings then keep their defaults and are not saved. A failed write is said on
// standard error, once, with the file and the system's reason.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Classes.h"
#include "settings/MemIniFile.h"

extern std::unique_ptr<TMemIniFile> SettingsStore;

// Opens FileName as a settings store in UTF-8; later writes stay UTF-8 whatever byte-order
// mark the file had. Null when the file exists but cannot be read.
std::unique_ptr<TMemIniFile> OpenSettingsFile(const std::string& FileName);
// Load time: SettingsStore over GetConfigFileName().
void InitializeSettingsStore();
// Start-up: frees the current store without writing it, creates the folder of
// GetProgramConfigFileName() and opens that file. True when a store is open afterwards.
bool ReplaceSettingsStore();
// Exit: writes SettingsStore to its file, frees it and clears it. False when there was no
// store or the write failed (the old file is then left as it was, and the failure logged).
bool CloseSettingsStore();
// End of the program: a store still open is written and freed. False only when that write
// failed (logged as above).
bool FinalizeSettingsStore();

enum class TPropertyKind { pkOrdinal, pkFloat, pkString };

// One persisted property: its name and accessors bound to the object. Ordinal properties
// (integers up to 32 bits, enumerations, Boolean) travel as signed 32-bit values.
struct TSettingProperty {
  std::string Name;
  TPropertyKind Kind = TPropertyKind::pkOrdinal;
  std::function<std::int32_t()> GetOrdinal;
  std::function<void(std::int32_t)> SetOrdinal;
  std::function<double()> GetFloat;
  std::function<void(double)> SetFloat;
  std::function<std::string()> GetString;
  std::function<void(const std::string&)> SetString;
};

// Entry of a registration table from a getter and a setter of the object.
template <class T, class R, class P>
TSettingProperty Published(const char* Name, T* Self, R (T::*Getter)() const, void (T::*Setter)(P)) {
  using V = std::remove_cvref_t<R>;
  TSettingProperty p;
  p.Name = Name;
  if constexpr (std::is_same_v<V, std::string>) {
    p.Kind = TPropertyKind::pkString;
    p.GetString = [=] { return (Self->*Getter)(); };
    p.SetString = [=](const std::string& v) { (Self->*Setter)(v); };
  } else if constexpr (std::is_floating_point_v<V>) {
    p.Kind = TPropertyKind::pkFloat;
    p.GetFloat = [=] { return static_cast<double>((Self->*Getter)()); };
    p.SetFloat = [=](double v) { (Self->*Setter)(static_cast<V>(v)); };
  } else {
    static_assert(std::is_integral_v<V> || std::is_enum_v<V>, "unsupported property type");
    static_assert(sizeof(V) <= 4, "ordinal properties have at most 32 bits");
    p.Kind = TPropertyKind::pkOrdinal;
    // Unsigned values of 2^31 and more wrap to negative numbers and back.
    p.GetOrdinal = [=] { return static_cast<std::int32_t>((Self->*Getter)()); };
    if constexpr (std::is_same_v<V, bool>)
      p.SetOrdinal = [=](std::int32_t v) { (Self->*Setter)(v != 0); };
    else
      p.SetOrdinal = [=](std::int32_t v) { (Self->*Setter)(static_cast<V>(v)); };
  }
  return p;
}

// Base of the settings objects. A concrete class lists its persisted properties in
// PublishedProperties, calls ResetToDefault() and LoadSettings() at the end of its
// constructor and SaveSettings() in its destructor (the base cannot reach the derived
// accessors from its own constructor or destructor).
class TSetting : public TObject {
public:
  const std::string& SectionName() const { return FSectionName; }

  // Writes every property into SettingsStore (memory only) after creating the default
  // settings folder. False without a store or on an error.
  bool SaveSettings();

protected:
  // Sets FSectionName and every default.
  virtual void ResetToDefault() = 0;
  virtual std::vector<TSettingProperty> PublishedProperties() = 0;

  // Reads every property from SettingsStore through its setter, the current value being the
  // default, in case-insensitive name order. False without a store or on an error.
  bool LoadSettings();

  std::string FSectionName;

private:
  std::vector<TSettingProperty> SortedProperties();
};
