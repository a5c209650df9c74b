// Words no nickname may hold: GBK texts of two or more characters, found anywhere in a
// nickname (its head, its body, its suffix or across their joins) at character boundaries.
// One Aho-Corasick automaton over the characters' codes, built once before a run; the words
// themselves are not kept as text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace nickname {

class BlockedWords {
 public:
  // The longest word, in characters: a list that holds a longer one is refused where it is read.
  static constexpr std::size_t kLongestWord = 64;

  BlockedWords();

  // Adds a word of at most kLongestWord characters. A word of fewer than two characters is not the
  // automaton's: a one-character word is a blocked character (it leaves the pool), and the empty word blocks
  // nothing.
  void Add(std::string_view gbk);
  // Makes the automaton's links; words added after it are not found.
  void Finish();

  bool empty() const { return depth_.size() == 1; }
  std::size_t states() const { return depth_.size(); }

  // Whether the text holds a word. Most texts hold no two adjacent characters that begin a word:
  // a filter of those pairs answers for them before the automaton runs.
  bool Holds(std::string_view gbk) const { return !empty() && AnyFirstPair(gbk) && FirstEnd(gbk) != kNone; }
  // The first word the text holds, as the part of the text it is; empty when none.
  std::string_view FirstIn(std::string_view gbk) const;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  static constexpr std::uint32_t kRoot = 0;

  // The byte just past the first word the text holds; kNone when none.
  std::size_t FirstEnd(std::string_view gbk) const;
  // Whether two adjacent characters of the text may be the first two of a word (a Bloom filter
  // of one hash: never false for a text that holds a word).
  bool AnyFirstPair(std::string_view gbk) const;
  std::size_t PairBit(std::uint16_t first, std::uint16_t second) const {
    return static_cast<std::size_t>(((std::uint64_t{first} << 16 | second) * 0x9E3779B97F4A7C15ull) >>
                                    pairShift_);
  }
  std::uint32_t Step(std::uint32_t state, std::uint16_t code) const;
  // The child of a state by a character (kRoot: none).
  std::uint32_t Child(std::uint32_t state, std::uint16_t code) const;
  std::uint32_t AddChild(std::uint32_t state, std::uint16_t code);
  void Grow();

  // The trie's edges below the root: an open-addressing table of (state << 16 | code) to the
  // child; a slot whose child is kRoot is free.
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> children_;
  std::size_t edges_ = 0;
  std::vector<std::uint32_t> rootChildren_;  // by code
  std::vector<bool> inWords_;                // by code: whether any word holds it

  std::vector<std::uint64_t> firstPairs_;  // the filter's bits, made by Finish
  int pairShift_ = 63;
  std::vector<std::uint32_t> fail_;  // the longest proper suffix of a state that is a state
  std::vector<std::uint8_t> depth_;  // characters from the root
  std::vector<std::uint8_t> ends_;   // kOwnWord: a word ends here; kAnyWord: here or by fail_
  // While words are added: each state's parent and the code that leads to it.
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint16_t> code_;
  bool finished_ = false;
};

}  // namespace nickname
