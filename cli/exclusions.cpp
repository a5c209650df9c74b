/*
 * Decodes UTF-8 a byte at a time and sorts it into Han characters, list entries and blocked words.
 * Utf8Decoder carries a half-read character from one call to the next, so HanCollector and
 * ListReader can be fed blocks that end anywhere. For both, Finish has to follow the last Feed,
 * since only then does a character cut off at the end show. Once either has met broken text, it
 * stays refused.
 */
#include "exclusions.h"

#include "characters.h"
#include "codec.h"
#include "text.h"

namespace nickgen {

namespace {
// One past the last code point, U+10FFFF: both the decoder's upper limit and the size of the
// collector's bitmap.
constexpr char32_t kCodePoints = 0x110000;
}  // namespace

Utf8Decoder::Step Utf8Decoder::Take(unsigned char b) {
  if (missing_ == 0) {
    extra_ = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra_ < 0) return Step::Broken;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. E4
    // B8 AD gives 4, then 0x138, then 0x4E2D.
    pending_ = extra_ == 0 ? b : b & (0x3F >> extra_);
    missing_ = extra_;
  } else {
    if ((b & 0xC0) != 0x80) return Step::Broken;
    pending_ = pending_ << 6 | (b & 0x3F);
    --missing_;
  }
  if (missing_ > 0) return Step::More;
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // Refuses forms longer than needed (C0 80 would give 0, below 0x80), surrogates, and values past
  // U+10FFFF.
  if (pending_ < kLeast[extra_] || pending_ >= kCodePoints || (pending_ >= 0xD800 && pending_ <= 0xDFFF))
    return Step::Broken;
  return Step::Character;
}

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
    // A comment's bytes never reach the decoder, so a comment need not be UTF-8.
    if (comments_ && atStart && b == '#' && !decoder_.inCharacter()) {
      inComment_ = true;
      continue;
    }
    switch (decoder_.Take(b)) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Broken:
        return !(broken_ = true);
      case Utf8Decoder::Step::Character:
        if (nickname::IsHanCharacter(decoder_.character())) Take(decoder_.character());
        break;
    }
  }
  return !broken_;
}

bool HanCollector::Finish() {
  if (decoder_.inCharacter()) broken_ = true;
  return !broken_;
}

void HanCollector::Take(char32_t c) {
  // 17408 words, 136 KiB, so a collector that meets no Han character costs nothing. U+4E2D is bit
  // 45 of word 312.
  if (seen_.empty()) seen_.assign(kCodePoints / 64, 0);
  seen_[c / 64] |= std::uint64_t{1} << (c % 64);
}

std::vector<char32_t> HanCollector::Characters() const {
  std::vector<char32_t> characters;
  for (std::size_t word = 0; word < seen_.size(); ++word) {
    // Clearing the lowest set bit each round gives the characters in ascending order.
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

bool ListReader::Refuse(std::string problem) {
  problem_ = "line " + std::to_string(number_) + " " + problem;
  return false;
}

void ListReader::EndLine() {
  std::string_view entry = line_;
  if (number_ == 1 && entry.substr(0, 3) == "\xEF\xBB\xBF") entry.remove_prefix(3);
  if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
  const std::size_t first = entry.find_first_not_of(" \t");
  entry = first == std::string_view::npos ? std::string_view() : entry.substr(first);
  // For a blank line find_last_not_of gives npos, and npos + 1 is 0, so the entry stays empty.
  entry = entry.substr(0, entry.find_last_not_of(" \t") + 1);
  // The entry is a view into line_, cleared next: take_ must copy what it keeps.
  if (!comment_ && !entry.empty()) take_(entry);
  line_.clear();
  characters_ = 0;
  comment_ = false;
  ++number_;
}

bool ListReader::Feed(std::string_view bytes) {
  if (!problem_.empty()) return false;
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    // A line break inside an unfinished character goes on to the decoder, which refuses it.
    if (b == '\n' && !decoder_.inCharacter()) {
      EndLine();
      continue;
    }
    if (line_.empty() && b == '#') comment_ = true;
    if (comment_) continue;  // a comment's bytes are not read
    switch (decoder_.Take(b)) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Broken:
        return Refuse("is not UTF-8");
      case Utf8Decoder::Step::Character:
        // A byte order mark and the CR of a CR LF do not count.
        if (decoder_.character() != 0xFEFF && decoder_.character() != '\r' && ++characters_ > longest_)
          return Refuse("holds more than " + std::to_string(longest_) + " characters");
        break;
    }
    line_.push_back(byte);
  }
  return true;
}

bool ListReader::Finish() {
  if (!problem_.empty()) return false;
  if (decoder_.inCharacter()) return Refuse("is not UTF-8");
  // The last line may lack a line break; after one, line_ is empty and nothing is added.
  if (!line_.empty() || comment_) EndLine();
  return true;
}

bool WordList::Add(std::string_view utf8) {
  // Checked in a collector of its own, because a bad word fed to characters would leave it broken
  // for every later word.
  HanCollector valid;
  if (!valid.Feed(utf8) || !valid.Finish()) return false;
  auto gbk = results::Utf8ToGbk(utf8);
  if (!gbk) return true;  // in no nickname
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < gbk->size(); pos += nickname::GbkStep(*gbk, pos)) ++count;
  if (count == 1) {
    characters.Feed(utf8);
  } else {
    words->Add(*gbk);
  }
  return true;
}

}  // namespace nickgen
