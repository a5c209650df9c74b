#include "formats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "pinyin.h"
#include "text.h"
#include "utf8_encoder.h"

namespace results {

namespace {

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* Id(char* out, std::uint64_t id) { return std::to_chars(out, out + 20, id).ptr; }

bool NeedsQuotes(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }
bool NeedsEscape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// Whether a nickname can hold a byte that needs it: only where the shape says (a character
// without a reading stands for itself in the reading, so readings follow the nicknames).
bool MayHold(const RowShape& shape, bool (*needs)(char)) {
  return shape.anyText || std::any_of(shape.prefix.begin(), shape.prefix.end(), needs) ||
         std::any_of(shape.suffix.begin(), shape.suffix.end(), needs);
}

// A nickname's text in the output's encoding: GBK as it is, or UTF-8 through the encoder.
class TextOut {
 public:
  TextOut(const RowShape& shape, const Utf8Encoder* utf8) : utf8_(utf8) {
    // Short nicknames go a fixed length at a time; made of two-byte codes only, they are
    // converted a fixed number of codes at a time.
    fixed_ = shape.maxBytes <= kSlack;
    if (fixed_ && shape.codesOnly) codes_ = static_cast<std::size_t>(shape.maxBytes / 2);
  }
  char* Put(char* out, std::string_view gbk) const {
    if (utf8_) return codes_ ? utf8_->EncodeCodes(gbk, codes_, out) : utf8_->Encode(gbk, out);
    std::memcpy(out, gbk.data(), fixed_ ? kSlack : gbk.size());
    return out + gbk.size();
  }
  std::uint64_t Most(std::uint64_t bytes, std::uint64_t rows) const {
    return utf8_ ? Utf8Encoder::MaxSize(bytes) + 4 * rows : bytes;
  }

 private:
  const Utf8Encoder* utf8_;
  bool fixed_ = false;
  std::size_t codes_ = 0;
};

// A nickname's reading, when the output has one: as its mark says.
class ReadingOut {
 public:
  explicit ReadingOut(const PinyinReader* pinyin) : pinyin_(pinyin) {}
  explicit operator bool() const { return pinyin_ != nullptr; }
  char* Put(char* out, const ChunkRows& rows, std::size_t i) const {
    return pinyin_->Write(rows.nicknames[i], rows.marks[i], out);
  }
  std::uint64_t Most(std::uint64_t bytes, std::uint64_t rows) const {
    return pinyin_ ? pinyin_->MaxSize(bytes, rows) : 0;
  }

 private:
  const PinyinReader* pinyin_;
};

// Text: nickname [TAB reading] LF. TSV: ID TAB nickname [TAB reading] LF; a prefix or suffix
// holds no tab or line break there.
template <bool kNumbered>
class LinesWriter final : public RowWriter {
 public:
  LinesWriter(TextOut text, ReadingOut reading) : text_(text), reading_(reading) {}
  std::uint64_t Room(std::uint64_t bytes, std::uint64_t rows) const override {
    return text_.Most(bytes, rows) + reading_.Most(bytes, rows) + 23 * rows + kSlack;
  }
  Formatted Write(const ChunkRows& rows, char* out) const override {
    char* const start = out;
    for (std::size_t i = 0; i < rows.nicknames.size(); ++i) {
      if (kNumbered) {
        out = Id(out, rows.firstId + i);
        *out++ = '\t';
      }
      out = text_.Put(out, rows.nicknames[i]);
      if (reading_) {
        *out++ = '\t';
        out = reading_.Put(out, rows, i);
      }
      *out++ = '\n';
    }
    return {{start, static_cast<std::size_t>(out - start)}};
  }

 private:
  TextOut text_;
  ReadingOut reading_;
};

// RFC 4180: a header row, then ID,nickname[,reading] and the line ending. A field holding a comma,
// a quote or a line break is quoted, its quotes doubled; no GBK trail byte is one of those. The
// header, a byte order mark and the line ending are the style's.
class CsvWriter final : public RowWriter {
 public:
  CsvWriter(TextOut text, ReadingOut reading, bool special, const CsvStyle& style)
      : text_(text), reading_(reading), special_(special), style_(style) {}
  std::uint64_t Room(std::uint64_t bytes, std::uint64_t rows) const override {
    std::uint64_t fields = text_.Most(bytes, rows) + reading_.Most(bytes, rows);
    std::uint64_t header = 3 + style_.headerWithReading.size() + style_.lineEnd.size();
    return (special_ ? 2 * fields + 4 * rows : fields) + (22 + style_.lineEnd.size()) * rows + header +
           kSlack;
  }
  Formatted Write(const ChunkRows& rows, char* out) const override {
    char* const start = out;
    std::string scratch;
    if (rows.firstId == 1) {
      if (style_.byteOrderMark) out = Put(out, "\xEF\xBB\xBF");
      out = Put(Put(out, reading_ ? style_.headerWithReading : style_.header), style_.lineEnd);
    }
    for (std::size_t i = 0; i < rows.nicknames.size(); ++i) {
      out = Id(out, rows.firstId + i);
      *out++ = ',';
      char* field = out;
      out = Quoted(field, text_.Put(field, rows.nicknames[i]), scratch);
      if (reading_) {
        *out++ = ',';
        field = out;
        out = Quoted(field, reading_.Put(field, rows, i), scratch);
      }
      out = Put(out, style_.lineEnd);
    }
    return {{start, static_cast<std::size_t>(out - start)}};
  }

