// The lexicons that bodies of words are made from: words in classes (GBK), and the patterns that
// join them into a body, each with its weight. Defined in word_tables.cpp, which
// scripts/gen_word_tables.py writes from data/words/. A released lexicon never changes, so that
// seeded nicknames stay the same: a later one comes under a name of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace nickname {

// One place of a pattern: a word of any of its classes (bit c for class c), or, with no class,
// the word of the place before it again (糖糖).
struct WordPlace {
  std::uint32_t classes;
};

// A way to make a body: its places in order, and its weight against the other patterns.
struct WordPattern {
  std::uint32_t weight;
  std::span<const WordPlace> places;
};

struct Lexicon {
  // Every class's words in turn; class c's are words[classStarts[c]] up to words[classStarts[c + 1]].
  std::span<const std::string_view> words;
  std::span<const std::uint32_t> classStarts;
  std::span<const WordPattern> patterns;
  std::span<const std::string_view> classNames;  // as the data names them
};

// The lexicon of --body words and the window's 词语网名 (data/words/lexicon-1.txt).
extern const Lexicon kLexicon1;

}  // namespace nickname
