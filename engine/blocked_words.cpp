/*
 * Finds blocked words in a GBK text in one pass over its characters. Add grows a trie whose states
 * are numbers indexing parallel vectors, with state 0 as the root. Finish then links each state to
 * its longest suffix state and fills the filter of first pairs, so it must follow the last Add and
 * precede searching. FirstEnd walks the finished automaton, and FirstIn repeats that walk to
 * recover the word itself.
 */
#include "blocked_words.h"

#include <bit>

#include "text.h"

namespace nickname {

namespace {

constexpr std::uint8_t kOwnWord = 1;
constexpr std::uint8_t kAnyWord = 2;

// The code fills the low 16 bits, so no two edges share a key.
std::uint64_t Key(std::uint32_t state, std::uint16_t code) { return std::uint64_t{state} << 16 | code; }

// Takes the product's upper half, where the key's bits are well mixed; mask must be a power of two
// less one.
std::size_t Slot(std::uint64_t key, std::size_t mask) {
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(key >> 32) & mask;
}

}  // namespace

BlockedWords::BlockedWords()
    : keys_(16),
      children_(16, kRoot),
      rootChildren_(1 << 16, kRoot),
      inWords_(1 << 16, false),
      fail_(1, kRoot),
      depth_(1, 0),
      ends_(1, 0),
      parent_(1, kRoot),
      code_(1, 0) {}

std::uint32_t BlockedWords::Child(std::uint32_t state, std::uint16_t code) const {
  if (state == kRoot) return rootChildren_[code];
  const std::uint64_t key = Key(state, code);
  const std::size_t mask = keys_.size() - 1;
  // Linear probing ends at the key or at a free slot, and Grow keeps some slots free. No edge is
  // ever removed, so a free slot proves the key absent.
  for (std::size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
    if (children_[slot] == kRoot || keys_[slot] == key) return children_[slot];
  }
}

void BlockedWords::Grow() {
  std::vector<std::uint64_t> keys(keys_.size() * 2);
  std::vector<std::uint32_t> children(keys.size(), kRoot);
  const std::size_t mask = keys.size() - 1;
  // A slot depends on the mask, so every edge is placed anew; keys are distinct and need no
  // comparing.
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (children_[i] == kRoot) continue;
    std::size_t slot = Slot(keys_[i], mask);
    while (children[slot] != kRoot) slot = (slot + 1) & mask;
    keys[slot] = keys_[i];
    children[slot] = children_[i];
  }
  keys_.swap(keys);
  children_.swap(children);
}

std::uint32_t BlockedWords::AddChild(std::uint32_t state, std::uint16_t code) {
  // The new state's number is the vectors' old size, so all five must grow together.
  const auto child = static_cast<std::uint32_t>(depth_.size());
  fail_.push_back(kRoot);
  depth_.push_back(static_cast<std::uint8_t>(depth_[state] + 1));
  ends_.push_back(0);
  parent_.push_back(state);
  code_.push_back(code);
  if (state == kRoot) return rootChildren_[code] = child;
  // With 16 slots the 11th edge doubles the table, as 33 > 32. This comes before the mask is
  // taken, since Grow changes it.
  if (3 * (edges_ + 1) > 2 * keys_.size()) Grow();  // at most two thirds full
  const std::uint64_t key = Key(state, code);
  const std::size_t mask = keys_.size() - 1;
  std::size_t slot = Slot(key, mask);
  while (children_[slot] != kRoot) slot = (slot + 1) & mask;
  keys_[slot] = key;
  children_[slot] = child;
  ++edges_;
  return child;
}

void BlockedWords::Add(std::string_view gbk) {
  // Counted before the trie is touched, so a refused word leaves no states behind.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < gbk.size(); pos += GbkStep(gbk, pos)) ++characters;
  if (finished_ || characters < 2 || characters > kLongestWord) return;
  std::uint32_t state = kRoot;
  for (std::size_t pos = 0, next; pos < gbk.size(); pos = next) {
    next = pos + GbkStep(gbk, pos);
    const std::uint16_t code = CharacterCodeAt(gbk, pos, next - pos);
    inWords_[code] = true;
    std::uint32_t child = Child(state, code);
    state = child != kRoot ? child : AddChild(state, code);
  }
  ends_[state] = kOwnWord | kAnyWord;
}

