#include "nickgen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>

#include "batch.h"
#include "characters.h"
#include "clean_tables.h"
#include "codec.h"
#include "distinct.h"
#include "drawer.h"
#include "file_replacement.h"
#include "fingerprint_set.h"
#include "formats.h"
#include "list_options.h"
#include "options.h"
#include "pinyin.h"
#include "plan.h"
#include "progress.h"
#include "surname_tables.h"
#include "system.h"
#include "utf8_encoder.h"

namespace nickgen {

using results::PinyinReader;
using results::Utf8Encoder;

namespace {

// The message (UTF-8: it may hold the user's own file names and options) as one line.
int Fail(std::FILE* err, int code, const std::string& message) {
  platform::sys::WriteAll(err, "nickgen: " + message + "\n");
  return code;
}

// The exit code and message for how a batch ended; shown names the output.
int Ended(std::FILE* err, BatchStatus status, const BatchSettings& settings, const Progress& progress,
          const std::string& shown, const std::string& problem) {
  switch (status) {
    case BatchStatus::Exhausted:
      return Fail(err, 1,
                  "made " + std::to_string(progress.done()) + " of the " + std::to_string(settings.count) +
                      " nicknames: " + std::to_string(settings.fruitless) + " draws in a row gave none " +
                      settings.acceptable +
                      (shown.front() == '\'' ? "; " + shown + " is left as it was" : ""));
    case BatchStatus::Done:
      return 0;
    case BatchStatus::Interrupted:
      platform::sys::InterruptionHandled();
      return platform::sys::InterruptedExitCode(platform::sys::Interruption());
    case BatchStatus::OutOfMemory:
      return Fail(err, 1, "out of memory (while making the nicknames)");
    case BatchStatus::WriteFailed:
      break;
  }
  return Fail(err, 1, "cannot write " + shown + ": " + problem);
}

int WriteFile(const std::string& name, const BatchSettings& settings, Progress& progress, std::FILE* err) {
  const std::string shown = "'" + name + "'";
  const std::filesystem::path path(std::u8string(name.begin(), name.end()));
  // Opening a FIFO waits for its reader, and leaves nothing to undo: an interruption while it
  // waits ends the program at once. A temporary file is undone when interrupted.
  std::error_code ec;
  const bool fifo = std::filesystem::is_fifo(path, ec);
  if (!fifo) platform::sys::DeferInterruptions();
  results::FileReplacement file(path);
  platform::sys::DeferInterruptions();
  if (!file.ok()) return Fail(err, 1, "cannot write " + shown + ": " + file.problem());
  // Replaced only once it is whole, as the window's export replaces it.
  BatchStatus status = MakeBatch(
      settings, [&file](std::string_view bytes) { return file.Write(bytes); }, progress);
  progress.Finish();
  if (status == BatchStatus::Done && !file.Commit()) status = BatchStatus::WriteFailed;
  if (status != BatchStatus::Done) file.Abandon();  // the old file stays, no temporary file is left
  return Ended(err, status, settings, progress, shown, file.problem());
}

int WriteStream(const BatchSettings& settings, Progress& progress, std::FILE* out, std::FILE* err) {
  platform::sys::DeferInterruptions();  // the threads stop and the progress line goes first
  platform::sys::WidenPipe(out);
  int error = 0;
  auto write = [out, &error](std::string_view bytes) {
    return (error = platform::sys::WriteAll(out, bytes)) == 0;
  };
  BatchStatus status = MakeBatch(settings, write, progress);
  progress.Finish();
  errno = 0;
  if (status == BatchStatus::Done && std::fflush(out) != 0) {  // what the stream still holds
    error = errno ? errno : EIO;
    status = BatchStatus::WriteFailed;
  }
  if (status == BatchStatus::WriteFailed && platform::sys::Interruption()) status = BatchStatus::Interrupted;
  if (status == BatchStatus::WriteFailed && error == EPIPE) return kClosedPipeExitCode;
  return Ended(err, status, settings, progress, "to standard output", std::strerror(error ? error : EIO));
}

// Reads a file (or, named "-", standard input) a block at a time into feed, which takes bytes and
// gives false to stop; false when it cannot be read. However long the file, nothing of it is kept
// but what feed keeps.
bool ReadFileOrInput(const std::string& name, const std::function<bool(std::string_view)>& feed) {
  std::vector<char> block(1 << 16);
  if (name == "-") {
    for (;;) {
      const std::size_t got = std::fread(block.data(), 1, block.size(), stdin);
      if (got > 0 && !feed(std::string_view(block.data(), got))) return true;
      if (got < block.size()) return !std::ferror(stdin);
    }
  }
  std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;  // a folder opens, then fails to read
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bool going = true;
  while (going && in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    going = feed(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
  }
  return !going || in.eof();  // else a read that failed
}

// How much memory, for a message: MiB below a GiB, else GiB.
std::string Amount(std::uint64_t bytes) {
  char text[32];
  if (bytes < (std::uint64_t{1} << 30)) {
    std::snprintf(text, sizeof text, "%.0f MiB", static_cast<double>(bytes) / (1 << 20));
  } else {
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1 << 30));
  }
  return text;
}

// The table of fingerprints for --unique's nicknames and the taken names, or for the taken names
// alone; the problem when it is more than the process can have: the table is made whole before
// the first nickname, and never grows.
std::string FingerprintTable(std::uint64_t count, bool unique, std::uint64_t taken,
                             std::unique_ptr<nickname::FingerprintSet>& table) {
  // Besides the table: the chunks, the output's buffers and the program itself.
  constexpr std::uint64_t kBeside = std::uint64_t{64} << 20;
  const std::uint64_t entries = unique ? (count > UINT64_MAX - taken ? UINT64_MAX : count + taken) : taken;
  const std::uint64_t bytes = nickname::FingerprintSet::TableBytes(entries);
  const std::uint64_t available = platform::sys::MemoryAvailable();
  const std::uint64_t needed = bytes > UINT64_MAX - kBeside ? UINT64_MAX : bytes + kBeside;
  std::string what = unique ? std::to_string(count) + " nicknames" : "";
  if (taken) what += (unique ? " and " : "") + std::to_string(taken) + " taken names";
  const std::string refusal = std::string(unique ? "--unique" : "--exclude-names") + " needs " +
                              Amount(needed) + " of memory for " + what + " (12 bytes each), and " +
                              Amount(available) + " is available";
  // A margin of an eighth of what is available: the system and other programs go on.
  if (available != UINT64_MAX && needed > available - available / 8) return refusal;
  try {
    table = std::make_unique<nickname::FingerprintSet>(
        entries, nickname::LargeMemory{platform::sys::AllocateLarge, platform::sys::FreeLarge});
  } catch (const std::bad_alloc&) {
    return refusal;
  }
  return {};
}

// What a nickname must be to be given, for the message of a batch that ran out of draws.
std::string Acceptable(bool words, bool taken, bool unique) {
  std::vector<std::string> parts;
  if (words) parts.emplace_back("without a blocked word");
  if (taken) parts.emplace_back("not taken");
  if (unique) parts.emplace_back("not made before");
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// Every code a nickname of the recipe can hold: the body's, the surname tables', the prefix's and
// the suffix's.
std::vector<std::uint16_t> NicknameCodes(const nickname::Recipe& recipe) {
  std::vector<std::uint16_t> codes = nickname::BodyCodes(recipe);
  for (std::string_view text :
       {nickname::SingleSurnameText, nickname::CompoundSurnameText, nickname::CommonCompoundSurnameText,
        std::string_view(recipe.PrefixText), std::string_view(recipe.SuffixText)}) {
    for (std::uint16_t code : nickname::CodesOf(text)) codes.push_back(code);
  }
  return codes;
}

// Makes the plan's batch and writes it where the plan says.
int Produce(const Plan& plan, std::vector<std::uint64_t> taken, std::FILE* out, std::FILE* err,
            const ProgressTiming& progressTiming) {
  try {
    const bool unique = plan.recipe.Unique, anyTaken = !taken.empty();
    std::unique_ptr<nickname::FingerprintSet> table;
    if (unique || anyTaken) {
      if (std::string problem = FingerprintTable(plan.count, unique, taken.size(), table); !problem.empty())
        return Fail(err, 1, problem);
      for (std::uint64_t name : taken) table->Insert(name);
      taken = {};
    }
    const nickname::NicknameDrawer drawer(plan.recipe);
    const bool gbk = plan.encoding == Encoding::Gbk;
    const std::vector<std::uint16_t> codes = NicknameCodes(plan.recipe);
    auto encoder = gbk ? nullptr : std::make_unique<Utf8Encoder>(codes);
    auto pinyin =
        plan.pinyin == PinyinStyle::None ? nullptr : std::make_unique<PinyinReader>(plan.pinyin, gbk, codes);
    results::RowShape shape{drawer.MaxBytes(), drawer.CodesOnly(), drawer.Prefix(), drawer.Suffix()};
    auto writer = results::MakeRowWriter(plan.format, shape, encoder.get(), pinyin.get());
    BatchSettings settings{plan.count,
                           &drawer,
                           plan.seed ? *plan.seed : platform::sys::EntropySeed(),
                           plan.jobs.value_or(std::max(1u, std::thread::hardware_concurrency())),
                           unique ? table.get() : nullptr,
                           writer.get(),
                           pinyin != nullptr,
                           unique ? nullptr : table.get(),
                           nickname::MostFruitlessDraws(plan.recipe, anyTaken),
                           Acceptable(plan.recipe.Words != nullptr, anyTaken, unique)};
    if (plan.showSeed)
      std::fprintf(err, "nickgen: seed %llu\n", static_cast<unsigned long long>(settings.seed));

    // Shown on a terminal, unless the nicknames themselves go to a terminal, where the line would
    // be drawn into the list.
    bool shown =
        !plan.quiet && platform::sys::IsTerminal(err) && (plan.output || !platform::sys::IsTerminal(out));
    Progress progress(err, shown, plan.count, progressTiming);
    if (plan.output) return WriteFile(*plan.output, settings, progress, err);
    platform::sys::UseEncoding(out, gbk);
    return WriteStream(settings, progress, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory (while preparing the nicknames)");
  }
}

// Help or version text to out; kClosedPipeExitCode when its reader has gone.
int Print(const char* text, std::FILE* out) {
  const int error = platform::sys::WriteAll(out, text);
  return error == 0 ? 0 : error == EPIPE ? kClosedPipeExitCode : 1;
}

// --clean-list: the built-in list, UTF-8 (GBK with --encoding gbk), a category at a time after
// a line that starts with #, one entry a line.
int PrintCleanList(const Options& options, std::FILE* out) {
  std::string text;
  for (const nickname::CleanCategory& category : nickname::kCleanList1) {
    text += "# " + platform::GbkToUtf8(category.chinese) + " (" + std::string(category.name) + ")\n";
    for (std::string_view entry : category.entries) text += platform::GbkToUtf8(entry) + "\n";
  }
  const bool gbk = options.encoding == Encoding::Gbk;
  platform::sys::UseEncoding(out, gbk);
  return Print((gbk ? *platform::Utf8ToGbk(text) : text).c_str(), out);
}

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
        const ProgressTiming& progressTiming, const char*& doing) {
  ParseResult parsed = ParseArguments(args);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) return Fail(err, 2, parsed.error + " (see nickgen --help)");
  if (options.help) return Print(HelpText().c_str(), out);
  if (options.version) return Print("nickgen " NICKNAME_VERSION "\n", out);
  if (options.cleanList) return PrintCleanList(options, out);
  doing = "reading the lists";
  Lists lists = ReadLists(options, ReadFileOrInput);
  if (!lists.problem.empty()) return Fail(err, 2, lists.problem);
  doing = "resolving the options";
  Resolved resolved = Resolve(options, lists.blocked);
  if (!resolved.error.empty()) return Fail(err, 2, resolved.error);
  doing = "making the nicknames";
  return Produce(resolved.plan, std::move(lists.taken), out, err, progressTiming);
}

}  // namespace

int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               const ProgressTiming& progressTiming) {
  const char* doing = "reading the arguments";
  try {
    return Run(args, out, err, progressTiming, doing);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, std::string("out of memory (while ") + doing + ")");
  } catch (const std::exception& e) {
    return Fail(err, 1, std::string("unexpected failure while ") + doing + ": " + e.what());
  }
}

}  // namespace nickgen
