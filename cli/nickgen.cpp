#include "nickgen.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include "link_target.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "batch.h"
#include "codec.h"
#include "fingerprint_set.h"
#include "options.h"
#include "progress.h"
#include "random.h"
#include "space.h"
#include "surname_tables.h"
#include "utf8_encoder.h"

namespace nickgen {

namespace {

namespace fs = std::filesystem;
using nickname::GenerationOptions;

fs::path PathFromUtf8(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::FILE* OpenForWriting(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

// A new file that nothing else may hold already (not even a link planted there).
std::FILE* CreateNew(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"wb");
#else
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
#endif
}

int Fail(std::FILE* err, int code, const std::string& message) {
  std::fprintf(err, "nickgen: %s\n", message.c_str());
  return code;
}

// Where -o writes. A regular file, or a name that does not exist yet, is replaced only once
// the new bytes are whole: they go to a temporary file beside it, which is then renamed over
// it. A symbolic link is followed to the file it ends at, which is the one replaced (the link
// stays). Anything else that exists and is not a folder (a device, a FIFO) is written directly.
struct OutputTarget {
  fs::path path;        // the file to replace or write into
  bool direct = false;  // write into path itself
  std::string problem;  // why nothing can be written, when not empty
};

// Follows a chain of symbolic links to the name it ends at (which may not exist).
std::optional<fs::path> FollowLinks(fs::path path, std::string& problem) {
  for (int hops = 0;; ++hops) {
    std::error_code ec;
    fs::file_status own = fs::symlink_status(path, ec);
    if (ec || !fs::is_symlink(own)) return path;
    if (hops == 40) {
      problem = std::strerror(ELOOP);
      return std::nullopt;
    }
    fs::path link = fs::read_symlink(path, ec);
    if (ec) {
      problem = ec.message();
      return std::nullopt;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
}

OutputTarget ResolveOutputTarget(const fs::path& given) {
#ifdef _WIN32
  // std::filesystem does not see links here: ask Windows which file one ends at.
  platform::LinkTarget link = platform::ResolveLink(given.wstring());
  switch (link.kind) {
    case platform::LinkTarget::Kind::NotALink:
      break;
    case platform::LinkTarget::Kind::Dangling:  // the file it names is made by writing through it
      return {given, true, {}};
    case platform::LinkTarget::Kind::Failed:
      return {given, false, std::strerror(EIO)};
    case platform::LinkTarget::Kind::Resolved:
      if (fs::is_directory(link.path)) return {given, false, std::strerror(EISDIR)};
      return {link.path, false, {}};
  }
#endif
  std::error_code ec;
  fs::file_status status = fs::status(given, ec);  // through any links, as the system sees them
  OutputTarget target{given, false, {}};
  switch (status.type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found: {
      // Replace the file the links end at, or make the one they name.
      auto final = FollowLinks(given, target.problem);
      if (!final) return target;
      target.path = *final;
      if (status.type() == fs::file_type::regular && !fs::is_regular_file(fs::symlink_status(*final, ec))) {
        // A link the system follows in its own way (/proc/self/fd/N): ask it where it ends.
        target.path = fs::canonical(given, ec);
        if (ec) target.problem = ec.message();
      }
      return target;
    }
    case fs::file_type::directory:
      target.problem = std::strerror(EISDIR);
      return target;
    case fs::file_type::none:
      target.problem = ec ? ec.message() : std::strerror(EIO);
      return target;
    default:  // a device, a FIFO, a socket: written directly
      target.direct = true;
      return target;
  }
}

struct BatchPlan {
  BatchSettings settings;
  ProgressTiming timing;
  bool progress = false;
};

int Report(std::FILE* err, const BatchResult& result, const std::string& shown) {
  if (result.status == BatchResult::Status::OutOfMemory) return Fail(err, 1, "out of memory");
  return Fail(err, 1, "cannot write " + shown + ": " + std::strerror(result.error ? result.error : EIO));
}

// Closes file; false (errno kept) when a buffered byte could not be written.
bool Close(std::FILE* file) {
  errno = 0;
  bool ok = std::fflush(file) == 0;
  int error = errno;
  if (std::fclose(file) != 0 && ok) return false;
  errno = error;
  return ok;
}

// Writes the batch as the window's export does: GBK, CR LF between nicknames, none after the
// last.
int WriteExportFile(const Options& options, BatchPlan& plan, std::FILE* err) {
  const std::string shown = "'" + *options.output + "'";
  OutputTarget target = ResolveOutputTarget(PathFromUtf8(*options.output));
  if (!target.problem.empty()) return Fail(err, 1, "cannot write " + shown + ": " + target.problem);
  Progress progress(err, plan.progress, options.count, plan.timing);

  if (target.direct) {
    std::FILE* file = OpenForWriting(target.path);
    if (!file) return Fail(err, 1, "cannot write " + shown + ": " + std::strerror(errno));
    BatchResult result = MakeBatch(plan.settings, file, progress);
    progress.Finish();
    if (result.status != BatchResult::Status::Done) {
      std::fclose(file);
      return Report(err, result, shown);
    }
    if (!Close(file))
      return Fail(err, 1, "cannot write " + shown + ": " + std::strerror(errno ? errno : EIO));
    return 0;
  }

  std::error_code ec;
  auto status = fs::status(target.path, ec);
  if (!ec && fs::is_regular_file(status) &&
      (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return Fail(err, 1, "cannot write " + shown + ": the file is read-only");
  }
  fs::path temporary = target.path;
  temporary += ".nickgen-" + std::to_string(nickname::SystemClockSources().counter()) + ".tmp";
  std::FILE* file = CreateNew(temporary);
  if (!file) return Fail(err, 1, "cannot write " + shown + ": " + std::strerror(errno));
  BatchResult result = MakeBatch(plan.settings, file, progress);
  progress.Finish();
  bool ok = result.status == BatchResult::Status::Done;
  if (!ok) {
    std::fclose(file);
  } else if (!Close(file)) {
    ok = false;
    result = {BatchResult::Status::WriteFailed, errno ? errno : EIO};
  }
  if (ok) {
    // Never rename over anything that is not a regular file, should one have taken its place.
    auto now = fs::symlink_status(target.path, ec);
    if (fs::exists(now) && !fs::is_regular_file(now)) {
      ok = false;
      result = {BatchResult::Status::WriteFailed, EEXIST};
    } else {
      fs::rename(temporary, target.path, ec);
      if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Fail(err, 1, "cannot write " + shown + ": " + ec.message());
      }
    }
  }
  if (!ok) {
    fs::remove(temporary, ec);
    return Report(err, result, shown);
  }
  return 0;
}

int WriteStandardOutput(BatchPlan& plan, std::FILE* out, std::FILE* err, std::uint64_t count) {
  Progress progress(err, plan.progress, count, plan.timing);
  BatchResult result = MakeBatch(plan.settings, out, progress);
  progress.Finish();
  if (result.status != BatchResult::Status::Done) return Report(err, result, "to standard output");
  errno = 0;
  if (std::fflush(out) != 0) {
    return Fail(err, 1,
                std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
  }
  return 0;
}

// Puts back the clock sources a seeded run replaced.
class ClockSourcesGuard {
 public:
  explicit ClockSourcesGuard(std::optional<std::uint32_t> seed) {
    if (seed) saved_ = nickname::InstallDeterministicClockSources(*seed);
  }
  ~ClockSourcesGuard() {
    if (saved_) nickname::InstallClockSources(*saved_);
  }

 private:
  std::optional<nickname::ClockSources> saved_;
};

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

  BatchPlan plan;
  BatchSettings& settings = plan.settings;
  settings.count = options.count;
  settings.head = options.head;
  settings.generation = &generation;
  settings.seed = options.seed;
  settings.jobs = options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency()));
  settings.unique = seen.get();
  settings.exportFormat = options.output.has_value();
  settings.numbered = options.numbered;
  std::unique_ptr<Utf8Encoder> encoder;
  if (!options.output && options.encoding == Encoding::Utf8) {
    encoder = std::make_unique<Utf8Encoder>(std::initializer_list<std::string_view>{
        nickname::SingleSurnameText, nickname::CompoundSurnameText, nickname::CommonCompoundSurnameText,
        generation.PrefixText, generation.SuffixText});
    settings.utf8 = encoder.get();
  }
  plan.timing = progressTiming;
  // Shown on a terminal, unless the nicknames themselves go to a terminal, where the line
  // would be drawn into the list.
  plan.progress = !options.quiet && IsTerminal(err) && (options.output || !IsTerminal(out));

  ClockSourcesGuard clocks(options.seed);
  try {
    if (options.output) return WriteExportFile(options, plan, err);
    if (prepareOutput) prepareOutput(options.encoding == Encoding::Gbk);
    return WriteStandardOutput(plan, out, err, options.count);
  } catch (const std::bad_alloc&) {
    return Fail(err, 1, "out of memory");
  }
}

}  // namespace nickgen
