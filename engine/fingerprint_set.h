// The memory of a batch that must not repeat a nickname: a 64-bit fingerprint of each made so
// far, in an open-addressing table sized for the whole batch at the start (12 bytes a nickname).
// Two different nicknames with the same fingerprint count as one: the second is drawn again,
// which costs a draw and never lets a repeat through.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace nickname {

// A 64-bit hash of the bytes, fixed for every run (a seeded batch must repeat exactly).
inline std::uint64_t Fingerprint(std::string_view text) {
  constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = k ^ (text.size() * 0xC2B2AE3D27D4EB4Full);
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * k;
    h ^= h >> 29;
  }
  std::uint64_t w = 0;
  std::memcpy(&w, p, n);
  h = (h ^ w) * k;
  // The finisher of MurmurHash3: every input bit reaches every output bit.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// Where a table's memory comes from: zeroed memory of at least bytes (nullptr when there is
// none), and its release with the same size.
struct LargeMemory {
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* memory, std::size_t bytes);
};
inline constexpr LargeMemory kHeapMemory = {[](std::size_t bytes) { return std::calloc(bytes, 1); },
                                            [](void* memory, std::size_t) { std::free(memory); }};

class FingerprintSet {
 public:
  // Room for capacity fingerprints, at most two thirds full; throws std::bad_alloc when the
  // table cannot be had. A front end can give memory that the system zeroes page by page as it
  // is touched, in huge pages: the table is read at random, and small pages cost a fault and a
  // TLB miss for almost every insert.
  explicit FingerprintSet(std::uint64_t capacity, LargeMemory memory = kHeapMemory) : memory_(memory) {
    std::uint64_t bytes = TableBytes(capacity);
    if (bytes == UINT64_MAX || bytes > SIZE_MAX) throw std::bad_alloc();
    size_ = static_cast<std::size_t>(bytes / sizeof(std::uint64_t));
    slots_ = static_cast<std::uint64_t*>(memory_.allocate(size_ * sizeof(std::uint64_t)));
    if (!slots_) throw std::bad_alloc();
  }
  // The bytes of the table for capacity fingerprints, all it ever takes; UINT64_MAX when that
  // is more than 64 bits can count.
  static constexpr std::uint64_t TableBytes(std::uint64_t capacity) {
    std::uint64_t slots = capacity + capacity / 2 + 16;
    if (slots < capacity || slots > UINT64_MAX / sizeof(std::uint64_t)) return UINT64_MAX;
    return slots * sizeof(std::uint64_t);
  }

  ~FingerprintSet() { memory_.release(slots_, size_ * sizeof(std::uint64_t)); }
  FingerprintSet(const FingerprintSet&) = delete;
  FingerprintSet& operator=(const FingerprintSet&) = delete;

  // True when the fingerprint was not in the set and now is.
  bool Insert(std::uint64_t fingerprint) {
    if (fingerprint == 0) fingerprint = 1;  // 0 marks a free slot
    for (std::size_t i = Home(fingerprint);;) {
      std::uint64_t held = slots_[i];
      if (held == fingerprint) return false;
      if (held == 0) {
        slots_[i] = fingerprint;
        return true;
      }
      if (++i == size_) i = 0;
    }
  }

  bool Contains(std::uint64_t fingerprint) const {
    if (fingerprint == 0) fingerprint = 1;
    for (std::size_t i = Home(fingerprint);;) {
      std::uint64_t held = slots_[i];
      if (held == fingerprint) return true;
      if (held == 0) return false;
      if (++i == size_) i = 0;
    }
  }

  // Brings the fingerprint's first slot towards the cache ahead of its Insert.
  void Prefetch(std::uint64_t fingerprint) const {
#if defined(__GNUC__)
    __builtin_prefetch(slots_ + Home(fingerprint == 0 ? 1 : fingerprint), 1);
#endif
  }

 private:
  // The high half of fingerprint * size_: a slot from 0 to size_ - 1.
  std::size_t Home(std::uint64_t fingerprint) const {
#if defined(__SIZEOF_INT128__)
    return static_cast<std::size_t>((static_cast<unsigned __int128>(fingerprint) * size_) >> 64);
#else
    std::uint64_t n = size_;
    std::uint64_t a = fingerprint >> 32, b = fingerprint & 0xFFFFFFFFu, c = n >> 32, d = n & 0xFFFFFFFFu;
    std::uint64_t bd = b * d, ad = a * d, bc = b * c;
    std::uint64_t middle = (bd >> 32) + (ad & 0xFFFFFFFFu) + (bc & 0xFFFFFFFFu);
    return static_cast<std::size_t>(a * c + (ad >> 32) + (bc >> 32) + (middle >> 32));
#endif
  }

  LargeMemory memory_;
  std::uint64_t* slots_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace nickname
