// GBK text helpers. A text is a std::string of GBK bytes; the empty string is the absent text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nickname {

// The one rule for stepping over a GBK character: a byte of 0x80 or above begins a two-byte
// character. The two helpers differ only on a lead byte that ends the text.
// Bytes taken by the character that starts at byte b: two for any lead byte (the caller checks
// the text's end).
inline std::size_t GbkCharLength(unsigned char b) { return b >= 0x80 ? 2 : 1; }
// Bytes taken by the character that starts text at pos: a lead byte that ends the text is a
// character of one byte.
inline std::size_t GbkStep(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() ? GbkCharLength(static_cast<unsigned char>(text[pos])) : 1;
}

// A two-byte character as a code, lead << 8 | trail, and back: the one way between the two.
// The two-byte code that starts at byte i of a GBK text.
inline std::uint16_t CodeAt(std::string_view gbk, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[i]) << 8 |
                                    static_cast<unsigned char>(gbk[i + 1]));
}
// The code of the character of `length` bytes (as GbkStep gives it) at byte i: a single byte is
// its own code.
inline std::uint16_t CharacterCodeAt(std::string_view gbk, std::size_t i, std::size_t length) {
  return length == 2 ? CodeAt(gbk, i) : static_cast<unsigned char>(gbk[i]);
}
// Writes the code's two bytes at out; returns the end of what it wrote.
inline char* PutCode(char* out, std::uint16_t code) {
  out[0] = static_cast<char>(code >> 8);
  out[1] = static_cast<char>(code & 0xFF);
  return out + 2;
}
// The code's two bytes as a text.
inline std::string CodeText(std::uint16_t code) {
  std::string text(2, '\0');
  PutCode(text.data(), code);
  return text;
}

// What stands between two nicknames in every text that lists them (the export, the copy, a
// CSV file's rows).
inline constexpr std::string_view kNicknameBreak = "\r\n";

// Splits text at every separator that starts on a character boundary. A leading separator
// gives an empty first piece, two together an empty piece between them, a trailing one no
// piece. An empty separator is treated as matching nowhere.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);

// Whether part occurs in text starting at a character boundary (two-byte characters are
// stepped over whole); bytes compare exactly. An empty part never occurs.
bool ContainsAtCharacterBoundary(std::string_view text, std::string_view part);

// Full-width forms A3A1..A3FE become their ASCII twins, A1A1 a space, A1AB "~",
// A1EE and A1EF "*"; every other byte stays.
std::string FoldFullWidth(std::string_view text);

// Folds full-width forms, then reads a decimal integer like the C library does: leading
// white space, one optional sign, digits up to the first non-digit. No digits give 0; the
// value wraps modulo 2^32 and a minus sign negates it at the end.
std::int32_t TextToInt(std::string_view text);

}  // namespace nickname
