/*
 * Turns INI text into tables of offsets and back. Parse splits the text into section and line
 * records that hold spans of FText, while values written later go to FAdded; records refer to each
 * other by index, so growing a buffer or vector breaks nothing. Two hash tables of such indexes
 * answer every lookup, and the lines of a section are chained through Next to keep their order for
 * output. EncodedText walks those chains to build the bytes that UpdateFile writes. FText, FAdded,
 * the records and the tables depend on each other, so they are cleared and rebuilt together.
 */
#include "settings/MemIniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TextEncoding.h"

namespace {

// Takes one 16-bit unit, as higher bits are cut off here; Encode splits larger code points into
// two units first.
void AppendUtf16(std::vector<std::uint8_t>& Out, char32_t Unit, bool BigEndian) {
  const auto hi = static_cast<std::uint8_t>(Unit >> 8), lo = static_cast<std::uint8_t>(Unit & 0xFF);
  Out.push_back(BigEndian ? hi : lo);
  Out.push_back(BigEndian ? lo : hi);
}

// Calls Fn(offset, length) for each line of Text, trimmed; CR, LF and CR LF end lines.
template <class F>
void ForEachLine(std::string_view Text, F Fn) {
  std::size_t start = 0;
  // Captures start by reference, so each call sees the beginning of the line that is ending.
  const auto line = [&](std::size_t End) {
    std::size_t b = start, e = End;
    while (b < e && static_cast<unsigned char>(Text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ') --e;
    Fn(b, e - b);
  };
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    line(i);
    // Without this step CR LF would count as two line ends. In "a\r\nb" the CR reports offset 0,
    // length 1, and the next line starts at 3.
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end still counts, while a text that ends in one gives no extra
  // empty line.
  if (start < Text.size()) line(Text.size());
}

// Folds ASCII letters only; the bytes of other UTF-8 characters stay as they are, so names that
// differ in the case of such a letter are different names.
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + 32) : C; }

// Has to fold exactly as HashText does, or names that are equal here would be searched for in
// different slots.
bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (Lower(A[i]) != Lower(B[i])) return false;
  return true;
}

// FNV-1a of the case-folded name, its bits mixed so that the low ones (the slot) spread
// names that differ in one digit.
std::uint64_t HashText(std::string_view S) {
  std::uint64_t h = 14695981039346656037u;
  for (char c : S) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211u;
  h ^= h >> 32;
  h *= 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// Mixes the section index in, so the same key name in many sections does not pile up around one
// slot. The + 1 gives section 0 a non-zero share too.
std::uint64_t KeyHash(std::uint32_t Section, std::string_view Name) {
  return HashText(Name) ^ ((Section + 1) * 0x9E3779B97F4A7C15u);
}

// Slots for Count entries at most two thirds full (linear probing slows down quickly beyond).
std::size_t SlotCount(std::size_t Count) {
  // The result is a power of two, so size - 1 serves as the mask. Four entries need 14 <= 16 and
  // get 8 slots; five need 17 and get 16. Some slots always stay free, which is what ends a probe.
  std::size_t n = 8;
  while (n * 2 < Count * 3 + 2) n *= 2;
  return n;
}

bool IsHexDigit(char C) { return (C >= '0' && C <= '9') || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

}  // namespace

TMemIniFile::TMemIniFile(const std::string& FileName, TTextEncoding Encoding) : FFileName(FileName), FEncoding(Encoding) {
  // A missing file leaves the slot tables empty; the lookups test for that, and the first
  // AddSection or AddLine builds them.
  if (!FileSystem::FileExists(FileName)) return;
  std::string text;
  {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!FileSystem::ReadWholeFile(FileName, bytes, error, MaxFileSize)) throw EIniFileException(error);
    // FEncoding goes in by reference: a byte-order mark in the file replaces the encoding the
    // caller asked for.
    text = DecodeText(bytes, FEncoding);
  }  // the bytes go before the indexes are built
  Parse(std::move(text));
}

