#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

#include "codec.h"
#include "options.h"
#include "random.h"

namespace nickgen {

namespace {

using nickname::GenerationOptions;
using nickname::HeadKind;

// Buffered writing to a C stream, stopping at the first failure.
class Sink {
 public:
  explicit Sink(std::FILE* file) : file_(file), buffer_(new char[kCapacity]) {}
  void Append(std::string_view bytes) {
    if (bytes.size() > kCapacity / 2) {  // a huge nickname goes straight through
      if (Write()) ok_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
      return;
    }
    std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
    size_ += bytes.size();
  }
  // Room for n more bytes (n at most half the capacity); Commit tells where writing ended.
  char* Reserve(std::size_t n) {
    if (size_ + n > kCapacity) Write();
    return buffer_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }
  bool ok() const { return ok_; }
  // Writes what is buffered and flushes the stream.
  bool Finish() { return Write() && std::fflush(file_) == 0; }

 private:
  static constexpr std::size_t kCapacity = 1 << 20;

  bool Write() {
    if (ok_ && size_ > 0) ok_ = std::fwrite(buffer_.get(), 1, size_, file_) == size_;
    size_ = 0;
    return ok_;
  }

  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  bool ok_ = true;
};

// GBK to UTF-8, one character at a time through tables: a dense one, made at once, for the
// 43 x 43 block that random bodies come from, and one for every other code, filled on first
// sight of a code.
class Utf8Encoder {
 public:
  Utf8Encoder() {
    std::string block;
    for (unsigned lead = kBlockFirst; lead <= kBlockLast; ++lead) {
      for (unsigned trail = kBlockFirst; trail <= kBlockLast; ++trail) {
        block.push_back(static_cast<char>(lead));
        block.push_back(static_cast<char>(trail));
      }
    }
    // Every code of the block is a hanzi of three UTF-8 bytes; anything else leaves the
    // block to the general table.
    std::string utf8 = GbkToUtf8(block);
    if (utf8.size() == 3 * kBlockSize * kBlockSize) {
      for (std::size_t i = 0; i < kBlockSize * kBlockSize; ++i) {
        std::memcpy(block_[i].bytes, utf8.data() + 3 * i, 3);
        block_[i].length = 3;
      }
    }
  }

  // Writes the UTF-8 form of gbk at next, which has room for 3 * gbk.size() / 2 + 4 bytes;
  // returns the end of what it wrote.
  char* Encode(std::string_view gbk, char* next) {
    for (std::size_t i = 0; i < gbk.size();) {
      unsigned char lead = static_cast<unsigned char>(gbk[i]);
      if (lead < 0x80) {
        *next++ = static_cast<char>(lead);
        ++i;
        continue;
      }
      if (i + 1 >= gbk.size()) {
        *next++ = '?';
        break;
      }
      const Entry& entry = Lookup(lead, static_cast<unsigned char>(gbk[i + 1]));
      std::memcpy(next, entry.bytes, sizeof entry.bytes);
      next += entry.length;
      i += 2;
    }
    return next;
  }

 private:
  static constexpr unsigned kBlockFirst = 0xB0, kBlockLast = 0xDA;
  static constexpr std::size_t kBlockSize = kBlockLast - kBlockFirst + 1;

  struct Entry {
    char bytes[3] = {};
    unsigned char length = 0;
  };

  const Entry& Lookup(unsigned lead, unsigned trail) {
    if (lead - kBlockFirst < kBlockSize && trail - kBlockFirst < kBlockSize) {
      const Entry& entry = block_[(lead - kBlockFirst) * kBlockSize + (trail - kBlockFirst)];
      if (entry.length) return entry;
    }
    Entry& entry = entries_[lead << 8 | trail];
    if (entry.length == 0) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      std::string utf8 = GbkToUtf8(std::string_view(pair, 2));
      // GBK holds only characters of the Basic Multilingual Plane: three bytes at most.
      if (utf8.empty() || utf8.size() > sizeof entry.bytes) utf8.assign(1, '?');
      entry.length = static_cast<unsigned char>(utf8.size());
      std::memcpy(entry.bytes, utf8.data(), utf8.size());
    }
    return entry;
  }

  Entry block_[kBlockSize * kBlockSize];
  std::vector<Entry> entries_ = std::vector<Entry>(1 << 16);
};

std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* OpenForWriting(const std::filesystem::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "nickgen: %s\n", message.c_str());
  return code;
}

