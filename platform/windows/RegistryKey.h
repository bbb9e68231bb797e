// An open registry key, closed by its owner, with the typed reads and writes the program
// needs. A missing key or value is an ordinary answer (empty), not an error; any other
// failure is logged with the key and value it concerned.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

class TRegistryKey {
public:
  // Opens Root\Path; Create also makes the missing keys. Ok() tells whether it opened.
  static TRegistryKey Open(HKEY Root, const std::wstring& Path, REGSAM Access);
  static TRegistryKey Create(HKEY Root, const std::wstring& Path, REGSAM Access);

  TRegistryKey() = default;
  TRegistryKey(TRegistryKey&& Other) noexcept;
  TRegistryKey& operator=(TRegistryKey&& Other) noexcept;
  TRegistryKey(const TRegistryKey&) = delete;
  TRegistryKey& operator=(const TRegistryKey&) = delete;
  ~TRegistryKey();

  bool Ok() const { return FKey != nullptr; }
  HKEY Handle() const { return FKey; }

  // Empty when the value is missing or of another type.
  std::optional<std::uint32_t> ReadDword(const std::wstring& Name) const;
  // REG_SZ, or REG_EXPAND_SZ as stored (not expanded).
  std::optional<std::wstring> ReadString(const std::wstring& Name) const;
  bool WriteDword(const std::wstring& Name, std::uint32_t Value) const;
  bool WriteString(const std::wstring& Name, const std::wstring& Value) const;
  // True also when there was no such value.
  bool DeleteValue(const std::wstring& Name) const;

private:
  TRegistryKey(HKEY Key, std::wstring Path) : FKey(Key), FPath(std::move(Path)) {}
  void Close();
  HKEY FKey = nullptr;
  std::wstring FPath;  // for messages
};
