/*
 * Tells whether a head can still supply the rest of a batch. The constructor works out per head
 * what is fixed and which heads could run dry; Made then counts each new nickname against every
 * tracked head that could have produced it, and Check compares what is left with what is wanted.
 * Made must see each distinct nickname once, or the counts drift.
 */
#include "head_watch.h"

#include <algorithm>

#include "characters.h"
#include "random.h"

namespace nickname {

HeadWatch::HeadWatch(const Recipe& recipe, std::uint64_t count) : suffix_(recipe.SuffixText) {
  Recipe each = recipe;
  for (HeadKind kind : kHeadKinds) {
    Head& head = heads_[static_cast<std::size_t>(kind)];
    each.Head = kind;
    head.fixed = FindShortfall(each, 0);
    if (!recipe.Unique || head.fixed) continue;
    head.distinct = DistinctNicknames(each);
    head.tracked = head.distinct < count;
    if (!head.tracked) continue;
    head.texts = DistinctHeads(each);
    for (const std::string& text : head.texts) {
      // The set holds views into texts, so texts must not change afterwards.
      head.set.insert(text);
      if (std::find(head.sizes.begin(), head.sizes.end(), text.size()) == head.sizes.end())
        head.sizes.push_back(text.size());
    }
  }
  // Only tracked heads reach IsBody, so without one the body data stays unbuilt.
  if (std::none_of(heads_.begin(), heads_.end(), [](const Head& head) { return head.tracked; })) return;
  Lengths lengths(recipe.LengthBound1, recipe.LengthBound2);
  if (const Lexicon* lexicon = LexiconOf(recipe.Body)) {
    words_.emplace(*lexicon, lengths, recipe.Excluded);
    return;
  }
  body_.assign(1 << 16, 0);
  for (std::uint16_t code : BodyCodes(recipe)) body_[code] = 1;
  shortest_ = lengths.lo;
  longest_ = lengths.longest();
}

Shortfall HeadWatch::Check(HeadKind kind, std::uint64_t rest) const {
  const Head& head = heads_[static_cast<std::size_t>(kind)];
  // With 10 distinct, 7 made and 4 wanted, 3 are left and the result is TooFew with 3.
  if (head.fixed || !head.tracked || head.distinct - head.made >= rest) return head.fixed;
  return {Shortfall::Kind::TooFew, 0, head.distinct - head.made, {}};
}

void HeadWatch::Made(std::string_view nickname) {
  for (Head& head : heads_) {
    if (head.tracked && Gives(head, nickname)) ++head.made;
  }
}

// Whether the head gives the nickname: one of its heads, then a body, then the suffix.
bool HeadWatch::Gives(const Head& head, std::string_view nickname) const {
  if (nickname.size() < suffix_.size() || nickname.substr(nickname.size() - suffix_.size()) != suffix_)
    return false;
  nickname.remove_suffix(suffix_.size());
  for (std::size_t size : head.sizes) {
    // Heads can differ in length, so each length is tried as the split; the first match returns,
    // counting a nickname once per head however many splits fit.
    if (size <= nickname.size() && head.set.count(nickname.substr(0, size)) && IsBody(nickname.substr(size)))
      return true;
  }
  return false;
}

bool HeadWatch::IsBody(std::string_view text) const {
  if (words_) return words_->Holds(text);
  auto length = static_cast<std::int64_t>(text.size() / 2);
  return length >= shortest_ && length <= longest_ &&
         AllBody(text, [&](std::uint16_t code) { return body_[code]; });
}

}  // namespace nickname
