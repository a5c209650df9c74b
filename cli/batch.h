// A batch of nicknames made in chunks, on one thread or several, and written strictly in
// order: the same bytes whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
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

// Where the bytes go: writes every byte, or gives false.
using Output = std::function<bool(std::string_view bytes)>;

struct BatchSettings {
  std::uint64_t count = 0;
  const nickname::NicknameDrawer* drawer = nullptr;
  std::uint64_t seed = 0;  // nickname k of chunk n draws from NicknameStream(ChunkKey(seed, n), k)
  unsigned jobs = 1;       // threads that make nicknames; 1: all on the calling thread
  nickname::FingerprintSet* unique = nullptr;  // when given, no nickname twice (room for count)
  const results::RowWriter* writer = nullptr;  // the output's format
  bool surnames = false;                       // the writer reads each nickname's table surname
};

enum class BatchStatus { Done, WriteFailed, OutOfMemory, Interrupted };

// Makes the batch and writes it, stopping every thread at the first failed write or at an
// interruption. The progress display counts what is written.
BatchStatus MakeBatch(const BatchSettings& settings, const Output& out, Progress& progress);

}  // namespace nickgen
