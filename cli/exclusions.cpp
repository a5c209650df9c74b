#include "exclusions.h"

#include "characters.h"

namespace nickgen {

namespace {
constexpr char32_t kCodePoints = 0x110000;
}  // namespace

bool HanCollector::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    if (broken_) return false;
    auto b = static_cast<unsigned char>(byte);
    bool atStart = lineStart_;
    lineStart_ = b == '\n';
    if (inComment_) {
      inComment_ = b != '\n';
      continue;
    }
    if (missing_ == 0) {
      if (comments_ && atStart && b == '#') {
        inComment_ = true;
        continue;
      }
      extra_ = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
      if (extra_ < 0) return !(broken_ = true);
      pending_ = extra_ == 0 ? b : b & (0x3F >> extra_);
      missing_ = extra_;
    } else {
      if ((b & 0xC0) != 0x80) return !(broken_ = true);
      pending_ = pending_ << 6 | (b & 0x3F);
      --missing_;
    }
    if (missing_ > 0) continue;
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (pending_ < kLeast[extra_] || pending_ >= kCodePoints || (pending_ >= 0xD800 && pending_ <= 0xDFFF))
      return !(broken_ = true);
    if (nickname::IsHanCharacter(pending_)) Take(pending_);
  }
  return !broken_;
}

bool HanCollector::Finish() {
  if (missing_ > 0) broken_ = true;
  return !broken_;
}

void HanCollector::Take(char32_t c) {
  if (seen_.empty()) seen_.assign(kCodePoints / 64, 0);
  seen_[c / 64] |= std::uint64_t{1} << (c % 64);
}

std::vector<char32_t> HanCollector::Characters() const {
  std::vector<char32_t> characters;
  for (std::size_t word = 0; word < seen_.size(); ++word) {
    for (std::uint64_t bits = seen_[word]; bits; bits &= bits - 1)
      characters.push_back(
          static_cast<char32_t>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))));
  }
  return characters;
}

ExcludeFile ExcludeFileOf(std::string_view text) {
  HanCollector collector;
  collector.AllowComments();
  ExcludeFile file;
  file.utf8 = collector.Feed(text) && collector.Finish();
  if (file.utf8) file.characters = collector.Characters();
  return file;
}

}  // namespace nickgen
