// GBK to UTF-8, one character at a time through a table made once for the run: every code a
// nickname can hold (its body's pool, its heads', its suffix's), converted in one pass. It is only
// read afterwards, so every thread can share it; a code it lacks is converted on the spot.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codec.h"
#include "text.h"

namespace results {

class Utf8Encoder {
 public:
  explicit Utf8Encoder(const std::vector<std::uint16_t>& codes) {
    // Each code followed by a line feed: a code that does not convert becomes one "?", so the
    // pieces between line feeds stay in step with the codes. No GBK trail byte is below 0x40: a
    // lower one would take the line feed with it.
    std::vector<std::uint16_t> kept;
    std::string gbk;
    for (std::uint16_t code : codes) {
      if ((code & 0xFF) < 0x40) continue;
      kept.push_back(code);
      gbk += nickname::CodeText(code);
      gbk.push_back('\n');
    }
    std::string utf8 = platform::GbkToUtf8(gbk);
    std::size_t start = 0;
    for (std::uint16_t code : kept) {
      std::size_t end = utf8.find('\n', start);
      if (end == std::string::npos) break;
      Set(entries_[code], std::string_view(utf8).substr(start, end - start));
      start = end + 1;
    }
  }

  // The most bytes Encode writes for gbk bytes of GBK.
  static std::size_t MaxSize(std::size_t gbk) { return 3 * gbk / 2 + 4; }

  // Writes the UTF-8 form of gbk at next, which has room for MaxSize(gbk.size()) bytes and one
  // more; returns the end of what it wrote.
  char* Encode(std::string_view gbk, char* next) const {
    const auto* begin = reinterpret_cast<const unsigned char*>(gbk.data());
    const auto* p = begin;
    const auto* end = p + gbk.size();
    while (p < end) {
      unsigned lead = *p;
      if (lead < 0x80) {
        *next++ = static_cast<char>(lead);
        ++p;
        continue;
      }
      if (nickname::GbkStep(gbk, static_cast<std::size_t>(p - begin)) == 1) {
        *next++ = '?';  // a lead byte that ends the text
        break;
      }
      unsigned trail = p[1];
      p += 2;
      const Entry* entry = &entries_[lead << 8 | trail];
      if (entry->length == 0) {
        next = Convert(lead, trail, next);
        continue;
      }
      // Four bytes at once: the fourth is written over by whatever comes next.
      std::memcpy(next, entry, sizeof *entry);
      next += entry->length;
    }
    return next;
  }

  // The same for a text of two-byte codes only, converted a fixed maxCodes codes at a time so that
  // the loop is never mispredicted: the codes past the text's end are read (maxCodes codes from
  // its start must be readable) and written over, and only the text's own count. Returns the end.
  char* EncodeCodes(std::string_view gbk, std::size_t maxCodes, char* next) const {
    const auto* p = reinterpret_cast<const unsigned char*>(gbk.data());
    const std::uint64_t codes = gbk.size() / 2;
    const Entry* table = entries_.data();  // a local: the bytes written could alias the vector
    for (std::size_t c = 0; c < maxCodes; ++c) {
      const Entry& entry = table[p[2 * c] << 8 | p[2 * c + 1]];
      std::memcpy(next, &entry, sizeof entry);
      // 1 while c < codes, else 0, by arithmetic: a comparison would let the compiler split the
      // loop in two at the text's end, which is the branch this loop is here to avoid.
      std::uint64_t own = (c - codes) >> 63;
      next += entry.length * own;
    }
    return next;
  }

 private:
  struct Entry {
    char bytes[3] = {};
    unsigned char length = 0;
  };

  // A code the table lacks, converted on the spot.
  static char* Convert(unsigned lead, unsigned trail, char* next) {
    Entry converted;
    Set(converted, platform::GbkToUtf8(nickname::CodeText(static_cast<std::uint16_t>(lead << 8 | trail))));
    std::memcpy(next, converted.bytes, converted.length);
    return next + converted.length;
  }

  static void Set(Entry& entry, std::string_view utf8) {
    // GBK holds only characters of the Basic Multilingual Plane: three bytes at most.
    if (utf8.empty() || utf8.size() > sizeof entry.bytes) utf8 = "?";
    entry.length = static_cast<unsigned char>(utf8.size());
    std::memcpy(entry.bytes, utf8.data(), utf8.size());
  }

  std::vector<Entry> entries_ = std::vector<Entry>(1 << 16);
};

}  // namespace results