std::string TMemIniFile::DecodeText(const std::vector<std::uint8_t>& Bytes, TTextEncoding& Encoding) {
  const std::uint8_t* p = Bytes.data();
  const std::size_t n = Bytes.size();
  const auto Tail = [&](std::size_t From) {
    return std::string_view(reinterpret_cast<const char*>(p) + From, n - From);
  };
  // Each test checks the length first, so an empty or very short file is not read past its end.
  // The mark itself is left out of the text, otherwise it would become part of the first line.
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

// File name and encoding survive. All records must go along with the buffers, since their spans
// would point at text that no longer exists.
void TMemIniFile::Clear() {
  FText.clear();
  FText.shrink_to_fit();
  FAdded.clear();
  FSections.clear();
  FLines.clear();
  FSectionSlots.clear();
  FKeySlots.clear();
  FKeyCount = 0;
}

// An element that contains a line break is read as several lines. The sections count as loaded,
// not as written, because Parse starts with fresh records.
void TMemIniFile::SetStrings(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\n";
  Parse(std::move(text));
}

void TMemIniFile::Parse(std::string Content) {
  Clear();
  // The top bit of an offset tells FText from FAdded, so the text has to stay below 2 GB. The old
  // content is already cleared at this point, so a refused text leaves the object empty.
  if (Content.size() >= AddedBit) throw EIniFileException("INI text of " + std::to_string(Content.size()) + " bytes");
  FText = std::move(Content);
  const std::string_view text(FText);
  // "[]" is a section with an empty name. "[a] x" does not end in a bracket and is therefore an
  // ordinary line.
  const auto isHeader = [](std::string_view S) { return S.size() >= 2 && S.front() == '[' && S.back() == ']'; };
  // Counted first, so that every table is allocated once at its final size.
  std::size_t sections = 0, lines = 0, keys = 0;
  bool inSection = false;
  ForEachLine(text, [&](std::size_t Off, std::size_t Len) {
    const std::string_view s = text.substr(Off, Len);
    if (s.empty() || s[0] == ';') return;
    if (isHeader(s)) {
      ++sections;
      inSection = true;
    } else if (inSection) {
      ++lines;
      // Duplicates are counted as well, so the numbers are upper bounds and no table has to be
      // rebuilt during the second pass.
      keys += s.find('=') != std::string_view::npos;
    }
  });
  FSections.reserve(sections);
  FLines.reserve(lines);
  FSectionSlots.assign(SlotCount(sections), None);
  FKeySlots.assign(SlotCount(keys), None);

  // Trims again, because ForEachLine only trimmed the outer ends: "a = b" gives the name "a" and
  // the value "b", and "[ x ]" the section "x".
  const auto span = [&](std::size_t Off, std::size_t Len) {
    while (Len > 0 && static_cast<unsigned char>(text[Off]) <= ' ') ++Off, --Len;
    while (Len > 0 && static_cast<unsigned char>(text[Off + Len - 1]) <= ' ') --Len;
    return TSpan{static_cast<std::uint32_t>(Off), static_cast<std::uint32_t>(Len)};
  };
  std::uint32_t current = None;
  ForEachLine(text, [&](std::size_t Off, std::size_t Len) {
    const std::string_view s = text.substr(Off, Len);
    // Must skip the same lines as the counting pass. Blank and comment lines get no record, so
    // they are absent when the file is written.
    if (s.empty() || s[0] == ';') return;
    if (isHeader(s)) {
      const TSpan name = span(Off + 1, Len - 2);
      // A section named again continues the first one, so none of its keys become unreachable.
      current = FindSection(Text(name));
      if (current == None) current = AddSection(name);
      return;
    }
    if (current == None) return;  // lines before the first section
    // Only the first '=' separates: "a=b=c" is the name "a" with the value "b=c". A line without
    // one is stored whole with Value.Off None; it is written back but no lookup finds it.
    const std::size_t eq = s.find('=');
    if (eq == std::string_view::npos)
      AddLine(current, {span(Off, Len), {None, 0}, current});
    else
      AddLine(current, {span(Off, eq), span(Off + eq + 1, Len - eq - 1), current});
  });
}

// The view is valid only until its buffer changes, for FAdded at the next Store. Section names
// must come through SectionName, because WrittenBit in their length would make the view run on to
// the end of the buffer.
std::string_view TMemIniFile::Text(TSpan S) const {
  if (S.Off & AddedBit) return std::string_view(FAdded).substr(S.Off & ~AddedBit, S.Len);
  return std::string_view(FText).substr(S.Off, S.Len);
}

TMemIniFile::TSpan TMemIniFile::Store(std::string_view S) {
  // Checked before anything is appended, so a failed Store leaves existing spans and text
  // untouched. Replaced values stay in FAdded until Clear, so repeated writes count towards the
  // limit.
  if (FAdded.size() + S.size() >= AddedBit) throw EIniFileException("INI values of more than 2 GB");
  const TSpan span{static_cast<std::uint32_t>(FAdded.size()) | AddedBit, static_cast<std::uint32_t>(S.size())};
  FAdded += S;
  return span;
}

// Must compute the same hash as FindSection and FindKeyIn, which start probing from it.
std::uint64_t TMemIniFile::HashOf(std::uint32_t Index, bool Keys) const {
  if (!Keys) return HashText(SectionName(FSections[Index]));
  return KeyHash(FLines[Index].Section, Text(FLines[Index].Name));
}

// Neither looks for duplicates nor checks for room: the caller makes sure the name is new and a
// slot is free, as the loop would not end in a full table.
void TMemIniFile::Insert(std::vector<std::uint32_t>& Slots, std::uint32_t Index, bool Keys) {
  const std::size_t mask = Slots.size() - 1;
  for (std::size_t i = HashOf(Index, Keys) & mask;; i = (i + 1) & mask)
    if (Slots[i] == None) {
      Slots[i] = Index;
      return;
    }
}

void TMemIniFile::Rehash(std::vector<std::uint32_t>& Slots, std::size_t Count, bool Keys) {
  // With Keys set, Slots has to be FKeySlots itself, since the duplicate test below searches that
  // table while it is being refilled. Going through the lines in index order lets the first of
  // equal names win again.
  Slots.assign(SlotCount(Count), None);
  if (!Keys) {
    for (std::uint32_t i = 0; i < FSections.size(); ++i) Insert(Slots, i, false);
    return;
  }
  // Only the first line of each name is indexed.
  for (std::uint32_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].Value.Off != None && FindKeyIn(FLines[i].Section, Text(FLines[i].Name)) == None)
      Insert(Slots, i, true);
}

