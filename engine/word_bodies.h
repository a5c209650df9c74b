// Bodies made of words (安静的鲸, 星河入梦, 糖糖): a pattern of a lexicon, then a word of the
// pattern's classes for each of its places, the body's characters within the length bounds.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "random.h"
#include "recipe.h"
#include "word_tables.h"

namespace nickname {

// The lexicon a body kind draws its words from; null for a body of characters.
const Lexicon* LexiconOf(BodyKind body);

// The bodies a lexicon gives within two length bounds, none holding an excluded character, and
// how one is drawn:
//  - a word list is the words of a place's classes with one length, class by class in the
//    lexicon's order, each text once, none holding an excluded character;
//  - a shape is a pattern with a length for each place, whose lengths sum to within the bounds
//    (and to kLongest at most) and whose places all have words; its bodies are the product of
//    its lists' sizes (a place that repeats the word before it makes one with it, its words
//    written twice). A pattern's shapes come in the order of their lengths, the first place's
//    slowest, and B counts all their bodies;
//  - a pattern with a shape is drawn by its weight among those with one: r mod W of a draw r
//    below 32768 less 32768 mod W, drawn again above, W the weights' sum;
//  - then index i of its B bodies: x mod B of x, the next two draws (x = first << 15 | second),
//    drawn again while x is 2^30 less 2^30 mod B or more; where B passes 2^30, x is four draws,
//    60 bits, the first highest, against 2^60;
//  - the shape holding index i, so that a shape comes as often as it has bodies;
//  - then each place's word in turn from a draw of its own: r mod n of a draw r below 32768
//    less 32768 mod n for a list of n words, drawn again above (a list of more than 32768 words
//    takes two draws, against 2^30); the shape's empty places (every shape has as many places)
//    take a draw too.
// Every draw is a Character() of the source. So every body of a pattern is as likely as the
// others, and a pattern as likely as its weight says among those the bounds leave.
class WordBodies {
 public:
  // The longest body of words: one bit a character marks where its words begin.
  static constexpr std::int32_t kLongest = 31;
  // A word is moved this many bytes at a time: a draw writes up to as many past the body's end,
  // and a word of more (more than four characters, or two written twice) is left out.
  static constexpr std::size_t kOverrun = 8;

  // What the bodies are for: drawing alone, or counting and recognising them too (Distinct,
  // Holds), which takes the automaton of their bytes, made with them.
  enum class Use { Draw, Count };
  WordBodies(const Lexicon& lexicon, Lengths lengths, const std::vector<std::uint16_t>& excluded,
             Use use = Use::Count);

  // Whether no body fits the bounds, with the words the exclusions leave.
  bool empty() const { return patterns_.empty(); }
  // The fewest and the most characters a body takes.
  std::int32_t shortest() const { return shortest_; }
  std::int32_t longest() const { return longest_; }

