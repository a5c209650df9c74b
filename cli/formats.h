// The formats nicknames go out in, one writer each: a writer owns its separators, its quoting and
// its fast path, and turns one chunk's nicknames into bytes, on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "drawer.h"
#include "plan.h"

namespace nickgen {

class PinyinReader;
class Utf8Encoder;

// Bytes a writer may read past the start of a nickname, and write past the end of what it makes:
// a short nickname is copied or converted a fixed length at a time, which is a few moves, where
// a copy of its own length would branch on the random lengths.
inline constexpr std::size_t kSlack = 32;

// One chunk's nicknames (GBK) in batch order, each readable kSlack bytes past its start.
struct ChunkRows {
  std::span<const std::string_view> nicknames;
  const std::uint32_t* heads = nullptr;  // with readings: the bytes of each nickname's head
  std::uint64_t firstId = 1;             // the first nickname's ID; IDs count from 1
};

// What a writer made of a chunk.
struct Formatted {
  std::string_view bytes;
  // In the export format: the nicknames before the chunk's first that is not empty, and whether
  // there is one.
  std::uint64_t leadingEmpty = 0;
  bool anyNonEmpty = false;
};

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // The most bytes the rows of nicknames of bytes bytes in all can take, slack included.
  virtual std::uint64_t Room(std::uint64_t bytes, std::uint64_t rows) const = 0;
  // Writes the rows at out, which has Room for them.
  virtual Formatted Write(const ChunkRows& rows, char* out) const = 0;
  // What goes out before a chunk's bytes, in chunk order, given whether a nickname that is not
  // empty went out before: only the export format's line breaks depend on what came before.
  virtual void Joint(const Formatted&, bool /*written*/, std::string& /*bytes*/) const {}
};

// The writer of the plan's format for the drawer's nicknames. encoder (for UTF-8 output) and
// pinyin (for readings) may be null; both outlive the writer.
std::unique_ptr<RowWriter> MakeRowWriter(const Plan& plan, const nickname::NicknameDrawer& drawer,
                                         const Utf8Encoder* encoder, const PinyinReader* pinyin);

}  // namespace nickgen
