// nickgen's random stream: uniform 15-bit draws from a counter-based generator, placed so that
// any chunk of a batch can be drawn on any thread and a seeded batch is the same on every one.
#pragma once

#include <cstdint>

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
// a character is drawn from the same values whatever the length of the body it is in. Every draw
// of a NicknameDrawer comes from the one stream, in the order the drawer asks.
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
  std::uint32_t Character() { return Next(); }
  std::uint32_t Choice() { return Next(); }
  void BeforeEntry() {}

 private:
  static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  std::uint64_t place_;
  std::uint64_t bits_ = 0;
  int left_ = 0;
};

}  // namespace nickgen
