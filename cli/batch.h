// A batch of nicknames made in chunks, on one thread or several, and written strictly in
// order: the same bytes whatever the number of threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "generation.h"

namespace nickgen {

class FingerprintSet;
class Progress;
class Utf8Encoder;

// The most nicknames in a chunk, and the most bytes of nicknames a chunk is planned for.
inline constexpr std::uint32_t kChunkNicknames = 32768;
inline constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 20;

// The most bytes one nickname can take (GBK).
std::uint64_t MaxNicknameBytes(nickname::HeadKind head, const nickname::GenerationOptions& generation);
// Nicknames per chunk: kChunkNicknames, fewer when long nicknames would pass kChunkBytes,
// at least 1. It follows from the options alone, never from the threads or the output.
std::uint32_t ChunkSize(nickname::HeadKind head, const nickname::GenerationOptions& generation);

struct BatchSettings {
  std::uint64_t count = 0;
  nickname::HeadKind head = nickname::HeadKind::None;
  const nickname::GenerationOptions* generation = nullptr;
  // With a seed, chunk n draws from StartDeterministicChunk(seed, n) (the deterministic clock
  // sources must be installed); without, from the clock, seeding once per chunk.
  std::optional<std::uint32_t> seed;
  unsigned jobs = 1;                  // threads that make nicknames; 1: all on the calling thread
  FingerprintSet* unique = nullptr;   // when given, no nickname twice (room for count)
  bool exportFormat = false;          // CR LF between nicknames, none after the last (GBK)
  bool numbered = false;              // ID<TAB> before each line (not with exportFormat)
  const Utf8Encoder* utf8 = nullptr;  // lines in UTF-8 through it, instead of GBK (not with exportFormat)
};

struct BatchResult {
  enum class Status { Done, WriteFailed, OutOfMemory } status = Status::Done;
  int error = 0;  // errno of a failed write
};

// Makes the batch and writes it to out with fwrite, stopping every thread at the first failed
// write. The progress display counts what is written.
BatchResult MakeBatch(const BatchSettings& settings, std::FILE* out, Progress& progress);

}  // namespace nickgen