std::uint32_t TMemIniFile::AddSection(TSpan Name) {
  // Indexes have to stay below None, which marks free slots and the ends of chains.
  if (FSections.size() >= None - 1) throw EIniFileException("too many INI sections");
  FSections.push_back({Name, None, None});
  const auto index = static_cast<std::uint32_t>(FSections.size() - 1);
  // The record is already in FSections, so Rehash indexes it too and Insert must not run as well.
  // With 8 slots the sixth section gives 18 > 16 and the table grows to 16.
  if (FSections.size() * 3 > FSectionSlots.size() * 2)
    Rehash(FSectionSlots, FSections.size(), false);
  else
    Insert(FSectionSlots, index, false);
  return index;
}

// The first line of a name counts; later duplicates are kept in the file but never read.
void TMemIniFile::AddLine(std::uint32_t Section, TIniLine Line) {
  if (FLines.size() >= None - 1) throw EIniFileException("too many INI lines");
  // Decided before the line enters the index, where it would find itself.
  const bool indexed = Line.Value.Off != None && FindKeyIn(Section, Text(Line.Name)) == None;
  FLines.push_back(Line);
  const auto index = static_cast<std::uint32_t>(FLines.size() - 1);
  TIniSection& sec = FSections[Section];
  if (sec.Last == None)
    sec.First = index;
  else
    FLines[sec.Last].Next = index;
  sec.Last = index;
  if (!indexed) return;
  ++FKeyCount;
  if (FKeyCount * 3 > FKeySlots.size() * 2)
    Rehash(FKeySlots, FKeyCount, true);
  else
    Insert(FKeySlots, index, true);
}

std::uint32_t TMemIniFile::FindSection(std::string_view Section) const {
  if (FSectionSlots.empty()) return None;
  const std::size_t mask = FSectionSlots.size() - 1;
  // A free slot proves the name absent, because entries are never removed one by one.
  for (std::size_t i = HashText(Section) & mask; FSectionSlots[i] != None; i = (i + 1) & mask)
    if (SameText(SectionName(FSections[FSectionSlots[i]]), Section)) return FSectionSlots[i];
  return None;
}

std::uint32_t TMemIniFile::FindKey(std::string_view Section, std::string_view Ident) const {
  const std::uint32_t sec = FindSection(Section);
  return sec == None ? None : FindKeyIn(sec, Ident);
}

std::uint32_t TMemIniFile::FindKeyIn(std::uint32_t sec, std::string_view Ident) const {
  if (FKeySlots.empty()) return None;
  const std::size_t mask = FKeySlots.size() - 1;
  for (std::size_t i = KeyHash(sec, Ident) & mask; FKeySlots[i] != None; i = (i + 1) & mask) {
    const TIniLine& line = FLines[FKeySlots[i]];
    // Different keys can share a probe run, so section and name are both compared.
    if (line.Section == sec && SameText(Text(line.Name), Ident)) return FKeySlots[i];
  }
  return None;
}

