// The readings written beside nicknames: from Unicode's Unihan database, the usual Mandarin
// reading of every character GBK encodes and how each entry of the surname tables is read as a
// surname (reading_tables.cpp, which scripts/gen_unihan_tables.py writes); from the lexicons of
// words (data/words/), how their words are read where the data says (word_reading_tables.cpp,
// which scripts/gen_word_tables.py writes). The lookups are in readings.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace results {

// GBK codes are lead byte << 8 | trail byte.

// The first kMandarin reading of every character GBK encodes that has one: MandarinReadingCodes
// ascending, and at the same index the syllable, an index into MandarinSyllableText. Syllable i
// is the UTF-8 bytes from MandarinSyllableOffsets[i] to MandarinSyllableOffsets[i + 1].
extern const std::size_t MandarinReadingCount;
extern const std::uint16_t MandarinReadingCodes[];
extern const std::uint16_t MandarinReadingSyllables[];
extern const std::size_t MandarinSyllableCount;
extern const char MandarinSyllableText[];
extern const std::uint16_t MandarinSyllableOffsets[];

// Every distinct entry of the three surname tables: entry i is the GBK bytes from
// SurnameOffsets[i] to SurnameOffsets[i + 1] of SurnameText (entries ascending by bytes), and its
// reading as a surname the UTF-8 bytes from SurnameReadingOffsets[i] to
// SurnameReadingOffsets[i + 1] of SurnameReadingText: syllables with tone marks separated by
// single spaces, one per character.
extern const std::size_t SurnameReadingCount;
extern const char SurnameText[];
extern const std::uint16_t SurnameOffsets[];
extern const char SurnameReadingText[];
extern const std::uint16_t SurnameReadingOffsets[];

// The words of the lexicons whose data gives a reading (a character with more than one, or one
// read otherwise than as usual: 长发 cháng fà, 月亮 yuè liang): WordReadingWords ascending by
// GBK bytes, and at the same index of WordReadingTexts its reading, UTF-8 syllables with tone
// marks separated by single spaces.
extern const std::size_t WordReadingCount;
extern const std::string_view WordReadingWords[];
extern const std::string_view WordReadingTexts[];

// The character's usual reading, UTF-8 with a tone mark ("dān" for 单); empty when it has none.
std::string_view MandarinReading(std::uint16_t gbkCode);

// How a lexicon's word (GBK) is read ("cháng fà" for 长发); empty when the data gives no
// reading, and its characters are read as usual.
std::string_view WordReading(std::string_view gbkWord);

// How a surname table entry (GBK bytes) is read as a surname ("shàn" for 单, "ōu yáng" for
// 欧阳); empty when the text is not an entry of the tables.
std::string_view SurnameReading(std::string_view gbkSurname);

}  // namespace results
