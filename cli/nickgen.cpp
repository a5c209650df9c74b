#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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
  explicit Sink(std::FILE* file) : file_(file) { buffer_.reserve(kFlushAt + 4096); }
  std::string& buffer() { return buffer_; }
  bool FlushIfFull() { return buffer_.size() < kFlushAt || Write(); }
  // Writes what is buffered and flushes the stream.
  bool Finish() { return Write() && std::fflush(file_) == 0; }

 private:
  bool Write() {
    bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
    return ok;
  }

  static constexpr std::size_t kFlushAt = 1 << 16;
  std::FILE* file_;
  std::string buffer_;
};

// GBK to UTF-8, one character at a time through a cache filled on first sight of a code.
class Utf8Encoder {
 public:
  void Append(std::string_view gbk, std::string& out) {
    for (std::size_t i = 0; i < gbk.size();) {
      unsigned char lead = static_cast<unsigned char>(gbk[i]);
      if (lead < 0x80) {
        out.push_back(static_cast<char>(lead));
        ++i;
        continue;
      }
      if (i + 1 >= gbk.size()) {
        out.push_back('?');
        break;
      }
      Entry& entry = entries_[lead << 8 | static_cast<unsigned char>(gbk[i + 1])];
      if (entry.length == 0) {
        std::string utf8 = GbkToUtf8(gbk.substr(i, 2));
        if (utf8.empty() || utf8.size() > sizeof entry.bytes) utf8.assign(1, '?');
        entry.length = static_cast<unsigned char>(utf8.size());
        std::memcpy(entry.bytes, utf8.data(), utf8.size());
      }
      out.append(entry.bytes, entry.length);
      i += 2;
    }
  }

 private:
  struct Entry {
    unsigned char length = 0;
    char bytes[4] = {};
  };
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
  std::FILE* file = OpenForWriting(temporary);
  if (!file) {
    return Fail(err, 1, "cannot write '" + shown + "': " + std::strerror(errno));
  }
  Sink sink(file);
  bool written = false;
  bool ok = true;
  for (std::uint64_t i = 0; i < options.count && ok; ++i) {
    std::string nickname = nickname::MakeNickname(options.head, generation);
    if (written) sink.buffer().append("\r\n");
    sink.buffer().append(nickname);
    written = written || !nickname.empty();
    ok = sink.FlushIfFull();
  }
  ok = sink.Finish() && ok;
  int savedErrno = errno;
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (!ok) {
    std::filesystem::remove(temporary, ec);
    return Fail(err, 1, "cannot write '" + shown + "': " + std::strerror(savedErrno ? savedErrno : EIO));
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
  bool ok = true;
  for (std::uint64_t i = 1; i <= options.count && ok; ++i) {
    std::string nickname = nickname::MakeNickname(options.head, generation);
    std::string& buffer = sink.buffer();
    if (options.numbered) buffer.append(std::to_string(i)).push_back('\t');
    if (options.encoding == Encoding::Gbk) {
      buffer.append(nickname);
    } else {
      encoder.Append(nickname, buffer);
    }
    buffer.push_back('\n');
    ok = sink.FlushIfFull();
  }
  if (!ok || !sink.Finish()) {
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
  if (options.output) return WriteExportFile(options, generation, err);
  if (prepareOutput) prepareOutput(options.encoding == Encoding::Gbk);
  return WriteStandardOutput(options, generation, out, err);
}

}  // namespace nickgen
