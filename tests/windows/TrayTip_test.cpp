#include "platform/windows/TrayTip.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

TEST(TrayTip, FitsTheNotifyIconBuffers) {
  NOTIFYICONDATAW data{};
  ASSERT_EQ(sizeof data.szTip / sizeof data.szTip[0], 128u);

  EXPECT_EQ(CopyTrayText(data.szTip, "57% remaining"), 13u);
  EXPECT_STREQ(data.szTip, L"57% remaining");

  // One over: the last character goes, the terminator stays.
  const std::string long128(128, 'a');
  EXPECT_EQ(CopyTrayText(data.szTip, long128), 127u);
  EXPECT_EQ(std::wstring(data.szTip), std::wstring(127, L'a'));
  EXPECT_EQ(CopyTrayText(data.szTip, std::string(127, 'b')), 127u);

  // Characters, not bytes: 127 two-byte letters fit.
  std::string umlauts;
  for (int i = 0; i < 127; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(CopyTrayText(data.szTip, umlauts), 127u);
  EXPECT_EQ(data.szTip[126], L'\u00E4');

  // A character outside the basic plane is two UTF-16 units: never half of it.
  const std::string battery = "\xF0\x9F\x94\x8B";  // U+1F50B
  EXPECT_EQ(CopyTrayText(data.szTip, std::string(126, 'c') + battery), 126u);
  EXPECT_EQ(data.szTip[126], L'\0');
  EXPECT_EQ(CopyTrayText(data.szTip, std::string(125, 'c') + battery), 127u);
  EXPECT_EQ(data.szTip[126], wchar_t(0xDD0B));

  // The balloon title's buffer is smaller.
  EXPECT_EQ(CopyTrayText(data.szInfoTitle, std::string(100, 'd')), 63u);
  EXPECT_EQ(CopyTrayText(data.szTip, ""), 0u);
  EXPECT_STREQ(data.szTip, L"");
}

}  // namespace