void BlockedWords::Finish() {
  if (finished_) return;
  // By depth: a state's link follows from its parent's, which is shallower.
  std::vector<std::vector<std::uint32_t>> byDepth(kLongestWord + 1);
  for (std::uint32_t state = 1; state < depth_.size(); ++state) byDepth[depth_[state]].push_back(state);
  for (const auto& states : byDepth) {
    for (std::uint32_t state : states) {
      const std::uint32_t parent = parent_[state];
      // A child of the root must link to the root: Step from there would return the state itself
      // and later loop forever.
      fail_[state] = parent == kRoot ? kRoot : Step(fail_[parent], code_[state]);
      // The link is shallower, so its flags are already final and cover its whole chain.
      if (ends_[fail_[state]] & kAnyWord) ends_[state] |= kAnyWord;
    }
  }
  // The filter of first pairs: the states two characters deep. Sixteen bits a pair (at most 2^27
  // bits in all) keep false hits near one text in sixteen thousand for each pair it holds.
  std::size_t pairs = byDepth[2].size(), bits = 64;
  while (bits < 16 * pairs && bits < (std::size_t{1} << 27)) bits *= 2;
  // PairBit keeps the top bits of a 64-bit product: 10 pairs give 256 bits, a shift of 56 and bits
  // 0 to 255.
  pairShift_ = 64 - std::countr_zero(bits);
  firstPairs_.assign(bits / 64, 0);
  for (std::uint32_t state : byDepth[2]) {
    std::size_t bit = PairBit(code_[parent_[state]], code_[state]);
    firstPairs_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  parent_ = {};
  code_ = {};
  finished_ = true;
}

std::uint32_t BlockedWords::Step(std::uint32_t state, std::uint16_t code) const {
  // A character in no word breaks every partial match, so the links need not be followed.
  if (!inWords_[code]) return kRoot;
  for (;;) {
    std::uint32_t child = Child(state, code);
    if (child != kRoot || state == kRoot) return child;
    // With words abc and bd, reading d after ab falls back to b and goes on to bd.
    state = fail_[state];
  }
}

bool BlockedWords::AnyFirstPair(std::string_view gbk) const {
  if (firstPairs_.empty()) return true;  // not finished: the automaton answers alone
  std::uint16_t previous = 0;
  for (std::size_t pos = 0, next; pos < gbk.size(); pos = next) {
    next = pos + GbkStep(gbk, pos);
    const std::uint16_t code = CharacterCodeAt(gbk, pos, next - pos);
    if (pos > 0) {
      std::size_t bit = PairBit(previous, code);
      if (firstPairs_[bit / 64] >> (bit % 64) & 1) return true;
    }
    previous = code;
  }
  return false;
}

std::size_t BlockedWords::FirstEnd(std::string_view gbk) const {
  std::uint32_t state = kRoot;
  for (std::size_t pos = 0, next; pos < gbk.size(); pos = next) {
    next = pos + GbkStep(gbk, pos);
    state = Step(state, CharacterCodeAt(gbk, pos, next - pos));
    // Tests kAnyWord because a word may end inside a longer one: with abcd and bc, the state abc
    // stops here for bc.
    if (ends_[state] & kAnyWord) return next;
  }
  return kNone;
}

std::string_view BlockedWords::FirstIn(std::string_view gbk) const {
  const std::size_t end = empty() ? kNone : FirstEnd(gbk);
  if (end == kNone) return {};
  // The state the text reached there, and the first word ending in it along its links.
  std::uint32_t state = kRoot;
  for (std::size_t pos = 0, next; pos < end; pos = next) {
    next = pos + GbkStep(gbk, pos);
    state = Step(state, CharacterCodeAt(gbk, pos, next - pos));
  }
  while (!(ends_[state] & kOwnWord)) state = fail_[state];
  // The word's characters are the last depth_[state] of the text up to end.
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < end; pos += GbkStep(gbk, pos)) starts.push_back(pos);
  // Characters differ in byte length, so the start is looked up: with five characters up to end
  // and a depth of 2, it is starts[3].
  const std::size_t start = starts[starts.size() - depth_[state]];
  return gbk.substr(start, end - start);
}

}  // namespace nickname
