#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "batch.h"
#include "characters.h"
#include "codec.h"
#include "draw.h"
#include "file_replacement.h"
#include "fingerprint_set.h"
#include "options.h"
#include "pinyin.h"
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

// The characters the options allow: the pool less what --exclude and --exclude-file leave out.
// nullopt, with the problem, when the options cannot be met.
std::optional<Characters> Choose(const Options& options, const GenerationOptions& generation,
                                 std::string& problem) {
  std::vector<char32_t> han;
  for (const std::string& text : options.exclude) {
    auto found = HanCharacters(text);
    if (!found) {
      problem = "--exclude holds text that is not UTF-8";
      return std::nullopt;
    }
    han.insert(han.end(), found->begin(), found->end());
  }
  if (options.excludeFile) {
    std::filesystem::path path(std::u8string(options.excludeFile->begin(), options.excludeFile->end()));
    std::error_code ec;
    std::string contents;
    bool read = false;
    if (!std::filesystem::is_directory(path, ec)) {  // a folder opens, then fails to read
      try {
        std::ifstream in(path, std::ios::binary);
        contents.assign(std::istreambuf_iterator<char>(in), {});
        read = in.good() || in.eof();
      } catch (const std::ios_base::failure&) {
      }
    }
    if (!read) {
      problem = "cannot read --exclude-file '" + *options.excludeFile + "'";
      return std::nullopt;
    }
    auto found = ExcludedInFile(contents);
    if (!found) {
      problem = "--exclude-file '" + *options.excludeFile + "' is not UTF-8 text";
      return std::nullopt;
    }
    han.insert(han.end(), found->begin(), found->end());
  }
  std::set<std::uint16_t> excluded;
  for (char32_t c : han) {
    // A character GBK cannot hold is in no nickname anyway.
    auto gbk = Utf8ToGbk(Utf8Of(c));
    if (gbk && gbk->size() == 2) excluded.insert(CodeAt(*gbk, 0));
  }
  Characters characters = ChooseCharacters(options.chars, excluded);
  for (auto [name, text] :
       {std::pair{"--prefix", &generation.PrefixText}, {"--suffix", &generation.SuffixText}}) {
    if (auto code = characters.FirstExcluded(*text)) {
      const char bytes[2] = {static_cast<char>(*code >> 8), static_cast<char>(*code & 0xFF)};
      problem = std::string(name) + " holds " + GbkToUtf8(std::string_view(bytes, 2)) +
                ", which --exclude leaves out";
      return std::nullopt;
    }
  }
  if (characters.body.empty()) {
    problem = "--exclude leaves no character of the --chars pool";
    return std::nullopt;
  }
  return characters;
}

// The distinct heads the options can give (GBK).
std::vector<std::string> Heads(nickname::HeadKind head, const std::string& prefix,
                               const Characters& characters) {
  switch (head) {
    case nickname::HeadKind::None:
      return {std::string()};
    case nickname::HeadKind::Prefix:
      return {prefix};
    default:
      return SurnamesLeft(head, characters);
  }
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

  std::string problem;
  auto characters = Choose(options, generation, problem);
  if (!characters) return Fail(err, 2, problem);
  std::vector<std::string> heads = Heads(options.head, generation.PrefixText, *characters);
  if (heads.empty())
    return Fail(err, 2, "every surname of that --head holds a character --exclude leaves out");

  try {
    std::unique_ptr<FingerprintSet> seen;
    if (options.unique) {
      std::uint64_t distinct =
          DistinctNicknames(heads, generation.LengthBound1, generation.LengthBound2, characters->body);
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

    NicknameDrawer drawer(options.head, generation, &*characters);
    BatchSettings settings;
    settings.count = options.count;
    settings.drawer = &drawer;
    settings.head = options.head;
    settings.seed = options.seed ? *options.seed : sys::EntropySeed();
    settings.jobs = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
    settings.unique = seen.get();
    settings.format = !options.format ? (options.output ? Format::Export : Format::Lines)
                      : *options.format == OutputFormat::Tsv   ? Format::Tsv
                      : *options.format == OutputFormat::Csv   ? Format::Csv
                      : *options.format == OutputFormat::Jsonl ? Format::Jsonl
                                                               : Format::Lines;
    bool gbk = settings.format == Format::Export ||
               (options.encoding == Encoding::Gbk && settings.format != Format::Jsonl);
    // Every code a nickname can hold: the body's, the prefix's and the suffix's.
    std::vector<std::uint16_t> codes = characters->body;
    for (const std::string* text : {&generation.PrefixText, &generation.SuffixText}) {
      for (std::uint16_t code : CodesOf(*text)) codes.push_back(code);
    }
    std::unique_ptr<Utf8Encoder> encoder;
    if (!gbk) {
      std::string bodyText;
      for (std::uint16_t code : characters->body)
        bodyText += {static_cast<char>(code >> 8), static_cast<char>(code)};
      encoder = std::make_unique<Utf8Encoder>(std::initializer_list<std::string_view>{
          nickname::SingleSurnameText, nickname::CompoundSurnameText, nickname::CommonCompoundSurnameText,
          generation.PrefixText, generation.SuffixText, bodyText});
      settings.utf8 = encoder.get();
    }
    std::unique_ptr<PinyinReader> pinyin;
    if (options.pinyin != PinyinStyle::None) {
      pinyin = std::make_unique<PinyinReader>(options.pinyin, gbk, codes);
      settings.pinyin = pinyin.get();
    }
    if (options.showSeed)
      std::fprintf(err, "nickgen: seed %llu\n", static_cast<unsigned long long>(settings.seed));

    // Shown on a terminal, unless the nicknames themselves go to a terminal, where the line would
    // be drawn into the list.
    bool shown = !options.quiet && sys::IsTerminal(err) && (options.output || !sys::IsTerminal(out));
    Progress progress(err, shown, options.count, progressTiming);
    if (options.output) return WriteFile(*options.output, settings, progress, err);
    if (prepareOutput) prepareOutput(gbk);
    return WriteStream(settings, progress, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory");
  }
}

}  // namespace nickgen
