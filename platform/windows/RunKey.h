// The current user's Run key, through which Windows starts programs at sign-in.
#pragma once

#include <windows.h>

#include <string>

class TRunKey {
public:
  static constexpr const wchar_t* Path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

  // Root stands for HKEY_CURRENT_USER (tests give a key of their own).
  explicit TRunKey(HKEY Root = HKEY_CURRENT_USER) : FRoot(Root) {}

  // Writes Name as a string value with Data, making the key when it is missing.
  bool Add(const std::string& Name, const std::string& Data) const;
  // True also when there was no such value.
  bool Remove(const std::string& Name) const;
  // A value Name with non-empty text is there; what it says is not compared.
  bool Contains(const std::string& Name) const;

private:
  HKEY FRoot;
};
