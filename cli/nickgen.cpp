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
#include "codec.h"
#include "distinct.h"
#include "drawer.h"
#include "exclusions.h"
#include "file_replacement.h"
#include "fingerprint_set.h"
#include "formats.h"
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
  sys::WriteAll(err, "nickgen: " + message + "\n");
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
      sys::InterruptionHandled();
      return sys::InterruptedExitCode(sys::Interruption());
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
  if (!fifo) sys::DeferInterruptions();
  results::FileReplacement file(path);
  sys::DeferInterruptions();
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
  sys::DeferInterruptions();  // the threads stop and the progress line goes first
  sys::WidenPipe(out);
  int error = 0;
  auto write = [out, &error](std::string_view bytes) { return (error = sys::WriteAll(out, bytes)) == 0; };
  BatchStatus status = MakeBatch(settings, write, progress);
  progress.Finish();
  errno = 0;
  if (status == BatchStatus::Done && std::fflush(out) != 0) {  // what the stream still holds
    error = errno ? errno : EIO;
    status = BatchStatus::WriteFailed;
  }
  if (status == BatchStatus::WriteFailed && sys::Interruption()) status = BatchStatus::Interrupted;
  if (status == BatchStatus::WriteFailed && error == EPIPE) return kClosedPipeExitCode;
  return Ended(err, status, settings, progress, "to standard output", std::strerror(error ? error : EIO));
}

// Reads a file a block at a time into feed (which takes bytes and gives false to stop); false
// when it cannot be read. However long the file, nothing of it is kept but what feed keeps.
template <class Feed>
bool ReadFile(const std::string& name, Feed feed) {
  std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;  // a folder opens, then fails to read
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> block(1 << 16);
  bool going = true;
  while (going && in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    going = feed(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
  }
  return !going || in.eof();  // else a read that failed
}

// --exclude-file's characters; false when it cannot be read.
bool ReadExcludeFile(const std::string& name, ExcludeFile& file) {
  HanCollector collector;
  collector.AllowComments();
  bool utf8 = true;
  if (!ReadFile(name, [&](std::string_view bytes) { return utf8 = collector.Feed(bytes); })) return false;
  file.utf8 = utf8 && collector.Finish();
  if (file.utf8) file.characters = collector.Characters();
  return true;
}

// A list file into take, entry by entry: the problem to report, empty when it was read whole.
std::string ReadList(const std::string& option, const std::string& name, std::size_t longest,
                     const std::function<void(std::string_view)>& take) {
  ListReader reader(longest, take);
  if (!ReadFile(name, [&reader](std::string_view bytes) { return reader.Feed(bytes); }))
    return "cannot read " + option + " '" + name + "'";
  if (!reader.Finish()) return option + " '" + name + "': " + reader.problem();
  return {};
}

// The words of --exclude-word and --exclude-words, their automaton finished; the problem to
// report, empty when there is none.
std::string ReadWords(const Options& options, WordList& list) {
  for (const std::string& word : options.excludeWords) {
    std::size_t characters = 0;
    for (unsigned char b : word) characters += (b & 0xC0) != 0x80;
    if (characters > nickname::BlockedWords::kLongestWord)
      return "--exclude-word: a word of at most " + std::to_string(nickname::BlockedWords::kLongestWord) +
             " characters";
    if (!list.Add(word)) return "--exclude-word holds text that is not UTF-8";
  }
  if (options.wordsFile) {
    std::string problem =
        ReadList("--exclude-words", *options.wordsFile, nickname::BlockedWords::kLongestWord,
                 [&list](std::string_view word) { list.Add(word); });
    if (!problem.empty()) return problem;
  }
  list.words->Finish();
  return {};
}

// The fingerprints of --exclude-names' names as GBK (a name GBK cannot hold is no nickname).
std::string ReadNames(const Options& options, std::vector<std::uint64_t>& taken) {
  if (!options.namesFile) return {};
  return ReadList("--exclude-names", *options.namesFile, kLongestName, [&taken](std::string_view name) {
    if (auto gbk = results::Utf8ToGbk(name)) taken.push_back(nickname::Fingerprint(*gbk));
  });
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
  const std::uint64_t available = sys::MemoryAvailable();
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
        entries, nickname::LargeMemory{sys::AllocateLarge, sys::FreeLarge});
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
                           plan.seed ? *plan.seed : sys::EntropySeed(),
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
    bool shown = !plan.quiet && sys::IsTerminal(err) && (plan.output || !sys::IsTerminal(out));
    Progress progress(err, shown, plan.count, progressTiming);
    if (plan.output) return WriteFile(*plan.output, settings, progress, err);
    sys::UseEncoding(out, gbk);
    return WriteStream(settings, progress, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory (while preparing the nicknames)");
  }
}

// Help or version text to out; kClosedPipeExitCode when its reader has gone.
int Print(const char* text, std::FILE* out) {
  const int error = sys::WriteAll(out, text);
  return error == 0 ? 0 : error == EPIPE ? kClosedPipeExitCode : 1;
}

int Run(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
        const ProgressTiming& progressTiming, const char*& doing) {
  ParseResult parsed = ParseArguments(args);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) return Fail(err, 2, parsed.error + " (see nickgen --help)");
  if (options.help) return Print(HelpText().c_str(), out);
  if (options.version) return Print("nickgen " NICKNAME_VERSION "\n", out);
  ExcludeFile excludeFile;
  doing = "reading --exclude-file";
  if (options.excludeFile && !ReadExcludeFile(*options.excludeFile, excludeFile))
    return Fail(err, 2, "cannot read --exclude-file '" + *options.excludeFile + "'");
  doing = "reading the blocked words";
  WordList words;
  if (std::string problem = ReadWords(options, words); !problem.empty()) return Fail(err, 2, problem);
  doing = "reading --exclude-names";
  std::vector<std::uint64_t> taken;
  if (std::string problem = ReadNames(options, taken); !problem.empty()) return Fail(err, 2, problem);
  doing = "resolving the options";
  Resolved resolved = Resolve(options, excludeFile, words);
  if (!resolved.error.empty()) return Fail(err, 2, resolved.error);
  doing = "making the nicknames";
  return Produce(resolved.plan, std::move(taken), out, err, progressTiming);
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
