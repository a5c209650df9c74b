// What a reader needs beside a drawn nickname's text to read it as it was made.
#pragma once

#include <cstdint>

namespace nickname {

// How a drawn nickname is read: where its body begins, in bytes, and whether the head before it
// is a table surname, read as a surname (单 shàn); and for a body of words, a bit for each of
// the body's characters where one of its words begins, and one for where the body ends, so that
// each word is read as its lexicon reads it (长发 cháng fà); 0 for a body of characters, each
// read as usual. Eight bytes: one beside every row of the window's list.
struct ReadingMark {
  std::uint32_t body : 31 = 0;
  std::uint32_t surname : 1 = 0;
  std::uint32_t words = 0;
  // The bytes of the table surname the nickname begins with; 0 for another head.
  std::uint32_t SurnameBytes() const { return surname ? body : 0; }
  bool operator==(const ReadingMark&) const = default;
};
static_assert(sizeof(ReadingMark) == 8);

}  // namespace nickname
