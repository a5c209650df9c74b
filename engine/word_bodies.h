// Bodies made of words (安静的鲸, 星河入梦, 糖糖): a pattern of a lexicon, then a word of the
// pattern's classes for each of its places, the body's characters within the length bounds.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "random.h"
#include "recipe.h"
#include "word_tables.h"

namespace nickname {

// The bodies a lexicon gives within two length bounds, none holding an excluded character, and
// how one is drawn:
//  - a word list is the words of a place's classes with one length, class by class in the
//    lexicon's order, each text once, none holding an excluded character;
//  - a shape is a pattern with a length for each place, whose lengths sum to within the bounds
//    (and to kLongest at most) and whose places all have words; its bodies are the product of
//    its lists' sizes (a place that repeats the word before it adds none). A pattern's shapes
//    come in the order of their lengths, the first place's slowest, and B counts all their
//    bodies;
//  - a pattern with a shape is drawn by its weight among those with one: r mod W of a draw r
//    below 32768 less 32768 mod W, drawn again above, W the weights' sum;
//  - then index i of its B bodies: x mod B of x, the next two draws (x = first << 15 | second),
//    drawn again while x is 2^30 less 2^30 mod B or more; where B passes 2^30, x is four draws,
//    60 bits, the first highest, against 2^60;
//  - the shape holding index i, and i less the bodies of the shapes before it, a number whose
//    digits, lowest first, pick each place's word: i mod n for a list of n words, then i / n for
//    the next place.
// Every draw is a Character() of the source. So every body of a pattern is as likely as the
// others, and a pattern as likely as its weight says among those the bounds leave.
// The lexicon a body kind draws its words from; null for a body of characters.
const Lexicon* LexiconOf(BodyKind body);

class WordBodies {
 public:
  // The longest body of words: one bit a character marks where its words begin.
  static constexpr std::int32_t kLongest = 31;

  WordBodies(const Lexicon& lexicon, Lengths lengths, const std::vector<std::uint16_t>& excluded);

  // Whether no body fits the bounds, with the words the exclusions leave.
  bool empty() const { return patterns_.empty(); }
  // The fewest and the most characters a body takes.
  std::int32_t shortest() const { return shortest_; }
  std::int32_t longest() const { return longest_; }

  // Writes a body at out; returns its end. starts, when given, receives a bit for each character
  // where a word begins, and one for where the body ends: bit 0 and the length's bit at least.
  template <class Draws>
  char* Draw(char* out, Draws& draws, std::uint32_t* starts = nullptr) const {
    std::uint32_t r = draws.Character();
    while (r >= patternLimit_) r = draws.Character();
    r %= weights_;
    const Pattern* pattern = patterns_.data();
    while (r >= pattern->weightEnd) ++pattern;
    std::uint64_t i = Index(draws, *pattern);
    const Shape* shape = shapes_.data() + pattern->shapeEnd - 1;
    while (shape->first > i) --shape;
    i -= shape->first;
    char* const start = out;
    std::uint32_t marks = 1;
    std::string_view word;
    for (std::uint32_t p = shape->placeBegin; p < shape->placeEnd; ++p) {
      const List& list = lists_[places_[p]];
      if (list.size != 0) {
        word = words_[list.begin + static_cast<std::uint32_t>(i % list.size)];
        i /= list.size;
      }
      std::memcpy(out, word.data(), word.size());
      out += word.size();
      marks |= std::uint32_t{1} << ((out - start) / 2);
    }
    if (starts) *starts = marks;
    return out;
  }

  // The distinct texts of a head followed by a body, exactly, or UINT64_MAX when there are at
  // least that many: a text that two heads and bodies, or two patterns, spell counts once.
  std::uint64_t Distinct(std::span<const std::string> heads) const;
  // Whether the text is one of the bodies.
  bool Holds(std::string_view text) const;
  // 1 / the chance of the least likely body, or more: the most of W * B / weight over the
  // patterns.
  std::uint64_t Rarest() const;

 private:
  struct List {  // words_[begin] up to words_[begin + size]; none: the word before, again
    std::uint32_t begin = 0, size = 0;
  };
  struct Shape {
    std::uint64_t first;  // the index of its first body among its pattern's
    std::uint32_t placeBegin, placeEnd;
  };
  struct Pattern {
    std::uint32_t weightEnd;  // the weights of it and the patterns before it
    std::uint32_t weight;
    std::uint64_t bodies;
    std::uint64_t limit;  // an index draw at or above it is drawn again
    std::uint32_t shapeEnd;
    bool wide;  // more than 2^30 bodies: 60-bit index draws
  };
  template <class Draws>
  static std::uint64_t Index(Draws& draws, const Pattern& pattern) {
    for (;;) {
      std::uint64_t x = std::uint64_t{draws.Character()} << 15;
      x |= draws.Character();
      if (pattern.wide) {
        x = x << 15 | draws.Character();
        x = x << 15 | draws.Character();
      }
      if (x < pattern.limit) return x % pattern.bodies;
    }
  }

  // The bodies as an automaton over their bytes, for counting and recognising them: each place
  // of a pattern that fits is a trie of its words (a place the next repeats holds its words
  // doubled), and a state is a place, a node of its trie and the body's bytes so far. Heads, when
  // counted with the bodies, are a trie of their own before them (place kHeads).
  struct Node {
    std::uint32_t edgeBegin, edgeEnd;
    bool end;  // a word ends here
  };
  struct Edge {
    unsigned char byte;
    std::uint32_t node;
  };
  struct Trie {
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    // Adds a trie of the words; returns its root.
    std::uint32_t Add(const std::vector<std::string>& words);
  };
  struct Place {
    std::uint32_t root;
    std::uint32_t next;     // the place after it in its pattern, or kNoPlace
    std::uint32_t minimum;  // the fewest bytes it and the places after it take
  };
  using State = std::uint64_t;  // place << 40 | body bytes << 32 | node
  static constexpr std::uint32_t kNoPlace = 0xFFFFFF, kHeads = 0xFFFFFE;
  static constexpr State kAccepted = ~State{0};
  // Adds the state to the set, with those it leads to without a byte.
  void Close(State state, const Trie* heads, std::vector<State>& set) const;
  // The states after one more byte, by byte.
  void Moves(const std::vector<State>& set, const Trie* heads,
             std::vector<std::pair<unsigned char, State>>& moves) const;
  std::vector<State> Starts() const;
  // The distinct texts of the heads, when given, followed by a body.
  std::uint64_t Count(const Trie* heads) const;

  std::vector<std::string_view> words_;
  std::vector<List> lists_;
  std::vector<std::uint32_t> places_;  // by place of a shape: its list
  std::vector<Shape> shapes_;
  std::vector<Pattern> patterns_;
  std::uint32_t weights_ = 1;
  std::uint32_t patternLimit_ = 0;
  std::int32_t shortest_ = 0, longest_ = 0;
  std::uint32_t lo_ = 0, hi_ = 0;  // bytes
  Trie trie_;
  std::vector<Place> nfaPlaces_;
  std::vector<std::uint32_t> firstPlaces_;  // each fitting pattern's first
};

}  // namespace nickname
