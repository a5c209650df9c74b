/*
 * Walks GBK text a whole character at a time, so that a trail byte is not taken for the start of a
 * match or for an ASCII character. The two searches step by GbkCharLength and must test for having
 * passed the end; FoldFullWidth steps by GbkStep and needs no such test. TextToInt folds first and
 * then reads plain ASCII.
 */
#include "text.h"

namespace nickname {

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) {
    pieces.emplace_back(text);
    return pieces;
  }
  std::size_t pieceStart = 0;
  std::size_t pos = 0;
  // pos may pass the end when the text ends in a lone lead byte.
  while (pos < text.size() && text.size() - pos >= separator.size()) {
    if (text.compare(pos, separator.size(), separator) == 0) {
      pieces.emplace_back(text.substr(pieceStart, pos - pieceStart));
      pos += separator.size();
      pieceStart = pos;
    } else {
      pos += GbkCharLength(static_cast<unsigned char>(text[pos]));
    }
  }
  if (pieceStart < text.size()) pieces.emplace_back(text.substr(pieceStart));
  return pieces;
}

bool ContainsAtCharacterBoundary(std::string_view text, std::string_view part) {
  if (part.empty()) return false;
  for (std::size_t pos = 0; text.size() - pos >= part.size();) {
    if (text.compare(pos, part.size(), part) == 0) return true;
    pos += GbkCharLength(static_cast<unsigned char>(text[pos]));
    // The subtraction in the loop's test is unsigned: with pos one past the end it would wrap to a
    // huge value, and compare would throw.
    if (pos > text.size()) break;
  }
  return false;
}

std::string FoldFullWidth(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // A lead byte that ends the text counts as one byte here, so text[i + 1] below exists.
    if (GbkStep(text, i) == 1) {
      folded.push_back(text[i]);
      ++i;
      continue;
    }
    unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      // The trail byte without its top bit is the ASCII code: A3B5 gives 0x35, the digit 5.
      folded.push_back(static_cast<char>(trail & 0x7F));
    } else if (lead == 0xA1 && trail == 0xA1) {
      folded.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      folded.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      folded.push_back('*');
    } else {
      folded.append(text.substr(i, 2));
    }
    i += 2;
  }
  return folded;
}

std::int32_t TextToInt(std::string_view text) {
  std::string folded = FoldFullWidth(text);
  std::size_t i = 0;
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < folded.size() && isSpace(folded[i])) ++i;
  bool negative = false;
  if (i < folded.size() && (folded[i] == '+' || folded[i] == '-')) negative = folded[i++] == '-';
  // Unsigned, because signed overflow is undefined while this wraps: "4294967297" gives 1.
  std::uint32_t value = 0;
  for (; i < folded.size() && folded[i] >= '0' && folded[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(folded[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace nickname
