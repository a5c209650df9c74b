// What a reader needs beside a drawn nickname's text to read it as it was made.
#pragma once

#include <cstdint>

namespace nickname {

// How a drawn nickname is read: the bytes of the table surname it begins with (0: none), read as
// a surname (单 shàn); where its body begins, in bytes; and for a body of words, a bit for each
// of the body's characters where one of its words begins, and one for where the body ends, so
// that each word is read as its lexicon reads it (长发 cháng fà); 0 for a body of characters,
// each read as usual.
struct ReadingMark {
  std::uint32_t surname = 0;
  std::uint32_t body = 0;
  std::uint32_t words = 0;
  bool operator==(const ReadingMark&) const = default;
};

}  // namespace nickname