// Writes the batch as the window's export does: GBK, CR LF between nicknames, none after the
// last. The bytes go to a new file beside the target, which replaces it only when whole.
int WriteExportFile(const Options& options, const GenerationOptions& generation, std::FILE* err) {
  const std::string& shown = *options.output;
  std::filesystem::path target = PathFromUtf8(shown);
  std::filesystem::path temporary = target;
  temporary += ".nickgen-" + std::to_string(nickname::SystemClockSources().counter()) + ".tmp";
  std::error_code ec;
  auto status = std::filesystem::status(target, ec);
  if (!ec && std::filesystem::is_regular_file(status) &&
      (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none) {
    return Fail(err, 1, "cannot write '" + shown + "': the file is read-only");
  }
  std::FILE* file = OpenForWriting(temporary);
  if (!file) {
    return Fail(err, 1, "cannot write '" + shown + "': " + std::strerror(errno));
  }
  Sink sink(file);
  std::string nickname;
  bool written = false;
  bool outOfMemory = false;
  try {
    for (std::uint64_t i = 0; i < options.count && sink.ok(); ++i) {
      nickname.clear();
      nickname::AppendNickname(nickname, options.head, generation);
      // Like ExportText: a separator only once something was written.
      if (written) sink.Append("\r\n");
      sink.Append(nickname);
      written = written || !nickname.empty();
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;  // the partial file must not stay behind
  }
  errno = 0;
  bool ok = !outOfMemory && sink.Finish();
  int error = errno;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    if (outOfMemory) return Fail(err, 1, "out of memory");
    return Fail(err, 1, "cannot write '" + shown + "': " + std::strerror(error ? error : EIO));
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail(err, 1, "cannot write '" + shown + "': " + ec.message());
  }
  return 0;
}

int WriteStandardOutput(const Options& options, const GenerationOptions& generation, std::FILE* out,
                        std::FILE* err) {
  Sink sink(out);
  Utf8Encoder encoder;
  std::string nickname;
  for (std::uint64_t i = 1; i <= options.count && sink.ok(); ++i) {
    if (options.numbered) sink.Append(std::to_string(i) + '\t');
    nickname.clear();
    nickname::AppendNickname(nickname, options.head, generation);
    if (options.encoding == Encoding::Gbk) {
      sink.Append(nickname);
    } else if (nickname.size() <= 4096) {
      sink.Commit(encoder.Encode(nickname, sink.Reserve(3 * nickname.size() / 2 + 4)));
    } else {
      std::string utf8(3 * nickname.size() / 2 + 4, '\0');
      utf8.resize(static_cast<std::size_t>(encoder.Encode(nickname, utf8.data()) - utf8.data()));
      sink.Append(utf8);
    }
    sink.Append("\n");
  }
  if (!sink.Finish()) {
    return Fail(err, 1, std::string("cannot write to standard output: ") + std::strerror(errno));
  }
  return 0;
}

}  // namespace

int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               void (*prepareOutput)(bool gbk)) {
  ParseResult parsed = ParseArguments(args);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) return Fail(err, 2, parsed.error + " (see nickgen --help)");
  if (options.help) return std::fputs(HelpText, out) < 0 ? 1 : 0;
  if (options.version) return std::fputs("nickgen 1.0.0\n", out) < 0 ? 1 : 0;

  GenerationOptions generation;
  generation.LengthBound1 = options.lengthBound1;
  generation.LengthBound2 = options.lengthBound2;
  if (options.prefix) {
    auto prefix = Utf8ToGbk(*options.prefix);
    if (!prefix) return Fail(err, 2, "--prefix holds a character that GBK cannot hold");
    generation.PrefixText = std::move(*prefix);
  }
  auto suffix = Utf8ToGbk(options.suffix);
  if (!suffix) return Fail(err, 2, "--suffix holds a character that GBK cannot hold");
  generation.SuffixText = std::move(*suffix);

  if (options.seed) nickname::InstallDeterministicClockSources(*options.seed);
  nickname::SeedRandomFromClock();
  try {
    if (options.output) return WriteExportFile(options, generation, err);
    if (prepareOutput) prepareOutput(options.encoding == Encoding::Gbk);
    return WriteStandardOutput(options, generation, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory");
  }
}

}  // namespace nickgen