 private:
  // The field from start to end, quoted in place where it needs it; returns its new end.
  char* Quoted(char* start, char* end, std::string& scratch) const {
    if (!special_ || std::none_of(start, end, NeedsQuotes)) return end;
    scratch.assign(start, end);
    *start++ = '"';
    for (char c : scratch) {
      if (c == '"') *start++ = '"';
      *start++ = c;
    }
    *start++ = '"';
    return start;
  }

  TextOut text_;
  ReadingOut reading_;
  bool special_;  // a nickname can hold what needs quotes
  CsvStyle style_;
};

// JSON lines, UTF-8: {"id":N,"nickname":"…"[,"pinyin":"…"]} LF, quotes, backslashes and control
// characters escaped.
class JsonlWriter final : public RowWriter {
 public:
  JsonlWriter(TextOut text, ReadingOut reading, bool special)
      : text_(text), reading_(reading), special_(special) {}
  std::uint64_t Room(std::uint64_t bytes, std::uint64_t rows) const override {
    std::uint64_t fields = text_.Most(bytes, rows) + reading_.Most(bytes, rows);
    return (special_ ? 6 * fields : fields) + 56 * rows + kSlack;
  }
  Formatted Write(const ChunkRows& rows, char* out) const override {
    char* const start = out;
    std::string scratch;
    for (std::size_t i = 0; i < rows.nicknames.size(); ++i) {
      out = Id(Put(out, "{\"id\":"), rows.firstId + i);
      char* field = Put(out, ",\"nickname\":\"");
      out = Escaped(field, text_.Put(field, rows.nicknames[i]), scratch);
      if (reading_) {
        field = Put(out, "\",\"pinyin\":\"");
        out = Escaped(field, reading_.Put(field, rows, i), scratch);
      }
      out = Put(out, "\"}\n");
    }
    return {{start, static_cast<std::size_t>(out - start)}};
  }

 private:
  // The string from start to end, escaped in place where it needs it; returns its new end.
  char* Escaped(char* start, char* end, std::string& scratch) const {
    if (!special_ || std::none_of(start, end, NeedsEscape)) return end;
    scratch.assign(start, end);
    for (char c : scratch) {
      if (!NeedsEscape(c)) {
        *start++ = c;
      } else if (c == '"' || c == '\\') {
        *start++ = '\\';
        *start++ = c;
      } else {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
        start = Put(start, std::string_view(escaped, 6));
      }
    }
    return start;
  }

  TextOut text_;
  ReadingOut reading_;
  bool special_;  // a nickname can hold what needs escapes
};

// The window's export: GBK, CR LF between nicknames and none after the last; an empty nickname
// adds a line break only once a nickname that is not empty went before, as ExportText grows.
class ExportWriter final : public RowWriter {
 public:
  explicit ExportWriter(TextOut text) : text_(text) {}
  std::uint64_t Room(std::uint64_t bytes, std::uint64_t rows) const override {
    return text_.Most(bytes, rows) + nickname::kNicknameBreak.size() * rows + kSlack;
  }
  Formatted Write(const ChunkRows& rows, char* out) const override {
    char* const start = out;
    Formatted made;
    for (std::string_view nickname : rows.nicknames) {
      if (made.anyNonEmpty) {
        out = Put(out, nickname::kNicknameBreak);
      } else if (nickname.empty()) {
        ++made.leadingEmpty;
      }
      out = text_.Put(out, nickname);
      made.anyNonEmpty = made.anyNonEmpty || !nickname.empty();
    }
    made.bytes = {start, static_cast<std::size_t>(out - start)};
    return made;
  }
  void Joint(const Formatted& chunk, bool written, std::string& bytes) const override {
    if (!written) return;
    for (std::uint64_t n = chunk.leadingEmpty + (chunk.anyNonEmpty ? 1 : 0); n > 0; --n)
      bytes += nickname::kNicknameBreak;
  }

 private:
  TextOut text_;
};

}  // namespace

std::unique_ptr<RowWriter> MakeRowWriter(Format format, const RowShape& shape, const Utf8Encoder* encoder,
                                         const PinyinReader* pinyin, const CsvStyle& csv) {
  TextOut text(shape, encoder);
  ReadingOut reading(pinyin);
  switch (format) {
    case Format::Text:
      return std::make_unique<LinesWriter<false>>(text, reading);
    case Format::Tsv:
      return std::make_unique<LinesWriter<true>>(text, reading);
    case Format::Csv:
      return std::make_unique<CsvWriter>(text, reading, MayHold(shape, NeedsQuotes), csv);
    case Format::Jsonl:
      return std::make_unique<JsonlWriter>(text, reading, MayHold(shape, NeedsEscape));
    case Format::Export:
      return std::make_unique<ExportWriter>(TextOut(shape, nullptr));
  }
  return nullptr;  // not reached: every format has its case (-Werror=switch)
}

}  // namespace results
