// Which characters a nickname may hold: the pool its body draws from (the window's 1,849 codes,
// the 3,500 common characters of the 通用规范汉字表, or all 6,763 of GB2312) less any characters
// the user excludes, and which table surnames are left once those are excluded. All texts GBK.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generation.h"

namespace nickgen {

enum class CharPool { Default, Common, Gb2312 };

// The two-byte code that starts at byte i of a GBK text: lead << 8 | trail.
inline std::uint16_t CodeAt(std::string_view gbk, std::size_t i) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[i]) << 8 |
                                    static_cast<unsigned char>(gbk[i + 1]));
}

// The two-byte codes of a GBK text, in order; its single bytes left out.
std::vector<std::uint16_t> CodesOf(std::string_view gbk);

// The pool's GBK codes (lead << 8 | trail), ascending.
std::vector<std::uint16_t> PoolCodes(CharPool pool);

// The Han characters of a UTF-8 text (CJK unified ideographs and their extensions and
// compatibility forms), in order; nullopt when the text is not UTF-8.
std::optional<std::vector<char32_t>> HanCharacters(std::string_view utf8);

// One character in UTF-8.
std::string Utf8Of(char32_t c);

// The characters of an exclusion file: UTF-8, every Han character counts; a line that starts
// with '#' is a comment. nullopt when it is not UTF-8.
std::optional<std::vector<char32_t>> ExcludedInFile(std::string_view contents);

struct Characters {
  std::vector<std::uint16_t> body;   // the pool less the excluded codes, ascending
  bool windowBlock = false;          // body is the window's whole 43 x 43 block
  std::set<std::uint16_t> excluded;  // GBK codes
  // Whether a GBK text holds an excluded character; the first such character when it does.
  std::optional<std::uint16_t> FirstExcluded(std::string_view gbk) const;
};

// The pool less the excluded characters (GBK codes; characters GBK cannot hold are left out,
// as no nickname can hold them either).
Characters ChooseCharacters(CharPool pool, const std::set<std::uint16_t>& excluded);

// The table entries of a head kind that hold no excluded character, each once, in table order.
// For the None and Prefix heads, none.
std::vector<std::string> SurnamesLeft(nickname::HeadKind head, const Characters& characters);

}  // namespace nickgen