  // Writes a body at out; returns its end. starts, when given, receives a bit for each character
  // where a word begins, and one for where the body ends: bit 0 and the length's bit at least.
  template <class Draws>
  [[gnu::always_inline]] char* Draw(char* out, Draws& draws, std::uint32_t* starts = nullptr) const {
    std::uint32_t r = draws.Character();
    while (r >= patternLimit_) r = draws.Character();
    const Pattern* pattern = patterns_.data() + patternOf_[weightModulus_(r)];
    std::uint64_t i = Index(draws, *pattern);
    // The last shape that begins at i or before, counted: every pattern has as many shapes (the
    // last ones never begin), and each comparison stands apart from the others, with no branch.
    const Shape* shapes = shapes_.data() + pattern->shapeBegin;
    std::uint32_t before = 0;
    for (std::uint32_t k = 1; k < shapesEach_; ++k) before += shapes[k].first <= i;
    const Shape* shape = shapes + before;
    // Every shape has as many places, the last ones of an empty word; each place's word takes
    // draws of its own, so the places are drawn side by side.
    const std::uint32_t* place = places_.data() + shape->placeBegin;
    std::uint32_t marks = 1, characters = 0;
    for (std::uint32_t p = 0; p < placesEach_; ++p) {
      const List& list = lists_[place[p]];
      const std::uint32_t at = list.begin + WordIndex(draws, list);
      std::memcpy(out, words_[at].bytes, sizeof words_[at].bytes);
      const std::uint32_t size = sizes_[at];
      out += size;
      // A word ends after its characters; a word written twice after the first half too.
      marks |= (std::uint32_t{1} << size / 2 | std::uint32_t{list.twice} << size / 4) << characters;
      characters += size / 2;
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
  // A word of a place, moved kOverrun bytes at a time: its bytes, then zeros, eight bytes in
  // all, so that lists of a thousand words stay near the nearest cache; its size stands apart.
  struct Word {
    char bytes[kOverrun];
  };
  // A divisor n of numbers below 2^30 (a pattern that is not wide), or of any (a wide one): i / n
  // and i mod n, below 2^30 by a multiplication where the compiler has 128-bit products (exact:
  // i * inverse / 2^62 is within 2^-32 of i / n).
  struct Divisor {
    std::uint64_t n = 1;
    std::uint64_t inverse = std::uint64_t{1} << 62;  // 2^62 / n, rounded up
    explicit Divisor(std::uint64_t divisor = 1)
        : n(divisor), inverse(((std::uint64_t{1} << 62) + divisor - 1) / divisor) {}
    std::pair<std::uint64_t, std::uint64_t> Divide(std::uint64_t i, bool wide) const {
      if (!wide) {
#if defined(__SIZEOF_INT128__)
        const auto quotient = static_cast<std::uint64_t>((static_cast<unsigned __int128>(i) * inverse) >> 62);
        return {quotient, i - quotient * n};
#else
        const auto narrow = static_cast<std::uint32_t>(i), divisor = static_cast<std::uint32_t>(n);
        return {narrow / divisor, narrow % divisor};
#endif
      }
      return {i / n, i % n};
    }
  };
  struct List {  // words_[begin] up to words_[begin + size]
    std::uint32_t begin = 0, size = 0;
    bool twice = false;   // each word written twice
    std::uint32_t limit;  // a draw at or above it is drawn again
    DrawModulus modulus;  // r mod size, for a list of 32768 words or fewer
    Divisor divisor;      // x mod size, for a longer one
  };
  struct Shape {
    std::uint64_t first;  // the index of its first body among its pattern's; UINT64_MAX: none
    std::uint32_t placeBegin;
  };
  struct Pattern {
    std::uint32_t weightEnd;  // the weights of it and the patterns before it
    std::uint32_t weight;
    Divisor bodies;
    std::uint64_t limit;  // an index draw at or above it is drawn again
    std::uint32_t shapeBegin;
    bool wide;  // more than 2^30 bodies: 60-bit index draws
  };
  // A word of the list: r mod n of a draw r below 32768 less 32768 mod n; for a list of more
  // than 32768 words, x mod n of x of two draws below 2^30 less 2^30 mod n. Drawn again above.
  template <class Draws>
  static std::uint32_t WordIndex(Draws& draws, const List& list) {
    if (list.size > 32768) {
      for (;;) {
        std::uint64_t x = std::uint64_t{draws.Character()} << 15;
        x |= draws.Character();
        if (x < list.limit) return static_cast<std::uint32_t>(list.divisor.Divide(x, false).second);
      }
    }
    for (;;) {
      const std::uint32_t r = draws.Character();
      if (r < list.limit) return list.modulus(r);
    }
  }
  template <class Draws>
  static std::uint64_t Index(Draws& draws, const Pattern& pattern) {
    for (;;) {
      std::uint64_t x = std::uint64_t{draws.Character()} << 15;
      x |= draws.Character();
      if (pattern.wide) {
        x = x << 15 | draws.Character();
        x = x << 15 | draws.Character();
      }
      if (x < pattern.limit) return pattern.bodies.Divide(x, pattern.wide).second;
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

  std::vector<Word> words_;
  std::vector<std::uint8_t> sizes_;  // by word: its bytes
  std::vector<List> lists_;
  std::vector<std::uint32_t> places_;  // by place of a shape: its list
  std::uint32_t placesEach_ = 0;       // places a shape has
  std::vector<Shape> shapes_;
  std::uint32_t shapesEach_ = 0;  // shapes a pattern has
  std::vector<Pattern> patterns_;
  std::uint32_t weights_ = 1;
  DrawModulus weightModulus_;
  std::vector<std::uint16_t> patternOf_;  // by r mod W: the pattern it draws
  std::uint32_t patternLimit_ = 0;
  std::int32_t shortest_ = 0, longest_ = 0;
  std::uint32_t lo_ = 0, hi_ = 0;  // bytes
  Trie trie_;
  std::vector<Place> nfaPlaces_;
  std::vector<std::uint32_t> firstPlaces_;  // each fitting pattern's first
};

}  // namespace nickname
