// Compiled with GBK literals: blocked codes and words are GBK; the lists come as UTF-8 (u8"").
// The one reader of blocklists that nickgen's options and files and the window's 屏蔽字 dialog go
// through: the same text gives the same blocklist however it comes, in whole or in pieces, with
// counts as the dialog shows them, and a list that cannot be read is refused at its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codec.h"
#include "lists.h"
#include "text.h"
#include "utf8.h"

namespace {

using results::Blocklist;
using results::BlocklistReader;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The codes of GBK characters, ascending.
std::vector<std::uint16_t> Codes(std::initializer_list<const char*> gbk) {
  std::vector<std::uint16_t> codes;
  for (const char* text : gbk) codes.push_back(nickname::CodeAt(text, 0));
  std::sort(codes.begin(), codes.end());
  return codes;
}

// A text of characters (a file's: with comments) and a list of words, each given in pieces of
// `step` bytes; the refusal's problem in *problem.
Blocklist Read(const std::string& characters, const std::string& words, std::size_t step,
               BlocklistReader::Purpose purpose, std::string* problem = nullptr) {
  BlocklistReader reader(purpose);
  bool read = true;
  auto feed = [&](const std::string& text) {
    for (std::size_t at = 0; read && at < text.size(); at += step)
      read = reader.Feed(std::string_view(text).substr(at, step));
    read = read && reader.End();
  };
  reader.StartCharacters(true);
  feed(characters);
  if (read) {
    reader.StartWords();
    feed(words);
  }
  if (problem) *problem = read ? "" : reader.problem();
  return reader.Finish();
}

TEST(BlocklistReader, GivesTheSameBlocklistInPiecesOfAnySizeAndCountsAsItBlocks) {
  const std::string characters = U8(u8"的一\r\n# 是了\n我#人\n\n#\n在x𠀀的");
  const std::string words =
      "\xEF\xBB\xBF" + U8(u8"王小\r\n# 李明 is a comment\n\n  李明 \t\r\n是\nab\n王\U00020000\nZ");
  for (std::size_t step : {1, 2, 3, 5, 7, 1000}) {
    std::string problem;
    Blocklist blocked = Read(characters, words, step, BlocklistReader::Purpose::Block, &problem);
    ASSERT_EQ(problem, "") << step;
    // 的 一 我 人 在 and 𠀀 (which GBK cannot hold), 是 from a word of one character; not 了 (a
    // comment's), not Z (no Han character).
    EXPECT_EQ(blocked.characters, 7u) << step;
    EXPECT_EQ(blocked.codes, Codes({"一", "人", "在", "我", "是", "的"})) << step;
    // 王小, 李明, ab and 王𠀀, which blocks nothing: GBK cannot hold it.
    EXPECT_EQ(blocked.wordCount, 4u) << step;
    ASSERT_NE(blocked.words, nullptr);
    for (const char* held : {"x王小", "李明", "ab"}) EXPECT_TRUE(blocked.words->Holds(held)) << held;
    for (const char* free : {"王", "李 明", "a"}) EXPECT_FALSE(blocked.words->Holds(free)) << free;

    Blocklist counted = Read(characters, words, step, BlocklistReader::Purpose::Count);
    EXPECT_EQ(counted.characters, blocked.characters);
    EXPECT_EQ(counted.wordCount, blocked.wordCount);
    EXPECT_TRUE(counted.codes.empty() && !counted.words);
  }
}

TEST(BlocklistReader, RefusesWhatCannotBeReadAtItsLine) {
  struct Case {
    std::string characters, words, problem;
    std::uint64_t line;  // of the words, 0 when the characters are refused
  };
  const std::string longest(BlocklistReader::kLongestWord, 'a');
  const Case cases[] = {
      {"\xE7\x9A", "", "is not UTF-8", 0},  // a character cut off at the end
      {U8(u8"的\n\xE7\n一"), "", "is not UTF-8", 0},
      {"\xC0\x80", "", "is not UTF-8", 0},      // an overlong NUL
      {"\xED\xA0\x80", "", "is not UTF-8", 0},  // a surrogate
      {"", U8(u8"王小\n李明\n\xE7\x8E\n"), "line 3 is not UTF-8", 3},
      {"", U8(u8"王小\n") + longest + "a\n", "line 2 holds more than 64 characters", 2},
      // A comment's bytes are not read; spaces and tabs around a word count.
      {"", longest + "\n# " + longest + longest + "\n" + U8(u8"  王\t") + longest,
       "line 3 holds more than 64 characters", 3},
      {"", longest + "\n" + U8(u8"王") + "\xE7", "line 2 is not UTF-8", 2},
  };
  for (const Case& c : cases) {
    for (std::size_t step : {1, 4, 1000}) {
      BlocklistReader reader;
      bool read = true;
      for (const auto& [text, words] : {std::pair{c.characters, false}, std::pair{c.words, true}}) {
        if (!read) break;
        words ? reader.StartWords() : reader.StartCharacters(false);
        for (std::size_t at = 0; read && at < text.size(); at += step)
          read = reader.Feed(std::string_view(text).substr(at, step));
        read = read && reader.End();
      }
      EXPECT_FALSE(read) << c.characters << c.words;
      EXPECT_EQ(reader.problem(), c.problem) << c.characters << c.words << " in pieces of " << step;
      if (c.line) {
        EXPECT_EQ(reader.problemLine(), c.line);
      }
    }
  }

  BlocklistReader reader;
  EXPECT_TRUE(reader.AddWord(U8(u8"王") + std::string(BlocklistReader::kLongestWord - 1, 'a')));
  EXPECT_FALSE(reader.AddWord(std::string(BlocklistReader::kLongestWord + 1, 'a')));
  EXPECT_EQ(reader.problem(), "holds more than 64 characters");
  for (const std::string& word : {std::string(), std::string("\xFF")}) {
    BlocklistReader another;
    EXPECT_FALSE(another.AddWord(word));
    EXPECT_EQ(another.problem(), word.empty() ? "is empty" : "is not UTF-8");
  }
}

// The table that turns a list's characters into GBK says what the system's codec says, for every
// character of the Basic Multilingual Plane and a few beyond it.
// The built-in list blocks its characters and words beside the user's, and is not counted among
// them: the dialog's count line is the user's.
TEST(BlocklistReader, AddsTheBuiltInListUncounted) {
  BlocklistReader reader;
  reader.StartCharacters(false);
  ASSERT_TRUE(reader.Feed(U8(u8"美死")) && reader.End());
  reader.AddCleanList();
  Blocklist both = reader.Finish();
  EXPECT_EQ(both.characters, 2u);
  EXPECT_EQ(both.wordCount, 0u);
  EXPECT_TRUE(std::binary_search(both.codes.begin(), both.codes.end(), nickname::CodeAt("美", 0)));
  EXPECT_TRUE(std::binary_search(both.codes.begin(), both.codes.end(), nickname::CodeAt("屎", 0)));
  EXPECT_EQ(std::count(both.codes.begin(), both.codes.end(), nickname::CodeAt("死", 0)), 1) << "once";
  ASSERT_TRUE(both.words);
  EXPECT_TRUE(both.words->Holds("小白痴"));
  EXPECT_FALSE(both.words->Holds("小白"));

  BlocklistReader counting(BlocklistReader::Purpose::Count);
  counting.AddCleanList();
  Blocklist counted = counting.Finish();
  EXPECT_TRUE(counted.codes.empty());
  EXPECT_FALSE(counted.words);
}

TEST(GbkTable, ConvertsAsTheCodecDoes) {
  results::GbkTable table;
  std::vector<char32_t> characters;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c < 0xD800 || c > 0xDFFF) characters.push_back(c);
  }
  for (char32_t c : {0x10000, 0x20000, 0x2A6D6, 0x10FFFF}) characters.push_back(c);
  for (char32_t c : characters) {
    std::string utf8, gbk;
    results::AppendUtf8(utf8, c);
    const auto expected = platform::Utf8ToGbk(utf8);
    ASSERT_EQ(table.Append(c, gbk), expected.has_value()) << std::hex << static_cast<unsigned>(c);
    if (expected) {
      ASSERT_EQ(gbk, *expected) << std::hex << static_cast<unsigned>(c);
    }
  }
}

}  // namespace
