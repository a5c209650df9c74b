/*
 * Prepares everything a nickname drawer needs before the first draw, so that drawing itself is
 * mostly table lookups. The constructor turns the recipe's exclusions into barred surnames,
 * reduced pools and tables indexed by a 15-bit draw; which of words_, weighted_ and pool_ it fills
 * decides the path Draw takes. MaxBytes then gives the room a caller's buffer needs, kOverrun
 * aside.
 */
#include "drawer.h"

#include <algorithm>

#include "characters.h"

namespace nickname {

NicknameDrawer::NicknameDrawer(const Recipe& recipe)
    : head_(recipe.Head),
      compound_(SurnameEntries(HeadKind::CompoundSurname), recipe.Excluded),
      common_(SurnameEntries(HeadKind::CommonCompoundSurname), recipe.Excluded),
      prefix_(recipe.PrefixText),
      suffix_(recipe.SuffixText),
      lengths_(recipe.LengthBound1, recipe.LengthBound2),
      blocked_(recipe.Words && !recipe.Words->empty() ? recipe.Words : nullptr) {
  for (const std::string& surname : SurnameEntries(HeadKind::SingleSurname)) {
    bool barred = FirstExcluded(surname, recipe.Excluded).has_value();
    singleBarred_.push_back(barred);
    anySingle_ = anySingle_ || !barred;
  }
  if (recipe.SurnameShares) {
    for (WeightedCode entry : kSurnameShares) {
      const std::string surname = CodeText(entry.code);
      std::size_t position = 0;  // the first whole character that is the surname
      while ((position = SingleSurnameText.find(surname, position)) != std::string_view::npos && position % 2)
        ++position;
      // Not in the table never happens (the tables are made together), and would be barred.
      const bool barred = position == std::string_view::npos || singleBarred_[position / 2];
      // One slot for each step, so a draw indexes the table directly: an entry of 3 steps fills 3
      // of the 32768 slots.
      singleByShare_.insert(singleByShare_.end(), entry.steps,
                            barred ? kBarred : static_cast<std::uint16_t>(position / 2));
    }
  }
  // Only after the loop above, which still indexes singleBarred_; once it is empty, Single skips
  // the lookup.
  if (std::find(singleBarred_.begin(), singleBarred_.end(), 1) == singleBarred_.end()) singleBarred_.clear();

  std::vector<std::uint16_t> body;
  const std::span<const WeightedCode> weights = PoolWeights(recipe.Pool);
  if (const Lexicon* lexicon = LexiconOf(recipe.Body)) {
    words_.emplace(*lexicon, lengths_, recipe.Excluded, WordBodies::Use::Draw);
  } else if ((body = BodyCodes(recipe)).empty()) {
    lengths_ = Lengths(0, 0);  // nothing left to draw from
  } else if (!weights.empty()) {
    for (WeightedCode entry : weights) {
      const bool excluded = std::binary_search(recipe.Excluded.begin(), recipe.Excluded.end(), entry.code);
      weighted_.insert(weighted_.end(), entry.steps, excluded ? 0 : entry.code);
    }
  } else if (recipe.Pool != CharPool::Default || body.size() != 43 * 43) {
    pool_ = std::move(body);
    // The largest multiple of the pool's size within 2^30. For 1848 entries the remainder is 232,
    // so the limit is 1073741592 and only the 232 values from there up are drawn again.
    poolLimit_ =
        static_cast<std::uint32_t>((std::uint64_t{1} << 30) - (std::uint64_t{1} << 30) % pool_.size());
    // For a pool of one entry this wraps to 0, and PoolIndex still gives 0.
    poolInverse_ = ~std::uint64_t{0} / pool_.size() + 1;
  }
  // Must follow the branches above, since a body with nothing to draw from sets the lengths to 0.
  lengthIndex_ = DrawModulus(lengths_.divisor());
  // Every byte of a two-byte code from 0x80 up is a lead byte followed by its trail byte.
  for (const std::string& text : {prefix_, suffix_}) {
    for (char c : text) codesOnly_ = codesOnly_ && static_cast<unsigned char>(c) >= 0x80;
    codesOnly_ = codesOnly_ && text.size() % 2 == 0;
  }
}

std::uint64_t NicknameDrawer::MaxBytes(HeadKind head) const {
  std::uint64_t headBytes = 0;
  switch (head) {
    case HeadKind::None:
      break;
    case HeadKind::SingleSurname:
      headBytes = 2;
      break;
    case HeadKind::CompoundSurname:
      headBytes = compound_.longest();
      break;
    case HeadKind::CommonCompoundSurname:
      headBytes = common_.longest();
      break;
    case HeadKind::Prefix:
      headBytes = prefix_.size();
      break;
  }
  // Where hi is at most 8, Draw writes hi characters whatever the length; longest() is hi there,
  // so they fit.
  const std::int64_t body = words_ ? words_->longest() : lengths_.longest();
  return headBytes + 2 * static_cast<std::uint64_t>(body) + suffix_.size();
}

}  // namespace nickname
