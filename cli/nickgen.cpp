#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string_view>
#include <thread>

#include "batch.h"
#include "codec.h"
#include "draw.h"
#include "file_replacement.h"
#include "fingerprint_set.h"
#include "options.h"
#include "progress.h"
#include "space.h"
#include "surname_tables.h"
#include "system.h"
#include "utf8_encoder.h"

namespace nickgen {

namespace {

using nickname::GenerationOptions;

int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "nickgen: %s\n", message.c_str());
  return code;
}

// Standard output, or whatever stream the caller gives.
class StreamOutput : public Output {
 public:
  explicit StreamOutput(std::FILE* stream) : stream_(stream) {}
  bool Write(std::string_view bytes) override {
    error_ = sys::WriteAll(stream_, bytes);
    return error_ == 0;
  }
  // Writes out what the stream still holds.
  bool Flush() {
    errno = 0;
    if (std::fflush(stream_) == 0) return true;
    error_ = errno ? errno : EIO;
    return false;
  }
  std::string Problem() const { return std::strerror(error_ ? error_ : EIO); }

 private:
  std::FILE* stream_;
  int error_ = 0;
};

// -o: the file is replaced only once it is whole, as the window's export replaces it.
class FileOutput : public Output {
 public:
  explicit FileOutput(results::FileReplacement& file) : file_(file) {}
  bool Write(std::string_view bytes) override { return file_.Write(bytes); }

 private:
  results::FileReplacement& file_;
};

// The exit code and message for how a batch ended; shown names the output.
int Ended(std::FILE* err, BatchStatus status, const std::string& shown, const std::string& problem) {
  switch (status) {
    case BatchStatus::Done:
      return 0;
    case BatchStatus::Interrupted:
      sys::InterruptionHandled();
      return sys::InterruptedExitCode(sys::Interruption());
    case BatchStatus::OutOfMemory:
      return Fail(err, 1, "out of memory");
    case BatchStatus::WriteFailed:
      break;
  }
  return Fail(err, 1, "cannot write " + shown + ": " + problem);
}

int WriteFile(const std::string& name, const BatchSettings& settings, Progress& progress, std::FILE* err) {
  const std::string shown = "'" + name + "'";
  results::FileReplacement file(std::filesystem::path(std::u8string(name.begin(), name.end())));
  if (!file.ok()) return Fail(err, 1, "cannot write " + shown + ": " + file.problem());
  FileOutput output(file);
  BatchStatus status = MakeBatch(settings, output, progress);
  progress.Finish();
  if (status == BatchStatus::Done && !file.Commit()) status = BatchStatus::WriteFailed;
  if (status != BatchStatus::Done) file.Abandon();  // the old file stays, no temporary file is left
  return Ended(err, status, shown, file.problem());
}

int WriteStream(const BatchSettings& settings, Progress& progress, std::FILE* out, std::FILE* err) {
  sys::WidenPipe(out);
  StreamOutput output(out);
  BatchStatus status = MakeBatch(settings, output, progress);
  progress.Finish();
  if (status == BatchStatus::Done && !output.Flush()) status = BatchStatus::WriteFailed;
  if (status == BatchStatus::WriteFailed && sys::Interruption()) status = BatchStatus::Interrupted;
  return Ended(err, status, "to standard output", output.Problem());
}

}  // namespace

int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               void (*prepareOutput)(bool gbk)) {
  return RunNickgen(args, out, err, prepareOutput, ProgressTiming{});
}

int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               void (*prepareOutput)(bool gbk), const ProgressTiming& progressTiming) {
  ParseResult parsed = ParseArguments(args);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) return Fail(err, 2, parsed.error + " (see nickgen --help)");
  if (options.help) return std::fputs(HelpText().c_str(), out) < 0 ? 1 : 0;
  if (options.version) return std::fputs("nickgen " NICKNAME_VERSION "\n", out) < 0 ? 1 : 0;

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

  try {
    std::unique_ptr<FingerprintSet> seen;
    if (options.unique) {
      std::uint64_t distinct = DistinctNicknames(options.head, generation.PrefixText, generation.LengthBound1,
                                                 generation.LengthBound2);
      if (options.count > distinct) {
        return Fail(err, 2,
                    "--unique: these options give only " + std::to_string(distinct) + " distinct nickname" +
                        (distinct == 1 ? "" : "s") + ", fewer than the " + std::to_string(options.count) +
                        " asked for");
      }
      try {
        seen = std::make_unique<FingerprintSet>(options.count);
      } catch (const std::bad_alloc&) {
        return Fail(err, 1, "out of memory (--unique keeps 12 bytes for each nickname)");
      }
    }

    NicknameDrawer drawer(options.head, generation);
    BatchSettings settings;
    settings.count = options.count;
    settings.drawer = &drawer;
    settings.seed = options.seed ? *options.seed : sys::EntropySeed();
    settings.jobs = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
    settings.unique = seen.get();
    settings.format = options.output ? Format::Export : options.numbered ? Format::Numbered : Format::Lines;
    std::unique_ptr<Utf8Encoder> encoder;
    if (!options.output && options.encoding == Encoding::Utf8) {
      encoder = std::make_unique<Utf8Encoder>(std::initializer_list<std::string_view>{
          nickname::SingleSurnameText, nickname::CompoundSurnameText, nickname::CommonCompoundSurnameText,
          generation.PrefixText, generation.SuffixText});
      settings.utf8 = encoder.get();
    }
    if (options.showSeed)
      std::fprintf(err, "nickgen: seed %llu\n", static_cast<unsigned long long>(settings.seed));

    // Shown on a terminal, unless the nicknames themselves go to a terminal, where the line would
    // be drawn into the list.
    bool shown = !options.quiet && sys::IsTerminal(err) && (options.output || !sys::IsTerminal(out));
    Progress progress(err, shown, options.count, progressTiming);
    if (options.output) return WriteFile(*options.output, settings, progress, err);
    if (prepareOutput) prepareOutput(options.encoding == Encoding::Gbk);
    return WriteStream(settings, progress, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory");
  }
}

}  // namespace nickgen
