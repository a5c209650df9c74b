// A batch of nicknames made in chunks, on one thread or several, and written strictly in
// order: the same bytes whatever the number of threads.
#pragma once

#include <cstdint>
#include <string_view>

#include "draw.h"

namespace nickgen {

class FingerprintSet;
class Progress;
class Utf8Encoder;

// The most nicknames in a chunk, and the most bytes of nicknames a chunk is planned for.
inline constexpr std::uint32_t kChunkNicknames = 32768;
inline constexpr std::uint64_t kChunkBytes = std::uint64_t{1} << 20;

// Nicknames per chunk: kChunkNicknames, fewer when long nicknames would pass kChunkBytes, at
// least 1. It follows from the longest nickname alone, never from the threads or the output.
std::uint32_t ChunkSize(std::uint64_t maxNicknameBytes);

enum class Format {
  Lines,   // nickname LF (with a reading: nickname TAB reading LF)
  Tsv,     // ID TAB nickname [TAB reading] LF, from 1
  Csv,     // RFC 4180: a header row, then ID,nickname[,reading] CR LF, quoted where needed
  Jsonl,   // {"id":N,"nickname":"…"[,"pinyin":"…"]} LF, UTF-8
  Export,  // the window's export: CR LF between nicknames, none after the last (GBK)
};

class PinyinReader;

// Where the bytes go: every byte, or false.
class Output {
 public:
  virtual ~Output() = default;
  virtual bool Write(std::string_view bytes) = 0;
};

struct BatchSettings {
  std::uint64_t count = 0;
  const NicknameDrawer* drawer = nullptr;
  std::uint64_t seed = 0;            // nickname k of chunk n draws from NicknameStream(ChunkKey(seed, n), k)
  unsigned jobs = 1;                 // threads that make nicknames; 1: all on the calling thread
  FingerprintSet* unique = nullptr;  // when given, no nickname twice (room for count)
  Format format = Format::Lines;
  const Utf8Encoder* utf8 = nullptr;     // text in UTF-8 through it, instead of GBK (not for Export)
  const PinyinReader* pinyin = nullptr;  // a reading beside each nickname, in the output's encoding
  nickname::HeadKind head = nickname::HeadKind::None;  // what the drawer's heads are
};

enum class BatchStatus { Done, WriteFailed, OutOfMemory, Interrupted };

// Makes the batch and writes it, stopping every thread at the first failed write or at an
// interruption. The progress display counts what is written.
BatchStatus MakeBatch(const BatchSettings& settings, Output& out, Progress& progress);

}  // namespace nickgen
