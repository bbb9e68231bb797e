#include "settings/MemIniFile.h"

#include <charconv>
#include <cmath>

#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

namespace {

// Names match without regard to ASCII case.
std::string FoldCase(std::string S) {
  for (char& C : S)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  return S;
}

// White space and control characters are trimmed from both ends.
std::string Trim(const std::string& S) {
  std::size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
  return S.substr(b, e - b);
}

void AppendUtf16(std::vector<std::uint8_t>& Out, char32_t Unit, bool BigEndian) {
  const auto hi = static_cast<std::uint8_t>(Unit >> 8), lo = static_cast<std::uint8_t>(Unit & 0xFF);
  Out.push_back(BigEndian ? hi : lo);
  Out.push_back(BigEndian ? lo : hi);
}

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    lines.push_back(Text.substr(start, i - start));
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.push_back(Text.substr(start));
  return lines;
}

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

}  // namespace

TMemIniFile::TMemIniFile(const std::string& FileName, TTextEncoding Encoding) : FFileName(FileName), FEncoding(Encoding) {
  if (!FileSystem::FileExists(FileName)) return;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!FileSystem::ReadWholeFile(FileName, bytes, error, MaxFileSize)) throw EIniFileException(error);
  SetStrings(SplitLines(DecodeText(bytes, FEncoding)));
}

std::string TMemIniFile::DecodeText(const std::vector<std::uint8_t>& Bytes, TTextEncoding& Encoding) {
  const std::uint8_t* p = Bytes.data();
  const std::size_t n = Bytes.size();
  const auto Tail = [&](std::size_t From) {
    return std::string_view(reinterpret_cast<const char*>(p) + From, n - From);
  };
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    Encoding = TTextEncoding::teUTF8;
    return std::string(p + 3, p + n);
  }
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    Encoding = TTextEncoding::teUTF16LE;
    return DecodeUtf16(Tail(2), false);
  }
  if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    Encoding = TTextEncoding::teUTF16BE;
    return DecodeUtf16(Tail(2), true);
  }
  if (Encoding == TTextEncoding::teUTF8) return std::string(p, p + n);
  return DecodeUtf16(Tail(0), Encoding == TTextEncoding::teUTF16BE);
}

void TMemIniFile::SetStrings(const std::vector<std::string>& Lines) {
  FSections.clear();
  FSectionIndex.clear();
  TIniSection* current = nullptr;
  for (const std::string& raw : Lines) {
    const std::string s = Trim(raw);
    if (s.empty() || s[0] == ';') continue;
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') {
      const std::string name = Trim(s.substr(1, s.size() - 2));
      // A section named again continues the first one, so none of its keys become unreachable.
      current = FindSection(name);
      if (!current) current = &AddSection(name);
      continue;
    }
    if (!current) continue;  // lines before the first section
    const std::size_t eq = s.find('=');
    if (eq == std::string::npos)
      AddLine(*current, {s, {}, false});
    else
      AddLine(*current, {Trim(s.substr(0, eq)), Trim(s.substr(eq + 1)), true});
  }
}

std::vector<std::string> TMemIniFile::GetStrings() const {
  std::vector<std::string> out;
  for (const TIniSection& sec : FSections) {
    out.push_back("[" + sec.Name + "]");
    for (const TIniLine& line : sec.Lines) out.push_back(line.IsKey ? line.Name + "=" + line.Value : line.Name);
    out.emplace_back();
  }
  return out;
}

TMemIniFile::TIniSection& TMemIniFile::AddSection(const std::string& Name) {
  FSectionIndex.emplace(FoldCase(Name), FSections.size());
  return FSections.emplace_back(TIniSection{Name, {}, {}});
}

// The first line of a name counts; later duplicates are kept in the file but never read.
void TMemIniFile::AddLine(TIniSection& Section, TIniLine Line) {
  if (Line.IsKey) Section.KeyIndex.emplace(FoldCase(Line.Name), Section.Lines.size());
  Section.Lines.push_back(std::move(Line));
}

TMemIniFile::TIniSection* TMemIniFile::FindSection(const std::string& Section) {
  const auto it = FSectionIndex.find(FoldCase(Section));
  return it == FSectionIndex.end() ? nullptr : &FSections[it->second];
}

TMemIniFile::TIniLine* TMemIniFile::FindKey(const std::string& Section, const std::string& Ident) {
  TIniSection* sec = FindSection(Section);
  if (!sec) return nullptr;
  const auto it = sec->KeyIndex.find(FoldCase(Ident));
  return it == sec->KeyIndex.end() ? nullptr : &sec->Lines[it->second];
}

bool TMemIniFile::SectionExists(const std::string& Section) const { return FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  return FindKey(Section, Ident) != nullptr;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const {
  const TIniLine* line = FindKey(Section, Ident);
  return line ? line->Value : Default;
}

bool TMemIniFile::TryStrToInt(const std::string& Text, std::int32_t& Value) {
  std::string s = Text;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s = "$" + s.substr(2);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (hex) {
      if (!IsHexDigit(c)) return false;
      v = v * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      // Hexadecimal spans the full 32 bits: $FFFFFFFF is -1.
      if (v > 0xFFFFFFFFu) return false;
    } else {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
      if (v > (negative ? 2147483648u : 2147483647u)) return false;
    }
  }
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - v : v);
  Value = static_cast<std::int32_t>(bits);
  return true;
}

std::int32_t TMemIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                      std::int32_t Default) const {
  std::int32_t v;
  return TryStrToInt(ReadString(Section, Ident, ""), v) ? v : Default;
}

double TMemIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) const {
  const std::string s = ReadString(Section, Ident, "");
  const char* b = s.data();
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') ++b;
  double v = 0;
  const auto r = std::from_chars(b, s.data() + s.size(), v);
  return (r.ec == std::errc() && r.ptr == s.data() + s.size() && b != r.ptr && std::isfinite(v)) ? v : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  if (TIniLine* line = FindKey(Section, Ident)) {
    line->Value = Value;
    return;
  }
  TIniSection* sec = FindSection(Section);
  if (!sec) sec = &AddSection(Section);
  AddLine(*sec, {Ident, Value, true});
}

void TMemIniFile::WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TMemIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, Value);
  WriteString(Section, Ident, std::string(buf, r.ptr));
}

std::vector<std::uint8_t> TMemIniFile::EncodedText() const {
  std::string text;
  for (const std::string& line : GetStrings()) text += line + "\r\n";
  if (FEncoding == TTextEncoding::teUTF8) {
    text.insert(0, "\xEF\xBB\xBF");
    return {text.begin(), text.end()};
  }
  std::vector<std::uint8_t> out;
  const bool be = FEncoding == TTextEncoding::teUTF16BE;
  out.reserve(2 + text.size() * 2);
  AppendUtf16(out, 0xFEFF, be);
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c < 0x10000) {
      AppendUtf16(out, c, be);
    } else {
      AppendUtf16(out, 0xD800 + ((c - 0x10000) >> 10), be);
      AppendUtf16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), be);
    }
  }
  return out;
}

void TMemIniFile::UpdateFile() const {
  std::string error;
  if (!FileSystem::WriteFileAtomic(FFileName, EncodedText(), error)) throw EIniFileException(error);
}
