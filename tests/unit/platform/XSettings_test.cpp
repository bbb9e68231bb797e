/*
 * Builds XSETTINGS property data by hand and checks which string, if any, XSettings::FindString
 * returns for a name. TBlob appends settings through chained calls, and Bytes() ends the chain by
 * filling in the count, which is not known when the header is written. One test uses well-formed
 * data in both byte orders, the other damaged variants.
 */
#include <gtest/gtest.h>

#include "platform/linux/XSettings.h"

namespace {

// Builds settings in the wire format.
struct TBlob {
  bool Big;
  std::string Data;
  int Count = 0;

  explicit TBlob(bool BigEndian) : Big(BigEndian) {
    Data += char(Big ? 1 : 0);
    Data += std::string(3, '\0');
    Card(7, 4);  // serial
    Card(0, 4);  // count, set by Bytes()
  }
  // The cast keeps the low byte of each shift: 13 in two bytes is 00 0D when Big, else 0D 00.
  void Card(std::uint32_t V, int N) {
    for (int i = 0; i < N; ++i) Data += char(Big ? V >> (8 * (N - 1 - i)) : V >> (8 * i));
  }
  // The outer % 4 matters when the size already fits: 13 bytes get 3 zeros, 8 get none instead of
  // 4.
  void Padded(const std::string& S) { Data += S + std::string((4 - S.size() % 4) % 4, '\0'); }
  TBlob& Head(int Type, const std::string& Name) {
    ++Count;
    Card(Type, 1);
    Data += '\0';
    Card(Name.size(), 2);
    Padded(Name);
    Card(1, 4);
    return *this;
  }
  TBlob& Int(const std::string& Name, int V) { Head(0, Name).Card(V, 4); return *this; }
  TBlob& Str(const std::string& Name, const std::string& V) { Head(1, Name).Card(V.size(), 4); Padded(V); return *this; }
  TBlob& Color(const std::string& Name) { Head(2, Name).Card(0xFFFF, 4); Card(0, 4); return *this; }
  // Patches a copy. The scratch blob is cleared of its own header, so exactly four count bytes
  // replace those at offset 8.
  std::string Bytes() const {
    std::string d = Data;
    TBlob count(Big);
    count.Data.clear();
    count.Card(Count, 4);
    d.replace(8, 4, count.Data);
    return d;
  }
};

}  // namespace

TEST(XSettingsFindString, BothByteOrdersAndEveryType) {
  for (bool big : {false, true}) {
    const std::string data = TBlob(big)
                                 .Int("Xft/DPI", 98304)
                                 .Color("Gtk/Color")
                                 .Str("Net/IconThemeName", "Adwaita")
                                 .Str("Net/ThemeName", "Arc-Dark")
                                 .Str("Gtk/FontName", "")
                                 .Bytes();
    EXPECT_EQ(XSettings::FindString(data, "Net/ThemeName"), "Arc-Dark") << big;
    EXPECT_EQ(XSettings::FindString(data, "Gtk/FontName"), "") << big;
    EXPECT_EQ(XSettings::FindString(data, "Xft/DPI"), std::nullopt) << big;  // not a string
    EXPECT_EQ(XSettings::FindString(data, "Net/Missing"), std::nullopt) << big;
  }
}

TEST(XSettingsFindString, MalformedData) {
  const std::string good = TBlob(false).Str("Net/ThemeName", "Adwaita-dark").Bytes();
  ASSERT_EQ(XSettings::FindString(good, "Net/ThemeName"), "Adwaita-dark");
  // Every truncation is refused without reading past the end.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_EQ(XSettings::FindString(good.substr(0, n), "Net/ThemeName"), std::nullopt) << n;
  // A count larger than the settings present, an unknown type, a huge length.
  std::string more = good;
  more[8] = 50;
  EXPECT_EQ(XSettings::FindString(more, "Net/Other"), std::nullopt);
  // Nothing tells how long a value of type 9 is, so the valid string behind it must not be found.
  const std::string unknown = TBlob(false).Head(9, "X").Str("Net/ThemeName", "Adwaita-dark").Bytes();
  EXPECT_EQ(XSettings::FindString(unknown, "Net/ThemeName"), std::nullopt);
  std::string huge = good;
  // 12 bytes of header, 4 of type and name length, 16 of padded name, 4 of serial; + 3 is the top
  // byte of the little-endian length.
  huge[12 + 4 + 16 + 4 + 3] = '\x7f';  // value length 0x7f00000c
  EXPECT_EQ(XSettings::FindString(huge, "Net/ThemeName"), std::nullopt);
}
