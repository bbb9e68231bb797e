/*
 * Turns the bytes of theme files into UTF-8 text and cuts that text into lines and fields.
 * Decoding settles on one encoding for the whole input, so the splitting and replacing functions
 * can work on bytes: the characters they look for are ASCII and never occur inside a longer UTF-8
 * sequence.
 */
#include "themes/ThemeText.h"

#include <fstream>
#include <iterator>

#include "platform/TextEncoding.h"

namespace {

// Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
bool IsValidUtf8(std::string_view S) {
  for (std::size_t I = 0; I < S.size();) {
    const std::size_t At = I;
    // U+FFFD marks a decoding error, but it may also stand in the text itself; its own three bytes
    // tell the two apart.
    if (NextCodePoint(S, I) == 0xFFFD && S.substr(At, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

}  // namespace

std::string DecodeThemeText(std::string_view B) {
  if (B.starts_with("\xEF\xBB\xBF")) return std::string(B.substr(3));
  if (B.starts_with("\xFF\xFE")) return DecodeUtf16(B.substr(2), false);
  if (B.starts_with("\xFE\xFF")) return DecodeUtf16(B.substr(2), true);
  if (IsValidUtf8(B)) return std::string(B);
  std::string Out;
  // A Latin-1 byte equals its code point: 0xE9 becomes U+00E9, two bytes in UTF-8. The cast keeps
  // it from turning negative.
  for (char C : B) AppendUtf8(Out, std::uint8_t(C));
  return Out;
}

bool ReadThemeText(const std::string& FileName, std::string& Text) {
  std::ifstream F(FileName, std::ios::binary);
  if (!F) return false;
  std::string Bytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
  if (F.bad()) return false;
  Text = DecodeThemeText(Bytes);
  return true;
}

std::vector<std::string> SplitLines(const std::string& Text) {
  // CR LF, LF and a bare CR (old Mac editors) each end a line.
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  while (Start < Text.size()) {
    std::size_t End = Text.find_first_of("\r\n", Start);
    if (End == std::string::npos) End = Text.size();
    Lines.push_back(Text.substr(Start, End - Start));
    Start = End + 1;
    // Steps over the LF of a CR LF, which would otherwise add an empty line. An ending at the very
    // end adds none: "a\n" is one line.
    if (End + 1 < Text.size() && Text[End] == '\r' && Text[End + 1] == '\n') ++Start;
  }
  return Lines;
}

void ReplaceAll(std::string& Text, std::string_view From, std::string_view To) {
  if (From.empty()) return;
  std::size_t Pos = 0;
  while ((Pos = Text.find(From, Pos)) != std::string::npos) {
    Text.replace(Pos, From.size(), To);
    // Continues after the inserted text, so replacing "a" by "aa" ends.
    Pos += To.size();
  }
}

std::vector<std::string> SplitPairLine(const std::string& Line) {
  std::vector<std::string> Fields;
  if (Line.empty()) return Fields;
  std::size_t I = 0;
  for (;;) {
    std::string Field;
    // A quote counts only as the first character of a field. An unclosed one takes the rest of the
    // line, "=" included.
    if (I < Line.size() && Line[I] == '"') {
      ++I;
      while (I < Line.size()) {
        if (Line[I] == '"') {
          if (I + 1 < Line.size() && Line[I + 1] == '"') {
            Field += '"';
            I += 2;
            continue;
          }
          // After the closing quote, anything before the next "=" is dropped.
          ++I;
          break;
        }
        Field += Line[I++];
      }
      while (I < Line.size() && Line[I] != '=') ++I;
    } else {
      while (I < Line.size() && Line[I] != '=') Field += Line[I++];
    }
    Fields.push_back(std::move(Field));
    if (I >= Line.size()) break;
    ++I;  // the "="
  }
  return Fields;
}
