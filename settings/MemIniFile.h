// An INI file held in memory: ordered sections of ordered name=value lines, looked up
// without regard to case, loaded from its file at creation and written by UpdateFile.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Classes.h"

// The text encodings the file may use; a byte-order mark announces the UTF-16 ones.
enum class TTextEncoding { teUTF8, teUTF16LE, teUTF16BE };

// Raised when the file exists but cannot be read, and when UpdateFile cannot write it.
class EIniFileException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TMemIniFile : public TObject {
public:
  // Loads FileName when it exists, else starts empty. A byte-order mark in the file selects
  // the decoding and becomes the encoding; without one the file is read in Encoding.
  // Raises EIniFileException when the file is not a regular file or is larger than MaxFileSize.
  TMemIniFile(const std::string& FileName, TTextEncoding Encoding = TTextEncoding::teUTF8);

  // A settings file is a few hundred bytes; this leaves room for any hand-made file while a
  // link to /dev/zero or a runaway file cannot exhaust memory. UpdateFile never writes more,
  // so a file written here is always read back.
  static constexpr std::size_t MaxFileSize = 16u << 20;

  const std::string& FileName() const { return FFileName; }
  // The encoding UpdateFile writes in (always with its byte-order mark).
  TTextEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TTextEncoding Value) { FEncoding = Value; }

  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;

  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
  // Decimal with optional sign, or hexadecimal after "$" or "0x"; anything else gives Default.
  std::int32_t ReadInteger(const std::string& Section, const std::string& Ident, std::int32_t Default) const;
  double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;

  // An existing line keeps its place and the spelling of its name; a new one is appended.
  // Raises EIniFileException for a line break in any of the three.
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);
  void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

  // Replaces the content by the given lines, read by the INI rules (comments dropped).
  void SetStrings(const std::vector<std::string>& Lines);
  // The content as the lines UpdateFile writes: each section, its lines, an empty line.
  std::vector<std::string> GetStrings() const;

  // The file's bytes in Encoding: byte-order mark, lines ended by CR LF. Should that pass
  // Limit, the lines end in LF alone without the empty line after each section; should that
  // still pass it, sections are left out (logged), never one written since loading.
  std::vector<std::uint8_t> EncodedText(std::size_t Limit = MaxFileSize) const;
  // Replaces the file by EncodedText(), atomically. Raises EIniFileException on failure.
  void UpdateFile() const;

  // Decodes file bytes; a byte-order mark overrides Encoding and is reported back through it.
  static std::string DecodeText(const std::vector<std::uint8_t>& Bytes, TTextEncoding& Encoding);
  // Parses an integer the way ReadInteger does; false when the text is not a number.
  static bool TryStrToInt(const std::string& Text, std::int32_t& Value);

private:
  // Names and values are spans of one text buffer (the file's own text, then what was
  // written), so that a file of many tiny sections costs a small multiple of its size.
  static constexpr std::uint32_t None = 0xFFFFFFFFu;
  // Spans with this bit in Off lie in FAdded (text written after loading), so that the
  // first write does not double the file's buffer.
  static constexpr std::uint32_t AddedBit = 0x80000000u;
  struct TSpan {
    std::uint32_t Off = 0, Len = 0;
  };
  struct TIniLine {
    TSpan Name;   // the whole line when Value.Off is None
    TSpan Value;
    std::uint32_t Section = 0;
    std::uint32_t Next = None;  // the section's next line
  };
  // Written since loading (always kept by EncodedText): the top bit of Name.Len.
  static constexpr std::uint32_t WrittenBit = 0x80000000u;
  struct TIniSection {
    TSpan Name;
    std::uint32_t First = None, Last = None;
  };

  std::string_view Text(TSpan S) const;
  std::string_view SectionName(const TIniSection& S) const { return Text({S.Name.Off, S.Name.Len & ~WrittenBit}); }
  TSpan Store(std::string_view S);
  void Parse(std::string Content);
  void Clear();
  std::uint32_t AddSection(TSpan Name);
  void AddLine(std::uint32_t Section, TIniLine Line);
  std::uint32_t FindSection(std::string_view Section) const;
  std::uint32_t FindKey(std::string_view Section, std::string_view Ident) const;
  std::uint32_t FindKeyIn(std::uint32_t Section, std::string_view Ident) const;
  void Rehash(std::vector<std::uint32_t>& Slots, std::size_t Count, bool Keys);
  void Insert(std::vector<std::uint32_t>& Slots, std::uint32_t Index, bool Keys);
  std::uint64_t HashOf(std::uint32_t Index, bool Keys) const;
  // The text of one section as written: its header, its lines, and with Crlf an empty line.
  void AppendSection(std::string& Out, const TIniSection& Section, bool Crlf) const;
  std::vector<std::uint8_t> Encode(const std::string& Text, bool Bom) const;

  std::string FFileName;
  TTextEncoding FEncoding;
  std::string FText;   // the file's text
  std::string FAdded;  // names and values written since
  std::vector<TIniSection> FSections;
  std::vector<TIniLine> FLines;
  // Open-addressed indexes by case-folded name: sections, and keys by (section, name)
  // (the first line of each name). Each slot holds an index or None.
  std::vector<std::uint32_t> FSectionSlots, FKeySlots;
  std::size_t FKeyCount = 0;
};
