// UTF-8, the one codec of it: the command line's and the lists' text is read a byte at a time,
// and a code point is written back. (GBK to and from UTF-8 goes through the system: codec.h.)
#pragma once

#include <string>

namespace results {

// UTF-8, a byte at a time: each character once its last byte has come. An overlong form, a
// surrogate or a value past U+10FFFF is not UTF-8.
class Utf8Decoder {
 public:
  enum class Step { More, Character, Broken };
  Step Take(unsigned char b) {
    if (missing_ == 0) {
      extra_ = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
      if (extra_ < 0) return Step::Broken;
      pending_ = extra_ == 0 ? b : b & (0x3F >> extra_);
      missing_ = extra_;
    } else {
      if ((b & 0xC0) != 0x80) return Step::Broken;
      pending_ = pending_ << 6 | (b & 0x3F);
      --missing_;
    }
    if (missing_ > 0) return Step::More;
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (pending_ < kLeast[extra_] || pending_ > 0x10FFFF || (pending_ >= 0xD800 && pending_ <= 0xDFFF))
      return Step::Broken;
    return Step::Character;
  }
  char32_t character() const { return pending_; }  // after Step::Character
  bool inCharacter() const { return missing_ > 0; }

 private:
  char32_t pending_ = 0;
  int missing_ = 0;  // continuation bytes it still needs
  int extra_ = 0;    // continuation bytes it has in all
};

// Appends a code point (at most U+10FFFF) as UTF-8.
inline void AppendUtf8(std::string& out, char32_t c) {
  const int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
  out.push_back(static_cast<char>(kLead[extra] | c >> (6 * extra)));
  for (int k = extra - 1; k >= 0; --k) out.push_back(static_cast<char>(0x80 | (c >> (6 * k) & 0x3F)));
}

}  // namespace results
