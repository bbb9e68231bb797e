/*
 * Each call opens the key anew with just the one right it needs, to set or to query values, and
 * the key object closes it again before the call returns.
 */
#include "platform/windows/RunKey.h"

#include "platform/windows/RegistryKey.h"
#include "platform/windows/WideText.h"

bool TRunKey::Add(const std::string& Name, const std::string& Data) const {
  return TRegistryKey::Create(FRoot, Path, KEY_SET_VALUE).WriteString(Utf8ToWide(Name), Utf8ToWide(Data));
}

bool TRunKey::Remove(const std::string& Name) const {
  const TRegistryKey key = TRegistryKey::Open(FRoot, Path, KEY_SET_VALUE);
  // No key, no value.
  return !key.Ok() || key.DeleteValue(Utf8ToWide(Name));
}

bool TRunKey::Contains(const std::string& Name) const {
  // A key that did not open reads as empty too, so the answer is false.
  const std::optional<std::wstring> data = TRegistryKey::Open(FRoot, Path, KEY_QUERY_VALUE).ReadString(Utf8ToWide(Name));
  return data && !data->empty();
}
