/*
 * Converts between code points, UTF-8 and UTF-16, with AppendUtf8 as the one place where UTF-8
 * bytes are produced. Decoding does not fail: malformed input becomes U+FFFD and reading goes on.
 */
#include "platform/TextEncoding.h"

#include <cstdint>

void AppendUtf8(std::string& Out, char32_t C) {
  if (C < 0x80) {
    Out += char(C);
  } else if (C < 0x800) {
    Out += char(0xC0 | (C >> 6));
    Out += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC: the top 4 bits go into the lead byte, then 6 bits
    // into each of the two that follow.
    Out += char(0xE0 | (C >> 12));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  } else {
    Out += char(0xF0 | (C >> 18));
    Out += char(0x80 | ((C >> 12) & 0x3F));
    Out += char(0x80 | ((C >> 6) & 0x3F));
    Out += char(0x80 | (C & 0x3F));
  }
}

std::string Utf8(char32_t C) {
  std::string S;
  AppendUtf8(S, C);
  return S;
}

char32_t NextCodePoint(std::string_view S, std::size_t& I) {
  constexpr char32_t Replacement = 0xFFFD;
  const auto Byte = [&](std::size_t K) { return static_cast<unsigned char>(S[K]); };
  const unsigned char B0 = Byte(I);
  // The lead byte alone gives the length; 0 marks a stray continuation byte or an invalid lead.
  const int Len = B0 < 0x80 ? 1 : (B0 >> 5) == 0x6 ? 2 : (B0 >> 4) == 0xE ? 3 : (B0 >> 3) == 0x1E ? 4 : 0;
  if (Len == 0 || I + Len > S.size()) {
    ++I;
    return Replacement;
  }
  char32_t C = Len == 1 ? B0 : B0 & (0x7F >> Len);
  for (int K = 1; K < Len; ++K) {
    if ((Byte(I + K) & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so a valid character right after a broken sequence is still
      // read.
      ++I;
      return Replacement;
    }
    C = (C << 6) | (Byte(I + K) & 0x3F);
  }
  // The smallest code point that needs each length, indexed by Len. C0 80 decodes to 0, below
  // 0x80, and is refused as overlong.
  static constexpr char32_t Min[] = {0, 0, 0x80, 0x800, 0x10000};
  if (C < Min[Len] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) {
    ++I;
    return Replacement;
  }
  I += static_cast<std::size_t>(Len);
  return C;
}

std::string DecodeUtf16(std::string_view B, bool BigEndian) {
  constexpr char32_t Replacement = 0xFFFD;
  std::string Out;
  Out.reserve(B.size() / 2);
  auto Unit = [&](std::size_t I) -> char32_t {
    auto Hi = std::uint8_t(B[I + (BigEndian ? 0 : 1)]), Lo = std::uint8_t(B[I + (BigEndian ? 1 : 0)]);
    return char32_t((Hi << 8) | Lo);
  };
  const std::size_t N = B.size() & ~std::size_t(1);
  for (std::size_t I = 0; I < N; I += 2) {
    char32_t C = Unit(I);
    if (C >= 0xD800 && C < 0xDC00 && I + 2 < N) {
      const char32_t Low = Unit(I + 2);
      if (Low >= 0xDC00 && Low < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        C = 0x10000 + ((C - 0xD800) << 10) + (Low - 0xDC00);
        I += 2;
      } else {
        // Only the high surrogate is replaced; the unit after it is read by itself in the next
        // round.
        C = Replacement;
      }
    } else if (C >= 0xD800 && C < 0xE000) {
      C = Replacement;
    }
    AppendUtf8(Out, C);
  }
  return Out;
}
