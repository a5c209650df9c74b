// How nickgen draws: a fast counter-based stream of 15-bit values, and the nickname those values
// make, chosen exactly as the window chooses from its own draws (the same mappings of the
// engine), so every distribution stays the window's.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "generation.h"
#include "hanzi.h"
#include "random.h"
#include "surnames.h"

namespace nickgen {

// The 64-bit finaliser of SplitMix64: a bijection whose every input bit reaches every output bit.
inline std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The key of a chunk's nicknames, from the seed and the chunk's number.
inline std::uint64_t ChunkKey(std::uint64_t seed, std::uint64_t chunk) {
  constexpr std::uint64_t kChunkKey = 0x6E69636B67656E32ull;
  return Mix64(seed + Mix64(chunk ^ kChunkKey));
}

// Uniform values from 0 to 32767 for one nickname. Value v of nickname k under a chunk's key is
// bits 15 (v mod 4) to 15 (v mod 4) + 14 of block floor(v / 4), and block j is
// Mix64(key + (k * 2^32 + j + 1) * golden): SplitMix64 read at a place that follows from the
// seed, the chunk, the nickname and the value alone. So any chunk can be drawn on any thread, and
// a character is drawn from the same values whatever the length of the body it is in.
class NicknameStream {
 public:
  NicknameStream(std::uint64_t key, std::uint64_t nickname) : place_(key + (nickname << 32) * kGolden) {}

  std::uint32_t Next() {
    if (left_ == 0) {
      place_ += kGolden;
      bits_ = Mix64(place_);
      left_ = 4;
    }
    auto value = static_cast<std::uint32_t>(bits_ & 0x7FFF);
    bits_ >>= 15;
    --left_;
    return value;
  }

 private:
  static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  std::uint64_t place_;
  std::uint64_t bits_ = 0;
  int left_ = 0;
};

// r mod d for a draw r below 32768 and a divisor d fixed for the run, by one multiplication: with
// m = floor(2^32 / d) + 1, floor(r * m / 2^32) is floor(r / d) for every r < 2^15 and d < 2^17
// (the error r * (m - 2^32 / d) / 2^32 stays below 1 / d). A divisor above 32767 leaves r as it is.
class DrawModulus {
 public:
  DrawModulus() = default;
  explicit DrawModulus(std::uint32_t d) : d_(d), m_(d > 32767 ? 0 : (std::uint64_t{1} << 32) / d + 1) {}
  std::uint32_t operator()(std::uint32_t r) const {
    if (m_ == 0) return r;
    auto q = static_cast<std::uint32_t>((r * m_) >> 32);
    return r - q * d_;
  }

 private:
  std::uint32_t d_ = 1;
  std::uint64_t m_ = 0;
};

struct Characters;

// Draws whole nicknames (GBK): the head, then the body's length, then each character, then the
// suffix, in the order and with the mappings of the window's run. With the window's characters
// and nothing excluded, a character is its lead and trail byte, each 38 + r mod 43 as the window
// makes them; from another pool, or with characters excluded, it is the pool's entry x mod n for
// x of 30 bits from two values, drawn again (two values more) while x falls in the last,
// incomplete round of n, so every entry is equally likely. A table surname holding an excluded
// character is drawn again from the next value, so the others keep their relative weights.
class NicknameDrawer {
 public:
  // characters, when given, outlives the drawer; none: the window's 1,849 characters.
  NicknameDrawer(nickname::HeadKind head, const nickname::GenerationOptions& options,
                 const Characters* characters = nullptr);

  // The most bytes one nickname can take.
  std::uint64_t MaxBytes() const { return maxBytes_; }
  std::string_view Prefix() const { return prefix_; }
  std::string_view Suffix() const { return suffix_; }
  // Whether every nickname is made of two-byte codes only (no single byte in a prefix or suffix).
  bool CodesOnly() const { return codesOnly_; }

