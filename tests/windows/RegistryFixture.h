// A registry key of the test's own under HKEY_CURRENT_USER\Software\GlowdockTests, standing
// in for the root of the current user's hive; removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

class RegistryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPath = L"Software\\GlowdockTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::wstring(info->name(), info->name() + std::strlen(info->name()));
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &FRoot, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    if (FRoot) RegCloseKey(FRoot);
    RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
  }

  // Writes Name under Root\Key, making the key.
  void SetDword(const wchar_t* Key, const wchar_t* Name, DWORD Value) {
    ASSERT_EQ(RegSetKeyValueW(FRoot, Key, Name, REG_DWORD, &Value, sizeof Value), ERROR_SUCCESS);
  }
  void SetString(const wchar_t* Key, const wchar_t* Name, const std::wstring& Value) {
    ASSERT_EQ(RegSetKeyValueW(FRoot, Key, Name, REG_SZ, Value.c_str(), DWORD((Value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void MakeKey(const wchar_t* Key) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(FRoot, Key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  bool KeyExists(const wchar_t* Key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(FRoot, Key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
  }
  // The value's type and text as stored; type 0 when there is none.
  std::pair<DWORD, std::wstring> RawString(HKEY Root, const wchar_t* Key, const wchar_t* Name) {
    DWORD type = 0, size = 0;
    if (RegGetValueW(Root, Key, Name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) != ERROR_SUCCESS) return {0, L""};
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    size = DWORD(text.size() * sizeof(wchar_t));
    RegGetValueW(Root, Key, Name, RRF_RT_ANY | RRF_NOEXPAND, &type, text.data(), &size);
    text.resize(wcslen(text.c_str()));
    return {type, text};
  }

  HKEY FRoot = nullptr;
  std::wstring FPath;
};
