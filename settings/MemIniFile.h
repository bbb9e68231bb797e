// An INI file held in memory: ordered sections of ordered name=value lines, looked up
// without regard to case, loaded from its file at creation and written by UpdateFile.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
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
  // link to /dev/zero or a runaway file cannot exhaust memory.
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
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);
  void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

  // Replaces the content by the given lines, read by the INI rules (comments dropped).
  void SetStrings(const std::vector<std::string>& Lines);
  // The content as the lines UpdateFile writes: each section, its lines, an empty line.
  std::vector<std::string> GetStrings() const;

  // The file's bytes in Encoding: byte-order mark, lines ended by CR LF.
  std::vector<std::uint8_t> EncodedText() const;
  // Replaces the file by the content, atomically. Raises EIniFileException on failure.
  void UpdateFile() const;

  // Decodes file bytes; a byte-order mark overrides Encoding and is reported back through it.
  static std::string DecodeText(const std::vector<std::uint8_t>& Bytes, TTextEncoding& Encoding);
  // Parses an integer the way ReadInteger does; false when the text is not a number.
  static bool TryStrToInt(const std::string& Text, std::int32_t& Value);

private:
  struct TIniLine {
    std::string Name;  // the whole line when IsKey is false
    std::string Value;
    bool IsKey = false;
  };
  // Lookups go through indexes keyed by the case-folded name, so that loading and
  // reading stay linear in the file's size; the vectors keep the file's order.
  struct TIniSection {
    std::string Name;
    std::vector<TIniLine> Lines;
    std::unordered_map<std::string, std::size_t> KeyIndex;  // first line of each name
  };

  TIniSection& AddSection(const std::string& Name);
  static void AddLine(TIniSection& Section, TIniLine Line);

  TIniSection* FindSection(const std::string& Section);
  TIniLine* FindKey(const std::string& Section, const std::string& Ident);
  const TIniSection* FindSection(const std::string& Section) const {
    return const_cast<TMemIniFile*>(this)->FindSection(Section);
  }
  const TIniLine* FindKey(const std::string& Section, const std::string& Ident) const {
    return const_cast<TMemIniFile*>(this)->FindKey(Section, Ident);
  }

  std::string FFileName;
  TTextEncoding FEncoding;
  std::vector<TIniSection> FSections;
  std::unordered_map<std::string, std::size_t> FSectionIndex;
};
