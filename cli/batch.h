// A batch of nicknames made in chunks, on one thread or several, and written strictly in
// order: the same bytes whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "drawer.h"
#include "fingerprint_set.h"
#include "formats.h"

namespace nickgen {

class Progress;

// The most nicknames in a chunk, and the most bytes of nicknames a chunk is planned for.
inline constexpr std::uint32_t kChunkNicknames = 32768;
inline constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 20;

// Nicknames per chunk: kChunkNicknames, fewer when long nicknames would pass kChunkBytes, at
// least 1. It follows from the longest nickname alone, never from the threads or the output.
std::uint32_t ChunkSize(std::uint64_t maxNicknameBytes);

// The most bytes the chunks in flight may take together (drawn, kept and formatted, in every
// format), --unique's table apart: the threads take fewer chunks at a time, and fewer threads
// start, when the chunks are large. The chunks themselves never change.
inline constexpr std::uint64_t kInFlightBytes = std::uint64_t{64} << 20;

// How a batch is made on several threads: chunks held at once (each being made, or made and
// waiting to be written), and the threads that make them.
struct Lanes {
  std::uint64_t slots = 0;
  unsigned threads = 0;
};
// For jobs threads asked for (more than 1) and chunks of chunkBytes at most: two slots a thread
// while kInFlightBytes allows, at least two, and a thread for each slot but the one the writer
// holds.
Lanes LanesFor(unsigned jobs, std::uint64_t chunkBytes);

// Where the bytes go: writes every byte, or gives false.
using Output = std::function<bool(std::string_view bytes)>;

struct BatchSettings {
  std::uint64_t count = 0;
  const nickname::NicknameDrawer* drawer = nullptr;
  std::uint64_t seed = 0;  // nickname k of chunk n draws from NicknameStream(ChunkKey(seed, n), k)
  unsigned jobs = 1;       // threads that make nicknames; 1: all on the calling thread
  nickname::FingerprintSet* unique = nullptr;  // when given, no nickname twice (room for count)
  const results::RowWriter* writer = nullptr;  // the output's format
  bool marks = false;                          // the writer reads how each nickname is read
  // Taken names no nickname may be, without --unique (whose table then holds them first).
  const nickname::FingerprintSet* taken = nullptr;
  // Draws in a row that give no acceptable new nickname before the batch ends (Exhausted).
  std::uint64_t fruitless = UINT64_MAX;
  std::string acceptable;  // what the nicknames must be, for the message: "without a blocked word"
};

// Exhausted: the batch ended where fruitless draws in a row gave nothing acceptable; what came
// before that nickname was written.
enum class BatchStatus { Done, WriteFailed, OutOfMemory, Interrupted, Exhausted };

// Makes the batch and writes it, stopping every thread at the first failed write or at an
// interruption. The progress display counts what is written.
BatchStatus MakeBatch(const BatchSettings& settings, const Output& out, Progress& progress);

}  // namespace nickgen
