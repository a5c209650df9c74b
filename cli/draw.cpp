/*
 * Works out once, in the constructor, what the header's Draw then only reads: where the head comes
 * from, the pool and its redraw limit, the flags of excluded surnames, the range of body lengths
 * and the most bytes a nickname can take. Append depends on that last figure, because Draw writes
 * through a bare pointer and checks no bounds.
 */
#include "draw.h"

#include <algorithm>
#include <new>

#include "characters.h"
#include "surname_tables.h"
#include "text.h"

namespace nickgen {

namespace {

// A table's entries, split once per process; no entry of the two tables is empty.
const std::vector<std::string>& Entries(nickname::HeadKind head) {
  static const std::vector<std::string> compound = nickname::SplitText(nickname::CompoundSurnameText, " ");
  static const std::vector<std::string> common =
      nickname::SplitText(nickname::CommonCompoundSurnameText, " ");
  return head == nickname::HeadKind::CompoundSurname ? compound : common;
}

}  // namespace

NicknameDrawer::NicknameDrawer(nickname::HeadKind head, const nickname::GenerationOptions& options,
                               const Characters* characters)
    : head_(head), suffix_(options.SuffixText) {
  if (characters && !characters->windowBlock) {
    pool_ = characters->body;
    // An empty pool counts as 1, so nothing below divides by zero. With 1000 entries, 2^30 mod
    // 1000 is 824, so the limit is 1073741000 and PoolCode draws again for any value from there
    // up.
    std::uint64_t round = pool_.empty() ? 1 : pool_.size();
    poolLimit_ = static_cast<std::uint32_t>((std::uint64_t{1} << 30) - (std::uint64_t{1} << 30) % round);
    poolInverse_ = ~std::uint64_t{0} / round + 1;
  }
  if (characters && !characters->excluded.empty()) {
    // The table's entries by position: the single surnames character by character.
    std::vector<std::string> all;
    if (head == nickname::HeadKind::SingleSurname) {
      for (std::size_t i = 0; i + 1 < nickname::SingleSurnameText.size(); i += 2)
        all.emplace_back(nickname::SingleSurnameText.substr(i, 2));
    } else if (head == nickname::HeadKind::CompoundSurname ||
               head == nickname::HeadKind::CommonCompoundSurname) {
      all = Entries(head);
    }
    // One flag an entry, in table order, because Entry and Single look them up by table position.
    for (const auto& entry : all) excluded_.push_back(characters->FirstExcluded(entry) ? 1 : 0);
  }
  std::uint64_t headBytes = 0;
  switch (head) {
    case nickname::HeadKind::None:
      break;
    case nickname::HeadKind::SingleSurname:
      headBytes = 2;
      break;
    case nickname::HeadKind::CompoundSurname:
    case nickname::HeadKind::CommonCompoundSurname:
      entries_ = &Entries(head);
      entryIndex_ = DrawModulus(static_cast<std::uint32_t>(entries_->size()));
      for (const auto& entry : *entries_) headBytes = std::max<std::uint64_t>(headBytes, entry.size());
      break;
    case nickname::HeadKind::Prefix:
      prefix_ = options.PrefixText;
      headBytes = prefix_.size();
      break;
  }
  // Negative bounds count as 0, either order.
  std::int32_t a = std::max(0, options.LengthBound1), b = std::max(0, options.LengthBound2);
  lo_ = std::min(a, b);
  hi_ = std::max(a, b);
  // Unsigned, since bounds of 0 and 2147483647 give 2^31, which an int32 cannot hold. Bounds of 4
  // and 2 give 3, for lengths from 2 to 4.
  std::uint32_t divisor = static_cast<std::uint32_t>(hi_) - static_cast<std::uint32_t>(lo_) + 1u;
  lengths_ = DrawModulus(std::min(divisor, 2147483647u));
  // A draw is at most 32767 above the lower bound.
  std::uint64_t longest =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(hi_), std::uint64_t(lo_) + 32767);
  // Up to a hi_ of 8, Draw writes hi_ characters even when the length drawn is shorter; longest
  // equals hi_ there, so they fit.
  maxBytes_ = headBytes + 2 * longest + suffix_.size();
  // Every byte of a two-byte code from 0x80 up is a lead byte followed by its trail byte.
  for (const std::string& text : {prefix_, suffix_}) {
    for (char c : text) codesOnly_ = codesOnly_ && static_cast<unsigned char>(c) >= 0x80;
    codesOnly_ = codesOnly_ && text.size() % 2 == 0;
  }
}

std::size_t NicknameDrawer::Append(std::string& text, NicknameStream stream) const {
  std::size_t start = text.size();
  // Compared by subtraction, as start + maxBytes_ could overflow.
  if (maxBytes_ > text.max_size() - start) throw std::bad_alloc();
  text.resize(start + static_cast<std::size_t>(maxBytes_));
  char* headEnd = nullptr;
  char* end = Draw(text.data() + start, stream, &headEnd);
  auto head = static_cast<std::size_t>(headEnd - (text.data() + start));
  // Cuts off the room Draw left unused, and any characters written past the drawn length.
  text.resize(static_cast<std::size_t>(end - text.data()));
  return head;
}

}  // namespace nickgen
