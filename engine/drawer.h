// One drawer of whole nicknames for both front ends: the window draws from the counter and its
// seeded generator, nickgen from its counter stream; every choice maps a draw the same way.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "blocked_words.h"
#include "hanzi.h"
#include "random.h"
#include "reading_mark.h"
#include "recipe.h"
#include "surnames.h"
#include "text.h"
#include "word_bodies.h"

namespace nickname {

// Draws nicknames of a recipe, as GBK: the head, then the body's length, then each character,
// then the suffix; or, for a body of words, the head, the body (WordBodies says how) and the
// suffix. A draw r is a value from 0 to 32767, and
//  - a single surname is SingleSurnameFromDraw(r); a compound entry 1 + r mod n (EntryPicker);
//  - a length lies between the bounds (Lengths): lo + r mod (hi - lo + 1), no draw for equal bounds;
//  - a character of the window's block is its lead and trail byte, each HanziByteFromDraw(r); of
//    another pool, or with characters excluded, it is the pool's entry x mod n for x of 30 bits
//    from two draws, drawn again (two more) while x falls in the last, incomplete round of n, so
//    every entry is equally likely. A pool with nothing left gives empty bodies;
//  - a character of a weighted pool is the one whose steps (name_tables.h) hold r, drawn again
//    from the next draw while it is excluded; so is a single surname drawn by its share.
// A table surname holding an excluded character is drawn again from the next draw, so the others
// keep their relative weights.
//
// The draws come from a source with three calls, each giving a draw:
//   Character()    a body's characters and single surnames
//   Choice()       body lengths and compound entries
//   BeforeEntry()  called before each compound entry is drawn
class NicknameDrawer {
 public:
  explicit NicknameDrawer(const Recipe& recipe);

  HeadKind Head() const { return head_; }
  // The most bytes one nickname with the head can take.
  std::uint64_t MaxBytes(HeadKind head) const;
  std::uint64_t MaxBytes() const { return MaxBytes(head_); }
  std::string_view Prefix() const { return prefix_; }
  std::string_view Suffix() const { return suffix_; }
  // Whether every nickname is made of two-byte codes only (no single byte in a prefix or suffix).
  bool CodesOnly() const { return codesOnly_; }
  // Whether a nickname holds a blocked word: it is drawn again whole.
  bool Blocked(std::string_view nickname) const { return blocked_ && blocked_->Holds(nickname); }

  // A draw may write up to kOverrun bytes past the nickname's end (a word is moved that many
  // bytes at a time).
  static constexpr std::size_t kOverrun = WordBodies::kOverrun;

  // Writes one nickname with the head at out, which has room for MaxBytes(head) and kOverrun
  // bytes more; returns its end. mark, when given, receives how it is read. The source is taken
  // by value, and the drawing is put in place where it is called: its state stays in registers,
  // and a loop that draws nicknames pays no call for each.
  template <class Draws>
  [[gnu::always_inline]] char* Draw(char* out, HeadKind head, Draws draws,
                                    ReadingMark* mark = nullptr) const {
    char* const start = out;
    switch (head) {
      case HeadKind::None:
        break;
      case HeadKind::SingleSurname:
        if (anySingle_) {
          std::memcpy(out, Single(draws).data(), 2);  // a constant length: two moves
          out += 2;
        }
        break;
      case HeadKind::CompoundSurname:
      case HeadKind::CommonCompoundSurname:
        draws.BeforeEntry();
        out = Put(out, (head == HeadKind::CompoundSurname ? compound_ : common_).Pick([&] {
          return draws.Choice();
        }));
        break;
      case HeadKind::Prefix:
        out = Put(out, prefix_);
        break;
    }
    if (mark) {
      mark->body = static_cast<std::uint32_t>(out - start);
      mark->surname = IsSurnameHead(head);
      mark->words = 0;
    }
    if (words_) return Put(words_->Draw(out, draws, mark ? &mark->words : nullptr), suffix_);
    std::int32_t length = lengths_.lo == lengths_.hi
                              ? lengths_.lo
                              : lengths_.lo + static_cast<std::int32_t>(lengthIndex_(draws.Choice()));
    // A short body is drawn to its longest length every time: character i takes the same draws
    // whatever the length, and a loop that always runs as far is never mispredicted.
    std::int32_t drawn = lengths_.hi <= kAlwaysLongest ? lengths_.hi : length;
    if (!weighted_.empty()) {
      for (std::int32_t i = 0; i < drawn; ++i) {
        PutCode(out + 2 * i, WeightedPoolCode(draws));
      }
    } else if (pool_.empty()) {
      for (std::int32_t i = 0; i < drawn; ++i) {
        out[2 * i] = HanziByteFromDraw(draws.Character());
        out[2 * i + 1] = HanziByteFromDraw(draws.Character());
      }
    } else {
      for (std::int32_t i = 0; i < drawn; ++i) {
        PutCode(out + 2 * i, PoolCode(draws));
      }
    }
    return Put(out + 2 * static_cast<std::size_t>(length), suffix_);
  }
  template <class Draws>
  [[gnu::always_inline]] char* Draw(char* out, Draws draws, ReadingMark* mark = nullptr) const {
    return Draw(out, head_, draws, mark);
  }