std::vector<std::string> TMemIniFile::GetStrings() const {
  std::vector<std::string> out;
  for (const TIniSection& sec : FSections) {
    out.push_back("[" + std::string(SectionName(sec)) + "]");
    for (std::uint32_t i = sec.First; i != None; i = FLines[i].Next) {
      const TIniLine& line = FLines[i];
      std::string text(Text(line.Name));
      // Keeps "a=" with its empty value apart from a bare line "a".
      if (line.Value.Off != None) (text += '=') += Text(line.Value);
      out.push_back(std::move(text));
    }
    out.emplace_back();
  }
  return out;
}

bool TMemIniFile::SectionExists(const std::string& Section) const { return FindSection(Section) != None; }

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  // A line without '=' does not count as a value, since it is never indexed.
  return FindKey(Section, Ident) != None;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                    const std::string& Default) const {
  const std::uint32_t line = FindKey(Section, Ident);
  // An entry that exists but is empty gives the empty string, not Default.
  return line == None ? Default : std::string(Text(FLines[line].Value));
}

bool TMemIniFile::TryStrToInt(const std::string& Text, std::int32_t& Value) {
  std::string s = Text;
  // Covers the unsigned "0x1F"; a signed "-0x1F" is recognised after its sign below.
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
  // Nothing is left after the sign or prefix: "", "-", "$" and "0x" are not numbers. Value is left
  // unchanged on every failure.
  if (i >= s.size()) return false;
  std::uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (hex) {
      if (!IsHexDigit(c)) return false;
      // c | 0x20 turns 'F' into 'f', which gives 15. The range is tested after each digit, so v
      // cannot overflow its 64 bits however long the text is.
      v = v * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      // Hexadecimal spans the full 32 bits: $FFFFFFFF is -1.
      if (v > 0xFFFFFFFFu) return false;
    } else {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
      // The negative side reaches one further, so that -2147483648 can be read.
      if (v > (negative ? 2147483648u : 2147483647u)) return false;
    }
  }
  // Negation wraps in unsigned arithmetic and the low 32 bits are kept: "-5" becomes 0xFFFFFFFB,
  // which is -5.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - v : v);
  Value = static_cast<std::int32_t>(bits);
  return true;
}

std::int32_t TMemIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                      std::int32_t Default) const {
  std::int32_t v;
  // A missing entry reads as "", which is no number, so it ends in Default just as malformed text
  // does.
  return TryStrToInt(ReadString(Section, Ident, ""), v) ? v : Default;
}

double TMemIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) const {
  const std::string s = ReadString(Section, Ident, "");
  const char* b = s.data();
  // from_chars accepts no leading '+', so it is skipped here; "+-1" is left alone and fails
  // instead of being read as -1.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') ++b;
  double v = 0;
  const auto r = std::from_chars(b, s.data() + s.size(), v);
  // The whole text must be used up, so "1.5x" gives Default, and so do "inf" and "nan", which
  // from_chars itself accepts.
  return (r.ec == std::errc() && r.ptr == s.data() + s.size() && b != r.ptr && std::isfinite(v)) ? v : Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  // A line break would be read back as lines of their own: keys nobody wrote.
  for (const std::string* s : {&Section, &Ident, &Value})
    if (s->find_first_of("\r\n") != std::string::npos)
      throw EIniFileException("a line break in the INI entry [" + Section + "] " + Ident);
  if (const std::uint32_t line = FindKey(Section, Ident); line != None) {
    FLines[line].Value = Store(Value);
    // Marks the whole section as written, which keeps all its lines in EncodedText, including
    // those that came from the file.
    FSections[FLines[line].Section].Name.Len |= WrittenBit;
    return;
  }
  std::uint32_t sec = FindSection(Section);
  if (sec == None) sec = AddSection(Store(Section));
  FSections[sec].Name.Len |= WrittenBit;
  const TSpan name = Store(Ident);
  AddLine(sec, {name, Store(Value), sec});
}

void TMemIniFile::WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TMemIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  char buf[64];
  // Without a format to_chars gives the shortest text that reads back as the same value,
  // independent of the locale. It adds no terminating zero, hence the end pointer.
  const auto r = std::to_chars(buf, buf + sizeof buf, Value);
  WriteString(Section, Ident, std::string(buf, r.ptr));
}

