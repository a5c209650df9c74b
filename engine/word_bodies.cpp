/*
 * Turns a lexicon's word patterns into flat tables for drawing bodies, and into an automaton over
 * bytes for counting and recognising them. The constructor groups words by class and length and
 * lists each combination of lengths, a shape, that fits the bounds. With Use::Count it also builds
 * tries chained place to place, which Starts, Close and Moves walk as sets of packed states. Count
 * and Distinct use such sets to count different texts, Holds follows one text through them, and
 * Rarest needs only the patterns' weights and body counts.
 */
#include "word_bodies.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "characters.h"
#include "saturating.h"

namespace nickname {

namespace {

constexpr std::uint64_t kIndexBits = 30, kWideIndexBits = 60;

// The hash depends on order, so a set must be sorted and free of duplicates before it is looked
// up; canonical in Count does that.
struct StatesHash {
  std::size_t operator()(const std::vector<std::uint64_t>& states) const {
    std::uint64_t h = states.size();
    for (std::uint64_t s : states) h = (h ^ s) * 0x9E3779B97F4A7C15ull ^ (h >> 29);
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

const Lexicon* LexiconOf(BodyKind body) {
  switch (body) {
    case BodyKind::Characters:
      return nullptr;
    case BodyKind::Words:
      return &kLexicon1;
  }
  return nullptr;
}

WordBodies::WordBodies(const Lexicon& lexicon, Lengths lengths, const std::vector<std::uint16_t>& excluded,
                       Use use) {
  // Lengths come in characters and are kept in bytes, two a character: 2 to 4 becomes 4 to 8. A
  // lower bound beyond kLongest is cut to kLongest + 1, not kLongest, so that it stays above hi_
  // and nothing fits.
  const std::int64_t hi = std::min<std::int64_t>(lengths.hi, kLongest);
  lo_ = static_cast<std::uint32_t>(2 * std::min<std::int64_t>(lengths.lo, kLongest + 1));
  hi_ = static_cast<std::uint32_t>(2 * hi);

  // The words of a place's classes, each text once, in the lexicon's order, with no excluded
  // character.
  std::map<std::uint32_t, std::vector<std::string_view>> sets;
  // A std::map keeps its entries in place, so a reference given out stays valid when other classes
  // are added.
  auto wordsOf = [&](std::uint32_t classes) -> const std::vector<std::string_view>& {
    auto [at, added] = sets.try_emplace(classes);
    if (added) {
      std::unordered_set<std::string_view> taken;
      for (std::size_t c = 0; c + 1 < lexicon.classStarts.size(); ++c) {
        if (!(classes >> c & 1)) continue;
        for (std::uint32_t w = lexicon.classStarts[c]; w < lexicon.classStarts[c + 1]; ++w) {
          std::string_view word = lexicon.words[w];
          if (!FirstExcluded(word, excluded) && taken.insert(word).second) at->second.push_back(word);
        }
      }
    }
    return at->second;
  };
  // The list of a place's classes with one length, its words written twice where the place after
  // repeats them; made once.
  std::map<std::tuple<std::uint32_t, std::size_t, bool>, std::uint32_t> listIds;
  // memcpy checks nothing: the text must fit in word.bytes, which is why listOf leaves out texts
  // above kOverrun.
  auto put = [&](const std::string& text) {
    Word word{};
    std::memcpy(word.bytes, text.data(), text.size());
    words_.push_back(word);
    sizes_.push_back(static_cast<std::uint8_t>(text.size()));
  };
  auto listOf = [&](std::uint32_t classes, std::size_t length, bool twice) {
    auto [at, added] =
        listIds.try_emplace({classes, length, twice}, static_cast<std::uint32_t>(lists_.size()));
    if (added) {
      List list{static_cast<std::uint32_t>(words_.size()), 0, twice, 0, DrawModulus(), Divisor()};
      for (std::string_view word : wordsOf(classes)) {
        if (word.size() != 2 * length || (twice ? 2 : 1) * word.size() > kOverrun) continue;
        std::string text(word);
        if (twice) text += word;
        put(text);
        ++list.size;
      }
      lists_.push_back(list);
    }
    return at->second;
  };
  // The empty word of the places a shape has beyond its pattern's.
  const auto none = static_cast<std::uint32_t>(lists_.size());
  lists_.push_back({static_cast<std::uint32_t>(words_.size()), 1, false, 0, DrawModulus(), Divisor()});
  put("");

  std::map<std::pair<std::uint32_t, bool>, std::uint32_t> tries;  // by classes and doubling
  std::vector<std::vector<std::uint32_t>> shapePlaces;            // by shape, before they are padded
  for (const WordPattern& pattern : lexicon.patterns) {
    // The places a word is drawn for: a place the next repeats takes its words written twice.
    struct Drawn {
      std::uint32_t classes;
      bool twice;
      std::size_t longest = 0;  // characters of its longest word
    };
    std::vector<Drawn> drawn;
    for (std::size_t p = 0; p < pattern.places.size(); ++p) {
      // A place without classes draws nothing of its own: it repeats the place before it, whose
      // entry is marked twice. Places A, none, B become two draws, and a one-character word at A
      // takes four bytes.
      if (pattern.places[p].classes == 0) continue;
      Drawn place{pattern.places[p].classes,
                  p + 1 < pattern.places.size() && pattern.places[p + 1].classes == 0};
      for (std::string_view word : wordsOf(place.classes))
        place.longest = std::max(place.longest, word.size() / 2);
      drawn.push_back(place);
    }
    // Every shape, the first place's length slowest.
    const auto shapeBegin = static_cast<std::uint32_t>(shapes_.size());
    std::uint64_t bodies = 0;
    std::int64_t shortest = kLongest, longest = 0;
    std::vector<std::uint32_t> chosen(drawn.size());
    // Picks a list for place p and goes on to the next; product is how many bodies the lists
    // chosen so far give. For bounds 3 to 4 and two places with 3 one-character and 5
    // two-character words each, 1+1 falls short, 1+2 begins at body 0, 2+1 at 15 and 2+2 at 30,
    // and bodies ends at 55.
    std::function<void(std::size_t, std::int64_t, std::uint64_t)> shape =
        [&](std::size_t p, std::int64_t total, std::uint64_t product) {
          if (p == drawn.size()) {
            if (total < lengths.lo) return;
            shapes_.push_back({bodies, 0});
            shapePlaces.push_back(chosen);
            bodies = SaturatingAdd(bodies, product);
            shortest = std::min(shortest, total);
            longest = std::max(longest, total);
            return;
          }
          for (std::size_t length = 1; length <= drawn[p].longest; ++length) {
            const auto characters = static_cast<std::int64_t>((drawn[p].twice ? 2 : 1) * length);
            if (total + characters > hi) break;
            const std::uint32_t list = listOf(drawn[p].classes, length, drawn[p].twice);
            if (lists_[list].size == 0) continue;
            chosen[p] = list;
            shape(p + 1, total + characters, SaturatingMultiply(product, lists_[list].size));
          }
        };
    if (!pattern.places.empty() && pattern.places[0].classes != 0) shape(0, 0, 1);
    // Dropping a pattern takes back its shapes as well, which keeps shapes_ and shapePlaces in
    // step, and leaves no weight of 0 for Rarest to divide by.
    if (shapes_.size() == shapeBegin || pattern.weight == 0) {
      shapes_.resize(shapeBegin);
      shapePlaces.resize(shapeBegin);
      continue;
    }
    shortest_ =
        static_cast<std::int32_t>(patterns_.empty() ? shortest : std::min<std::int64_t>(shortest_, shortest));
    longest_ = std::max(longest_, static_cast<std::int32_t>(longest));
    const bool wide = bodies > std::uint64_t{1} << kIndexBits;
    const std::uint64_t range = std::uint64_t{1} << (wide ? kWideIndexBits : kIndexBits);
    const std::uint32_t weightEnd = (patterns_.empty() ? 0 : patterns_.back().weightEnd) + pattern.weight;
    // The limit is the largest multiple of bodies within the range, so that below it each
    // remainder comes equally often: with 1,000 bodies 2^30 leaves 824, and the limit is
    // 1,073,741,000.
    patterns_.push_back(
        {weightEnd, pattern.weight, Divisor(bodies), range - range % bodies, shapeBegin, wide});
    shapesEach_ = std::max(shapesEach_, static_cast<std::uint32_t>(shapes_.size() - shapeBegin));
    placesEach_ = std::max(placesEach_, static_cast<std::uint32_t>(drawn.size()));

    // The pattern's places for the automaton: the words of each place it draws, as drawn.
    if (use != Use::Count) continue;
    firstPlaces_.push_back(static_cast<std::uint32_t>(nfaPlaces_.size()));
    std::vector<Place> own;
    for (const Drawn& place : drawn) {
      auto [at, added] = tries.try_emplace({place.classes, place.twice}, 0);
      std::uint32_t fewest = 0;
      std::vector<std::string> texts;
      for (std::string_view word : wordsOf(place.classes)) {
        std::string text(word);
        if (place.twice) text += word;
        if (text.size() > kOverrun) continue;
        fewest = fewest == 0 ? static_cast<std::uint32_t>(text.size())
                             : std::min(fewest, static_cast<std::uint32_t>(text.size()));
        texts.push_back(std::move(text));
      }
      if (added) at->second = trie_.Add(texts);
      own.push_back({at->second, kNoPlace, fewest});
    }
    // Backwards, so that each minimum takes in the places after it: shortest texts of 2, 4 and 2
    // bytes give 8, 6 and 2. next counts from nfaPlaces_.size() because own is appended only after
    // this loop.
    for (std::size_t p = own.size(); p-- > 0;) {
      if (p + 1 < own.size()) {
        own[p].next = static_cast<std::uint32_t>(nfaPlaces_.size() + p + 1);
        own[p].minimum += own[p + 1].minimum;
      }
    }
    nfaPlaces_.insert(nfaPlaces_.end(), own.begin(), own.end());
  }
  // Every pattern gets as many shapes, and every shape as many places: the draw then takes the
  // same steps for any of them.
  std::vector<Shape> padded;
  for (std::size_t p = 0; p < patterns_.size(); ++p) {
    const std::uint32_t begin = patterns_[p].shapeBegin;
    // The end is the next pattern's old shapeBegin, which going upwards has not been overwritten
    // yet.
    const auto end =
        static_cast<std::uint32_t>(p + 1 < patterns_.size() ? patterns_[p + 1].shapeBegin : shapes_.size());
    patterns_[p].shapeBegin = static_cast<std::uint32_t>(padded.size());
    for (std::uint32_t k = begin; k < end; ++k) {
      padded.push_back({shapes_[k].first, static_cast<std::uint32_t>(places_.size())});
      places_.insert(places_.end(), shapePlaces[k].begin(), shapePlaces[k].end());
      places_.resize(places_.size() + placesEach_ - shapePlaces[k].size(), none);
    }
    // A body's number is below UINT64_MAX, so a filler shape lies after every real one of its
    // pattern.
    padded.resize(padded.size() + shapesEach_ - (end - begin),
                  {std::numeric_limits<std::uint64_t>::max(), 0});
  }
  shapes_ = std::move(padded);
  for (List& list : lists_) {
    // An empty list counts as 1, or the modulo would divide by zero. For 1,000 words 32768 leaves
    // 768, so the limit is 32000.
    const std::uint32_t n = std::max(list.size, 1u), range = n > 32768 ? 1u << 30 : 32768;
    list.limit = range - range % n;
    list.modulus = DrawModulus(n);
    list.divisor = Divisor(n);
  }
  if (!patterns_.empty()) {
    weights_ = patterns_.back().weightEnd;
    patternLimit_ = 32768 - 32768 % weights_;
    weightModulus_ = DrawModulus(weights_);
    // One entry for each unit of weight: weights 3 and 1 give 0, 0, 0, 1, so a remainder modulo
    // weights_ finds its pattern by lookup.
    for (std::uint16_t p = 0; p < patterns_.size(); ++p)
      patternOf_.insert(patternOf_.end(), patterns_[p].weight, p);
  }
}

// Returns the root's index. The tries of one object share nodes and edges, so new node numbers are
// shifted by base; the root is node 0 here and lands on base itself.
std::uint32_t WordBodies::Trie::Add(const std::vector<std::string>& words) {
  // Built with a map a node, then laid out with each node's edges together, by byte.
  std::vector<std::map<unsigned char, std::uint32_t>> children(1);
  std::vector<bool> ends(1, false);
  for (const std::string& word : words) {
    std::uint32_t node = 0;
    for (char c : word) {
      auto [at, added] = children[node].try_emplace(static_cast<unsigned char>(c),
                                                    static_cast<std::uint32_t>(children.size()));
      if (added) {
        children.emplace_back();
        ends.push_back(false);
      }
      node = at->second;
    }
    ends[node] = true;
  }
  const auto base = static_cast<std::uint32_t>(nodes.size());
  for (std::size_t n = 0; n < children.size(); ++n) {
    const auto begin = static_cast<std::uint32_t>(edges.size());
    for (auto [byte, child] : children[n]) edges.push_back({byte, base + child});
    nodes.push_back({begin, static_cast<std::uint32_t>(edges.size()), ends[n]});
  }
  return base;
}

// Adds a state and what it reaches without reading a byte. A state packs the place from bit 40,
// the body's bytes so far in bits 32 to 39 and the trie node below. hi_ must therefore stay under
// 255: a state one byte past it is still formed before it is dropped here.
void WordBodies::Close(State state, const Trie* heads, std::vector<State>& set) const {
  const auto place = static_cast<std::uint32_t>(state >> 40);
  const auto bytes = static_cast<std::uint32_t>(state >> 32 & 0xFF);
  const auto node = static_cast<std::uint32_t>(state);
  if (bytes > hi_) return;
  set.push_back(state);
  if (place == kHeads) {
    if (heads->nodes[node].end) {
      for (State start : Starts()) set.push_back(start);
    }
    return;
  }
  if (!trie_.nodes[node].end) return;
  const std::uint32_t next = nfaPlaces_[place].next;
  // At the end of the last place's word the body is accepted from lo_ bytes up. Before that, a
  // path stops when even the shortest words left would pass hi_: 6 bytes read and a minimum of 4
  // do not fit in 8.
  if (next == kNoPlace) {
    if (bytes >= lo_) set.push_back(kAccepted);
  } else if (bytes + nfaPlaces_[next].minimum <= hi_) {
    Close(State{next} << 40 | State{bytes} << 32 | nfaPlaces_[next].root, heads, set);
  }
}

void WordBodies::Moves(const std::vector<State>& set, const Trie* heads,
                       std::vector<std::pair<unsigned char, State>>& moves) const {
  moves.clear();
  for (State state : set) {
    if (state == kAccepted) continue;
    const bool head = static_cast<std::uint32_t>(state >> 40) == kHeads;
    const Trie& trie = head ? *heads : trie_;
    const Node& node = trie.nodes[static_cast<std::uint32_t>(state)];
    // A byte of a body counts; a byte of a head does not.
    const State kept = (state & ~State{0xFFFFFFFFu}) + (head ? 0 : State{1} << 32);
    for (std::uint32_t e = node.edgeBegin; e < node.edgeEnd; ++e)
      moves.push_back({trie.edges[e].byte, kept | trie.edges[e].node});
  }
  // Brings the moves on one byte together, which Count needs to take them as one group.
  std::sort(moves.begin(), moves.end());
}

// Empty unless the object was built with Use::Count, as firstPlaces_ is filled only then; without
// it Count gives 0 and Holds false.
std::vector<WordBodies::State> WordBodies::Starts() const {
  std::vector<State> set;
  for (std::uint32_t place : firstPlaces_) {
    if (nfaPlaces_[place].minimum <= hi_) Close(State{place} << 40 | nfaPlaces_[place].root, nullptr, set);
  }
  return set;
}

// The accepted texts of the automaton made deterministic: each set of states is counted once,
// however many texts lead to it.
std::uint64_t WordBodies::Count(const Trie* heads) const {
  std::unordered_map<std::vector<State>, std::uint64_t, StatesHash> counted;
  auto canonical = [](std::vector<State>& set) {
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
  };
  std::function<std::uint64_t(const std::vector<State>&)> count = [&](const std::vector<State>& set) {
    if (auto known = counted.find(set); known != counted.end()) return known->second;
    // Relies on kAccepted sorting after every other state and on the set not being empty. If both
    // A, BC and AB, C are possible words, ABC ends in one set and adds 1, not 2.
    std::uint64_t total = set.back() == kAccepted ? 1 : 0;
    std::vector<std::pair<unsigned char, State>> moves;
    Moves(set, heads, moves);
    std::vector<State> next;
    for (std::size_t m = 0; m < moves.size();) {
      next.clear();
      const unsigned char byte = moves[m].first;
      for (; m < moves.size() && moves[m].first == byte; ++m) Close(moves[m].second, heads, next);
      canonical(next);
      if (!next.empty()) total = SaturatingAdd(total, count(next));
    }
    counted.emplace(set, total);
    return total;
  };
  std::vector<State> starts;
  if (heads) {
    Close(State{kHeads} << 40, heads, starts);
  } else {
    starts = Starts();
  }
  canonical(starts);
  return starts.empty() ? 0 : count(starts);
}

// A head that begins another can give one text in two ways: A with the body BC, and AB with the
// body C. The heads then get a trie of their own and are counted together with the bodies.
// Otherwise the product is enough, provided that no head is given twice.
std::uint64_t WordBodies::Distinct(std::span<const std::string> heads) const {
  // Heads none of which begins another split every text one way only.
  for (const std::string& head : heads) {
    for (const std::string& other : heads) {
      if (other.size() > head.size() && other.compare(0, head.size(), head) == 0) {
        Trie trie;
        trie.Add(std::vector<std::string>(heads.begin(), heads.end()));
        return Count(&trie);
      }
    }
  }
  return SaturatingMultiply(heads.size(), Count(nullptr));
}

// Follows all readings of the text at once and stops when none is left. The text is a body alone,
// without its head.
bool WordBodies::Holds(std::string_view text) const {
  std::vector<State> set = Starts(), next;
  std::vector<std::pair<unsigned char, State>> moves;
  for (char c : text) {
    Moves(set, nullptr, moves);
    next.clear();
    for (auto [byte, state] : moves) {
      if (byte == static_cast<unsigned char>(c)) Close(state, nullptr, next);
    }
    if (next.empty()) return false;
    set.swap(next);
  }
  return std::find(set.begin(), set.end(), kAccepted) != set.end();
}

// Within a pattern a body's chance is weight / (weights_ * bodies); the result is the largest
// inverse, rounded up. With weights 3 and 1 and bodies 10 and 5, 40 / 3 gives 14 and 20 / 1 gives
// 20, so 20. Without patterns it is 0.
std::uint64_t WordBodies::Rarest() const {
  std::uint64_t rarest = 0;
  for (const Pattern& pattern : patterns_) {
    const std::uint64_t chance = SaturatingMultiply(weights_, pattern.bodies.n);
    rarest = std::max(rarest, chance / pattern.weight + (chance % pattern.weight != 0));
  }
  return rarest;
}

}  // namespace nickname
