// The formats nicknames go out in, one writer each: a writer owns its separators, its quoting and
// its fast path, and turns the nicknames of a chunk into bytes, on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "reading_mark.h"
#include "text.h"

namespace results {

class PinyinReader;
class Utf8Encoder;

enum class Format {
  Text,    // nickname LF (with a reading: nickname TAB reading LF)
  Tsv,     // ID TAB nickname [TAB reading] LF, from 1
  Csv,     // RFC 4180: a header row, then ID,nickname[,reading] CR LF, quoted where needed
  Jsonl,   // {"id":N,"nickname":"…"[,"pinyin":"…"]} LF
  Export,  // the window's export: CR LF between nicknames, none after the last
};
// Every format, in the order of the enum.
inline constexpr std::array kFormats = {Format::Text, Format::Tsv, Format::Csv, Format::Jsonl,
                                        Format::Export};
static_assert(static_cast<std::size_t>(kFormats.back()) + 1 == kFormats.size(),
              "kFormats lists every format");

// Bytes a writer may read past the start of a nickname, and write past the end of what it makes:
// a short nickname is copied or converted a fixed length at a time, which is a few moves, where
// a copy of its own length would branch on the random lengths.
inline constexpr std::size_t kSlack = 32;

// What a writer may take for granted of the nicknames it writes.
struct RowShape {
  // The longest nickname. Up to kSlack bytes, every nickname is readable kSlack bytes past its
  // start, and is read a fixed length at a time.
  std::uint64_t maxBytes = UINT64_MAX;
  bool codesOnly = false;  // made of two-byte codes only
  // Where a byte that CSV quotes or JSON escapes can stand: only in these (a prefix and a suffix;
  // bodies and readings hold none), or anywhere.
  std::string_view prefix, suffix;
  bool anyText = false;
};

// A CSV file's own parts: the header row (UTF-8, without its line ending) with and without the
// readings' column, a byte order mark first or not, and the line ending.
struct CsvStyle {
  std::string_view header, headerWithReading;
  bool byteOrderMark = false;
  std::string_view lineEnd = nickname::kNicknameBreak;
};
inline constexpr CsvStyle kNickgenCsv = {"id,nickname", "id,nickname,pinyin"};

// One chunk's nicknames (GBK) in order.
struct ChunkRows {
  std::span<const std::string_view> nicknames;
  const nickname::ReadingMark* marks = nullptr;  // with readings: how each one is read
  std::uint64_t firstId = 1;                     // the first nickname's ID; IDs count from 1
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

// The writer of a format. encoder (for UTF-8 text) and pinyin (for readings) may be null; both
// outlive the writer. The export format is GBK and has no readings.
std::unique_ptr<RowWriter> MakeRowWriter(Format format, const RowShape& shape, const Utf8Encoder* encoder,
                                         const PinyinReader* pinyin, const CsvStyle& csv = kNickgenCsv);

}  // namespace results
