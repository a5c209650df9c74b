/*
 * Turns a choice of character pool and a set of exclusions into the codes a nickname body may use,
 * then filters the surname tables by the same exclusions. PoolCodes lists a pool, ChooseCharacters
 * subtracts the excluded codes, and SurnamesLeft tests table entries against the Characters it
 * gets. Exclusion text takes a separate path: ExcludedInFile hands each line to HanCharacters,
 * which decodes strictly and keeps the Han code points. That path yields Unicode while Characters
 * holds GBK codes, so a caller has to convert in between.
 */
#include "characters.h"

#include <algorithm>

#include "codec.h"
#include "surname_tables.h"
#include "text.h"
#include "unihan_tables.h"

namespace nickgen {

namespace {

// U+3007, the ideographic zero, lies outside the ideograph blocks and so needs its own test.
bool IsHan(char32_t c) {
  return c == 0x3007 || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
}

// The code points of a UTF-8 text; nullopt when it is not UTF-8.
std::optional<std::vector<char32_t>> Decode(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // Counts the continuation bytes the lead byte promises; -1 marks a stray continuation byte or
    // a lead of 0xF8 and up.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
    // The mask narrows with the length: 0x1F, 0x0F, 0x07. For E4 B8 AD the lead leaves 4, then
    // 0x138, then 0x4E2D.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto t = static_cast<unsigned char>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (t & 0x3F);
    }
    // The least value each length may encode, which rejects overlong forms: C0 80 decodes to 0,
    // below 0x80.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

std::string Utf8Of(char32_t c) {
  std::string utf8;
  if (c < 0x80) {
    utf8.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    utf8 += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
  } else if (c < 0x10000) {
    utf8 += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
             static_cast<char>(0x80 | (c & 0x3F))};
  } else {
    utf8 += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
             static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return utf8;
}

std::vector<std::uint16_t> CodesOf(std::string_view gbk) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i < gbk.size();) {
    // A lone last byte is skipped like ASCII, since CodeAt would read one byte past it.
    if (static_cast<unsigned char>(gbk[i]) < 0x80 || i + 1 == gbk.size()) {
      ++i;
      continue;
    }
    codes.push_back(CodeAt(gbk, i));
    i += 2;
  }
  return codes;
}

std::vector<std::uint16_t> PoolCodes(CharPool pool) {
  switch (pool) {
    case CharPool::Default: {
      std::vector<std::uint16_t> codes;
      // 0xB0 to 0xDA is 43 values, so the two loops give 43 * 43 = 1,849 codes.
      for (unsigned lead = 0xB0; lead <= 0xDA; ++lead) {
        for (unsigned trail = 0xB0; trail <= 0xDA; ++trail)
          codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
      }
      return codes;
    }
    case CharPool::Common:
      return {std::begin(nickname::CommonHanzi), std::end(nickname::CommonHanzi)};
    case CharPool::Gb2312:
      return {std::begin(nickname::Gb2312Hanzi), std::end(nickname::Gb2312Hanzi)};
  }
  return {};
}

std::optional<std::vector<char32_t>> HanCharacters(std::string_view utf8) {
  auto all = Decode(utf8);
  if (!all) return std::nullopt;
  std::vector<char32_t> han;
  std::copy_if(all->begin(), all->end(), std::back_inserter(han), IsHan);
  return han;
}

std::optional<std::vector<char32_t>> ExcludedInFile(std::string_view contents) {
  std::vector<char32_t> han;
  // With <=, an empty text still passes once as one empty line and gives an empty list, not
  // nullopt. Comment lines are never decoded, so their bytes need not be UTF-8.
  for (std::size_t start = 0; start <= contents.size();) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    if (line.empty() || line[0] != '#') {
      auto found = HanCharacters(line);
      if (!found) return std::nullopt;
      han.insert(han.end(), found->begin(), found->end());
    }
    start = end + 1;
  }
  return han;
}

std::optional<std::uint16_t> Characters::FirstExcluded(std::string_view gbk) const {
  for (std::uint16_t code : CodesOf(gbk)) {
    if (excluded.count(code)) return code;
  }
  return std::nullopt;
}

Characters ChooseCharacters(CharPool pool, const std::set<std::uint16_t>& excluded) {
  Characters characters;
  characters.excluded = excluded;
  for (std::uint16_t code : PoolCodes(pool)) {
    if (!excluded.count(code)) characters.body.push_back(code);
  }
  // The size alone proves the block whole: one excluded pool code leaves 1,848, while excluding a
  // code outside the pool changes nothing.
  characters.windowBlock = pool == CharPool::Default && characters.body.size() == 43 * 43;
  return characters;
}

std::vector<std::string> SurnamesLeft(nickname::HeadKind head, const Characters& characters) {
  std::vector<std::string> left;
  // One excluded character drops the whole entry; of repeated entries the first keeps its place.
  auto keep = [&](std::string entry) {
    if (!characters.FirstExcluded(entry) && std::find(left.begin(), left.end(), entry) == left.end()) {
      left.push_back(std::move(entry));
    }
  };
  switch (head) {
    case nickname::HeadKind::SingleSurname:
      // Single surnames are packed without separators, two bytes each.
      for (std::size_t i = 0; i + 1 < nickname::SingleSurnameText.size(); i += 2)
        keep(std::string(nickname::SingleSurnameText.substr(i, 2)));
      break;
    case nickname::HeadKind::CompoundSurname:
      for (auto& entry : nickname::SplitText(nickname::CompoundSurnameText, " ")) keep(entry);
      break;
    case nickname::HeadKind::CommonCompoundSurname:
      for (auto& entry : nickname::SplitText(nickname::CommonCompoundSurnameText, " ")) keep(entry);
      break;
    default:
      break;
  }
  return left;
}

}  // namespace nickgen