  // Writes one nickname at out, which has room for MaxBytes(); returns its end. headEnd, when
  // given, receives where the head ends.
  char* Draw(char* out, NicknameStream stream, char** headEnd = nullptr) const {
    switch (head_) {
      case nickname::HeadKind::None:
        break;
      case nickname::HeadKind::SingleSurname:
        std::memcpy(out, Single(stream).data(), 2);
        out += 2;
        break;
      case nickname::HeadKind::CompoundSurname:
      case nickname::HeadKind::CommonCompoundSurname:
        out = Put(out, Entry(stream));
        break;
      case nickname::HeadKind::Prefix:
        out = Put(out, prefix_);
        break;
    }
    if (headEnd) *headEnd = out;
    // As nickname::BetweenFromDraw(r, lo, hi): lo + r mod (hi - lo + 1), the divisor capped.
    std::int32_t length = lo_ == hi_ ? lo_ : lo_ + static_cast<std::int32_t>(lengths_(stream.Next()));
    // A short body is drawn to its longest length every time: character i takes the same values
    // whatever the length, and a loop that always runs as far is never mispredicted.
    std::int32_t drawn = hi_ <= kAlwaysLongest ? hi_ : length;
    if (pool_.empty()) {
      for (std::int32_t i = 0; i < drawn; ++i) {
        out[2 * i] = nickname::HanziByteFromDraw(stream.Next());
        out[2 * i + 1] = nickname::HanziByteFromDraw(stream.Next());
      }
    } else {
      for (std::int32_t i = 0; i < drawn; ++i) {
        std::uint16_t code = PoolCode(stream);
        out[2 * i] = static_cast<char>(code >> 8);
        out[2 * i + 1] = static_cast<char>(code & 0xFF);
      }
    }
    return Put(out + 2 * static_cast<std::size_t>(length), suffix_);
  }

  // The same, appended to text; returns the bytes of its head.
  std::size_t Append(std::string& text, NicknameStream stream) const;

 private:
  static constexpr std::int32_t kAlwaysLongest = 8;

  static char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  }
  std::string_view Single(NicknameStream& stream) const {
    for (;;) {
      std::string_view surname = nickname::SingleSurnameFromDraw(stream.Next());
      if (excluded_.empty() || !excluded_[Position(surname)]) return surname;
    }
  }
  // As nickname::BetweenFromDraw(r, 1, n) - 1; one entry needs no draw.
  std::string_view Entry(NicknameStream& stream) const {
    for (;;) {
      std::size_t i = entries_->size() == 1 ? 0 : entryIndex_(stream.Next());
      if (excluded_.empty() || !excluded_[i]) return (*entries_)[i];
    }
  }
  // A single surname's character number in its table, from 0.
  static std::size_t Position(std::string_view surname) {
    return static_cast<std::size_t>(surname.data() - nickname::SingleSurnameText.data()) / 2;
  }
  std::uint16_t PoolCode(NicknameStream& stream) const {
    for (;;) {
      std::uint32_t x = stream.Next() << 15 | stream.Next();
      if (x < poolLimit_) return pool_[PoolIndex(x)];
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

  nickname::HeadKind head_;
  const std::vector<std::string>* entries_ = nullptr;  // the compound tables, split at spaces
  DrawModulus entryIndex_;
  std::vector<char> excluded_;  // by table position: the surname holds an excluded character
  std::string prefix_, suffix_;
  std::int32_t lo_, hi_;  // body lengths, as the window's RandomInRange takes its bounds
  DrawModulus lengths_;
  std::vector<std::uint16_t> pool_;  // empty: the window's block, drawn byte by byte
  std::uint32_t poolLimit_ = 0;      // 2^30 less 2^30 mod the pool's size
  std::uint64_t poolInverse_ = 0;    // 2^64 / the pool's size, rounded up
  std::uint64_t maxBytes_ = 0;
  bool codesOnly_ = true;
};

}  // namespace nickgen
