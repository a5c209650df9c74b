// Whether the head of a window's run, which the user may change while the run goes, can give the
// rest of it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "distinct.h"
#include "recipe.h"
#include "word_bodies.h"

namespace nickname {

// A surname head needs an entry left, a prefix head a prefix without an excluded character; a
// batch without repeats needs as many distinct nicknames of the head, not yet made, as it still
// wants. The count of those is kept only for heads with fewer distinct nicknames than the whole
// batch: any other head has enough, whatever was made.
class HeadWatch {
 public:
  HeadWatch(const Recipe& recipe, std::uint64_t count);

  // What keeps the head from giving rest more nicknames; kind None when nothing does.
  Shortfall Check(HeadKind head, std::uint64_t rest) const;
  // Notes a new nickname of a batch without repeats.
  void Made(std::string_view nickname);

 private:
  struct Head {
    Shortfall fixed;                           // what the recipe lacks for this head, whatever was made
    bool tracked = false;                      // without repeats, and fewer distinct nicknames than the batch
    std::uint64_t distinct = 0;                // tracked: its distinct nicknames
    std::uint64_t made = 0;                    // tracked: the nicknames made that it gives too
    std::vector<std::string> texts;            // tracked: its heads
    std::unordered_set<std::string_view> set;  // the same, to look up
    std::vector<std::size_t> sizes;            // their lengths in bytes, each once
  };
  bool Gives(const Head& head, std::string_view nickname) const;
  bool IsBody(std::string_view text) const;

  std::array<Head, kHeadKinds.size()> heads_;  // by HeadKind
  std::vector<char> body_;                     // by GBK code: a body character
  std::optional<WordBodies> words_;            // a body of words: its bodies
  std::int64_t shortest_ = 0, longest_ = 0;
  std::string suffix_;
};

}  // namespace nickname
