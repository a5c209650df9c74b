#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>

#include "batch.h"
#include "characters.h"
#include "drawer.h"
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

int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "nickgen: %s\n", message.c_str());
  return code;
}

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
  // Replaced only once it is whole, as the window's export replaces it.
  BatchStatus status = MakeBatch(
      settings, [&file](std::string_view bytes) { return file.Write(bytes); }, progress);
  progress.Finish();
  if (status == BatchStatus::Done && !file.Commit()) status = BatchStatus::WriteFailed;
  if (status != BatchStatus::Done) file.Abandon();  // the old file stays, no temporary file is left
  return Ended(err, status, shown, file.problem());
}

int WriteStream(const BatchSettings& settings, Progress& progress, std::FILE* out, std::FILE* err) {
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
  return Ended(err, status, "to standard output", std::strerror(error ? error : EIO));
}

// The text of the file --exclude-file names; false when it cannot be read.
bool ReadExcludeFile(const std::string& name, std::string& text) {
  std::filesystem::path path(std::u8string(name.begin(), name.end()));
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;  // a folder opens, then fails to read
  try {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
    return in.good() || in.eof();
  } catch (const std::ios_base::failure&) {
    return false;
  }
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
int Produce(const Plan& plan, std::FILE* out, std::FILE* err, void (*prepareOutput)(bool gbk),
            const ProgressTiming& progressTiming) {
  try {
    std::unique_ptr<nickname::FingerprintSet> seen;
    if (plan.recipe.Unique) {
      try {
        seen = std::make_unique<nickname::FingerprintSet>(
            plan.count, nickname::LargeMemory{sys::AllocateLarge, sys::FreeLarge});
      } catch (const std::bad_alloc&) {
        return Fail(err, 1, "out of memory (--unique keeps 12 bytes for each nickname)");
      }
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
                           seen.get(),
                           writer.get(),
                           pinyin != nullptr};
    if (plan.showSeed)
      std::fprintf(err, "nickgen: seed %llu\n", static_cast<unsigned long long>(settings.seed));

    // Shown on a terminal, unless the nicknames themselves go to a terminal, where the line would
    // be drawn into the list.
    bool shown = !plan.quiet && sys::IsTerminal(err) && (plan.output || !sys::IsTerminal(out));
    Progress progress(err, shown, plan.count, progressTiming);
    if (plan.output) return WriteFile(*plan.output, settings, progress, err);
    if (prepareOutput) prepareOutput(gbk);
    return WriteStream(settings, progress, out, err);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory");
  }
}

}  // namespace

int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               void (*prepareOutput)(bool gbk), const ProgressTiming& progressTiming) {
  ParseResult parsed = ParseArguments(args);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) return Fail(err, 2, parsed.error + " (see nickgen --help)");
  if (options.help) return std::fputs(HelpText().c_str(), out) < 0 ? 1 : 0;
  if (options.version) return std::fputs("nickgen " NICKNAME_VERSION "\n", out) < 0 ? 1 : 0;
  std::string excludeFileText;
  if (options.excludeFile && !ReadExcludeFile(*options.excludeFile, excludeFileText))
    return Fail(err, 2, "cannot read --exclude-file '" + *options.excludeFile + "'");
  Resolved resolved = Resolve(options, excludeFileText);
  if (!resolved.error.empty()) return Fail(err, 2, resolved.error);
  return Produce(resolved.plan, out, err, prepareOutput, progressTiming);
}

}  // namespace nickgen
