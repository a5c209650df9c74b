/*
 * Finds readings by binary search in sorted tables, where the index of the match selects the
 * reading. A miss gives an empty view; a hit is a view into the static tables, so callers own
 * nothing and nothing is allocated.
 */
#include <algorithm>

#include "reading_tables.h"

namespace results {

namespace {

// Item i of texts stored back to back with their offsets.
std::string_view Slice(const char* text, const std::uint16_t* offsets, std::size_t i) {
  // Reads one offset past item i, so the table needs an end offset after its last item: offsets 0,
  // 3, 5 make item 1 the two bytes from 3.
  return {text + offsets[i], static_cast<std::size_t>(offsets[i + 1] - offsets[i])};
}

}  // namespace

std::string_view MandarinReading(std::uint16_t gbkCode) {
  const std::uint16_t* end = MandarinReadingCodes + MandarinReadingCount;
  const std::uint16_t* found = std::lower_bound(MandarinReadingCodes, end, gbkCode);
  if (found == end || *found != gbkCode) return {};
  return Slice(MandarinSyllableText, MandarinSyllableOffsets,
               MandarinReadingSyllables[found - MandarinReadingCodes]);
}

std::string_view SurnameReading(std::string_view gbkSurname) {
  // The entries are ascending by bytes, as string_view compares them.
  std::size_t low = 0;
  std::size_t high = SurnameReadingCount;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (Slice(SurnameText, SurnameOffsets, middle) < gbkSurname) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // The bound is tested first, since low equals the count when every entry sorts before the text.
  if (low == SurnameReadingCount || Slice(SurnameText, SurnameOffsets, low) != gbkSurname) return {};
  return Slice(SurnameReadingText, SurnameReadingOffsets, low);
}

std::string_view WordReading(std::string_view gbkWord) {
  const std::string_view* end = WordReadingWords + WordReadingCount;
  const std::string_view* found = std::lower_bound(WordReadingWords, end, gbkWord);
  if (found == end || *found != gbkWord) return {};
  return WordReadingTexts[found - WordReadingWords];
}

}  // namespace results
