// Blocked words: found anywhere in a text at character boundaries, by one automaton.
#include "blocked_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nickname {
namespace {

BlockedWords Built(const std::vector<std::string>& words) {
  BlockedWords blocked;
  for (const std::string& word : words) blocked.Add(word);
  blocked.Finish();
  return blocked;
}

TEST(BlockedWords, AreFoundAnywhereAtCharacterBoundariesOnly) {
  struct Case {
    std::vector<std::string> words;
    std::string text;
    std::string found;  // the first word the text holds, "" for none
  };
  const Case cases[] = {
      {{"小丑"}, "小丑", "小丑"},                // the whole text
      {{"小丑"}, "大小丑角", "小丑"},            // inside
      {{"小丑"}, "小大丑", ""},                  // apart
      {{"欧阳", "阳明"}, "欧阳明月", "欧阳"},    // overlapping: the first to end
      {{"阳明月", "明"}, "欧阳明月", "阳明月"},  // a one-character word is not the automaton's
      {{"abc", "bcd", "cde"}, "xcdex", "cde"},   // links after a mismatch
      {{"abcd", "bc"}, "abce", "bc"},            // a shorter word inside a longer one's path
      {{"ab", "b小"}, "ab小", "ab"},
      {{"he", "she", "his", "hers"}, "ushers", "she"},  // the textbook case
      {{"a\xB0"}, "\xB0\xA1\xB0", ""},                  // "a" then a lead byte: no trail byte is a letter
      {{"\xA1\xB0\xA1\xB0"}, "\xB0\xA1\xB0\xA1\xB0\xA1", ""},  // bytes across characters
      {{"\xA1\xB0\xA1\xB0"}, "\xB0\xA1\xA1\xB0\xA1\xB0", "\xA1\xB0\xA1\xB0"},
      {{"z\xB0"}, "az\xB0", "z\xB0"},  // a lead byte ending the text
      {{"王小", "小丑"}, "王小丑", "王小"},
  };
  for (const Case& c : cases) {
    BlockedWords blocked = Built(c.words);
    EXPECT_EQ(std::string(blocked.FirstIn(c.text)), c.found) << c.text;
    EXPECT_EQ(blocked.Holds(c.text), !c.found.empty()) << c.text;
  }
}

TEST(BlockedWords, TakeWordsOfTwoToTheLongestCharacters) {
  const std::string longest(BlockedWords::kLongestWord, 'a');
  BlockedWords blocked = Built({"", "小", longest, longest + "a"});
  EXPECT_FALSE(blocked.Holds("小"));
  EXPECT_TRUE(blocked.Holds("x" + longest));
  EXPECT_EQ(blocked.FirstIn("x" + longest + "a"), longest) << "the longer word was left out";
  BlockedWords none = Built({});
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none.Holds("小丑"));
}

TEST(BlockedWords, ThreeHundredWordsAgainstEveryTextOfThreeOfTheirCharacters) {
  // A seeded list of two- and three-character words over 20 characters, against every text of
  // three characters: the automaton agrees with a plain search for each word.
  std::vector<std::string> characters;
  for (int i = 0; i < 20; ++i) characters.push_back(std::string{'\xB0', static_cast<char>(0xA1 + i)});
  std::uint32_t x = 12345;
  auto next = [&x](std::uint32_t n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) {
    std::string word;
    for (std::uint32_t k = 0, n = 2 + next(2); k < n; ++k) word += characters[next(20)];
    words.push_back(word);
  }
  BlockedWords blocked = Built(words);
  for (const auto& a : characters) {
    for (const auto& b : characters) {
      for (const auto& c : characters) {
        const std::string text = a + b + c;
        bool held = false;
        // Every lead byte is 0xB0 and no trail byte is: a match of bytes is one of characters.
        for (const std::string& word : words) held = held || text.find(word) != std::string::npos;
        ASSERT_EQ(blocked.Holds(text), held) << text;
      }
    }
  }
}

}  // namespace
}  // namespace nickname
