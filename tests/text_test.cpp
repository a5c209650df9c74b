// Compiled with GBK literals: "１０" below is the bytes A3B1 A3B0.
#include <gtest/gtest.h>

#include "text.h"

using namespace nickname;

namespace {

TEST(TextToInt, ReadsLikeTheCLibraryAfterFoldingFullWidthForms) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"  7", 7},
      {"\t\n\v\f\r 9", 9},
      {"+3", 3},
      {"-15", -15},
      {"--5", 0},
      {"+-5", 0},
      {"1 2", 1},
      {"１０", 10},
      {"－５", -5},
      {"＋８", 8},
      {"　８", 8},  // ideographic space
      {"１2３x", 123},
      {"中12", 0},  // a character that is not folded ends the number
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},  // wraps, no clamping
      {"4294967295", -1},
      {"4294967296", 0},
      {"-2147483648", INT32_MIN},
      {"99999999999", 1215752191},  // 99999999999 mod 2^32
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(FoldFullWidth, FoldsOnlyTheListedForms) {
  struct Case {
    std::string text, folded;
  };
  const Case cases[] = {
      {"ＡＢｚ！～", "ABz!~"},
      {"\xA1\xA1", " "},
      {"\xA1\xAB", "~"},
      {"\xA1\xEE\xA1\xEF", "**"},
      {"中文", "中文"},
      {"\xA3\xA0", "\xA3\xA0"},          // below the full-width range
      {"\xA3\xFF", "\xA3\xFF"},          // above it
      {"1\xA3", "1\xA3"},                // a lone lead byte at the end stays
      {"\x81\xA3\xB1", "\x81\xA3\xB1"},  // A3 here is a trail byte, B1 a lone byte
  };
  for (const Case& c : cases) EXPECT_EQ(FoldFullWidth(c.text), c.folded) << c.text;
}

TEST(SplitText, SplitsOnlyAtCharacterBoundaries) {
  using Pieces = std::vector<std::string>;
  struct Case {
    std::string text, separator;
    Pieces pieces;
  };
  const Case cases[] = {
      {"", " ", {}},
      {"A  B", " ", {"A", "", "B"}},
      {" A", " ", {"", "A"}},
      {"A ", " ", {"A"}},
      {"A B ", " ", {"A", "B"}},
      {" ", " ", {""}},
      {"欧阳 太史", " ", {"欧阳", "太史"}},
      {"a||b||", "||", {"a", "b"}},
      {"a|b", "||", {"a|b"}},
      {"x", "long separator", {"x"}},
      // 0x81 0x20 is one two-byte unit: the space inside it is not a separator.
      {"\x81 b c", " ", {"\x81 b", "c"}},
      {"a \x81", " ", {"a", "\x81"}},  // a lone lead byte at the end
  };
  for (const Case& c : cases) EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << '"' << c.text << '"';
}

TEST(ContainsAtCharacterBoundary, MatchesExactBytesOnlyWhereACharacterBegins) {
  struct Case {
    std::string text, part;
    bool found;
  };
  const Case cases[] = {
      {"C:\\x\\$Temp\\y", "$Temp\\", true},
      {"C:\\x\\$TEMP\\y", "$Temp\\", false},
      {"C:\\x\\$Temp", "$Temp\\", false},
      {"C:\\压缩\\$Temp\\", "$Temp\\", true},
      {"", "$Temp\\", false},
      {"abc", "", false},
      // 0x81 0x24 is one character: the "$" inside it does not begin a match.
      {"\x81$Temp\\", "$Temp\\", false},
      {"\x81\x81$Temp\\", "$Temp\\", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainsAtCharacterBoundary(c.text, c.part), c.found) << c.text;
}

}  // namespace