 private:
  static constexpr std::int32_t kAlwaysLongest = 8;
  static constexpr std::uint16_t kBarred = 0xFFFF;

  static char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  template <class Draws>
  std::string_view Single(Draws& draws) const {
    if (!singleByShare_.empty()) {
      for (;;) {
        std::uint16_t position = singleByShare_[draws.Character()];
        if (position != kBarred) return SingleSurnameText.substr(2 * std::size_t{position}, 2);
      }
    }
    for (;;) {
      std::string_view surname = SingleSurnameFromDraw(draws.Character());
      auto position = static_cast<std::size_t>(surname.data() - SingleSurnameText.data()) / 2;
      if (singleBarred_.empty() || !singleBarred_[position]) return surname;
    }
  }
  template <class Draws>
  std::uint16_t PoolCode(Draws& draws) const {
    for (;;) {
      std::uint32_t x = draws.Character() << 15;
      x |= draws.Character();
      if (x < poolLimit_) return pool_[PoolIndex(x)];
    }
  }
  template <class Draws>
  std::uint16_t WeightedPoolCode(Draws& draws) const {
    for (;;) {
      if (std::uint16_t code = weighted_[draws.Character()]) return code;
    }
  }
  // x mod the pool's size; by Lemire's multiplication where the compiler has 128-bit products.
  std::size_t PoolIndex(std::uint32_t x) const {
#if defined(__SIZEOF_INT128__)
    std::uint64_t low = poolInverse_ * x;
    return static_cast<std::size_t>((static_cast<unsigned __int128>(low) * pool_.size()) >> 64);
#else
    return x % pool_.size();
#endif
  }

  HeadKind head_;
  std::vector<char> singleBarred_;  // by character of the table; empty when none is barred
  bool anySingle_ = false;
  // By draw, where the single surname drawn by its share stands in the table (in characters), or
  // kBarred; empty when surnames are drawn evenly.
  std::vector<std::uint16_t> singleByShare_;
  EntryPicker compound_, common_;
  std::string prefix_, suffix_;
  Lengths lengths_;
  DrawModulus lengthIndex_;
  std::vector<std::uint16_t> weighted_;  // a weighted pool's code by draw, 0 when excluded; or empty
  std::vector<std::uint16_t> pool_;      // empty: the window's block, drawn byte by byte
  std::uint32_t poolLimit_ = 0;          // 2^30 less 2^30 mod the pool's size
  std::uint64_t poolInverse_ = 0;        // 2^64 / the pool's size, rounded up
  bool codesOnly_ = true;
  std::shared_ptr<const BlockedWords> blocked_;
  std::optional<WordBodies> words_;  // a body of words; none for a body of characters
};

// How drawing a nickname again until it is acceptable ended.
enum class Redrawn { Acceptable, Exhausted, Stopped };

// The one loop both front ends draw a nickname again in, after a draw that was not acceptable
// (it holds a blocked word, it is taken, or it was made before): drawAgain() draws the next one,
// until acceptable(nickname) takes it. After most draws in a row that gave nothing acceptable,
// the refused first one included, it ends Exhausted (MostFruitlessDraws: counted in draws, so a
// seeded batch ends at the same nickname whatever its threads); stopped() is asked before each
// draw.
template <class DrawAgain, class Acceptable, class Stopped>
Redrawn DrawUntilAcceptable(std::uint64_t most, DrawAgain drawAgain, Acceptable acceptable, Stopped stopped) {
  for (std::uint64_t draws = 1;; ++draws) {
    if (draws == most) return Redrawn::Exhausted;
    if (stopped()) return Redrawn::Stopped;
    if (acceptable(drawAgain())) return Redrawn::Acceptable;
  }
}

}  // namespace nickname
