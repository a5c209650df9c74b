/*
 * Spells each code point as UTF-8, has the codec turn it into GBK and keeps the two-byte results,
 * sorted and distinct; characters that fail to convert or take another length drop out.
 */
#include <algorithm>

#include "characters.h"
#include "codec.h"

namespace results {
namespace {

// A code point as UTF-8.
std::string Utf8Of(char32_t c) {
  char bytes[4];
  int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
  // The lead byte takes the bits above the continuation bytes' six each: U+4E2D has extra 2 and
  // becomes E4 B8 AD.
  bytes[0] = static_cast<char>(kLead[extra] | c >> (6 * extra));
  for (int k = 1; k <= extra; ++k) bytes[k] = static_cast<char>(0x80 | (c >> (6 * (extra - k)) & 0x3F));
  return std::string(bytes, static_cast<std::size_t>(extra) + 1);
}

}  // namespace

std::vector<std::uint16_t> GbkCodesOf(const std::vector<char32_t>& characters) {
  std::vector<std::uint16_t> codes;
  for (char32_t character : characters) {
    auto gbk = Utf8ToGbk(Utf8Of(character));
    if (gbk && gbk->size() == 2) codes.push_back(nickname::CodeAt(*gbk, 0));
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

}  // namespace results