void TMemIniFile::AppendSection(std::string& Out, const TIniSection& Section, bool Crlf) const {
  const std::string_view eol = Crlf ? "\r\n" : "\n";
  ((Out += '[') += SectionName(Section)) += ']';
  Out += eol;
  for (std::uint32_t i = Section.First; i != None; i = FLines[i].Next) {
    const TIniLine& line = FLines[i];
    Out += Text(line.Name);
    if (line.Value.Off != None) (Out += '=') += Text(line.Value);
    Out += eol;
  }
  if (Crlf) Out += eol;
}

std::vector<std::uint8_t> TMemIniFile::Encode(const std::string& Text, bool Bom) const {
  std::vector<std::uint8_t> out;
  if (FEncoding == TTextEncoding::teUTF8) {
    const std::size_t head = Bom ? 3 : 0;
    out.resize(head + Text.size());
    std::copy_n("\xEF\xBB\xBF", head, out.begin());
    std::copy(Text.begin(), Text.end(), out.begin() + static_cast<std::ptrdiff_t>(head));
    return out;
  }
  const bool be = FEncoding == TTextEncoding::teUTF16BE;
  // Two bytes per UTF-8 byte are enough: ASCII doubles, and longer sequences grow less or not at
  // all.
  out.reserve(2 + Text.size() * 2);
  if (Bom) AppendUtf16(out, 0xFEFF, be);
  for (std::size_t i = 0; i < Text.size();) {
    // Advances i past the character, which is why the loop has no step of its own.
    const char32_t c = NextCodePoint(Text, i);
    if (c < 0x10000) {
      AppendUtf16(out, c, be);
    } else {
      // Characters above 0xFFFF take a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits
      // give 0xD83D and whose lower ten bits give 0xDE00.
      AppendUtf16(out, 0xD800 + ((c - 0x10000) >> 10), be);
      AppendUtf16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), be);
    }
  }
  return out;
}

std::vector<std::uint8_t> TMemIniFile::EncodedText(std::size_t Limit) const {
  // What is written must be read back: a file over the reading limit would be refused at
  // the next start, and every setting in it lost from then on.
  std::size_t fullSize = 0;
  for (const bool crlf : {true, false}) {
    std::string text;
    for (const TIniSection& sec : FSections) AppendSection(text, sec, crlf);
    std::vector<std::uint8_t> bytes = Encode(text, true);
    if (bytes.size() <= Limit) return bytes;
    // The size of the full CR LF form is remembered only for the log message.
    if (crlf) fullSize = bytes.size();
  }
  // Still too large: the sections written since loading (the program's own) are kept, the
  // others in their order while they fit.
  const std::size_t bom = Encode({}, true).size();
  std::vector<std::size_t> sizes(FSections.size());
  std::size_t reserved = bom;
  std::string text;
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    text.clear();
    AppendSection(text, FSections[i], false);
    // Measured without the mark, which is counted once in bom. Each section encodes independently
    // of the others, so the sizes simply add up.
    sizes[i] = Encode(text, false).size();
    if (FSections[i].Name.Len & WrittenBit) reserved += sizes[i];
  }
  // Fails rather than drop a section written since loading.
  if (reserved > Limit)
    throw EIniFileException(FFileName + ": the sections written would take " + std::to_string(reserved) +
                            " bytes, more than " + std::to_string(Limit));
  // Space for the written sections is set aside first, wherever they stand. With Limit 100, 43
  // reserved and others of 30, 50 and 20, the first makes 73, the second would make 123 and is
  // dropped, and the third still fits at 93.
  std::size_t used = reserved, dropped = 0;
  text.clear();
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    const bool written = FSections[i].Name.Len & WrittenBit;
    if (!written && used + sizes[i] > Limit) {
      ++dropped;
      continue;
    }
    if (!written) used += sizes[i];
    AppendSection(text, FSections[i], false);
  }
  LogError("%s would take %zu bytes, more than the %zu read back; %zu of its %zu sections are left out",
           FFileName.c_str(), fullSize, Limit, dropped, FSections.size());
  return Encode(text, true);
}

void TMemIniFile::UpdateFile() const {
  std::string error;
  // The bytes are complete before the write begins, so an exception from EncodedText leaves the
  // file untouched.
  if (!FileSystem::WriteFileAtomic(FFileName, EncodedText(), error)) throw EIniFileException(error);
}
