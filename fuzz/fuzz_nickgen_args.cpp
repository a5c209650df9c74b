// nickgen's argument parser (CLI11 reading nickgen's options) and the resolving of what it reads,
// on any argument list (arguments separated by zero bytes): neither fails on its own, an error is
// one line, a flag is set only by a word that names it, and a resolved plan keeps every rule
// between the options. The last argument is also read as an --exclude-file, as the file comes,
// in pieces: the pieces give what the whole text gives, and only Han characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "characters.h"
#include "exclusions.h"
#include "options.h"
#include "plan.h"

namespace {

// Some argument starts with one of the names.
bool Named(const std::vector<std::string>& args, std::initializer_list<std::string_view> names) {
  for (const auto& arg : args) {
    for (std::string_view name : names) {
      if (arg.rfind(name, 0) == 0) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const std::string& fileText = args.back();
  nickgen::ExcludeFile file = nickgen::ExcludeFileOf(fileText);
  nickgen::HanCollector pieces;
  pieces.AllowComments();
  const std::size_t step = size ? data[0] % 7 + 1 : 1;
  bool utf8 = true;
  for (std::size_t at = 0; utf8 && at < fileText.size(); at += step)
    utf8 = pieces.Feed(std::string_view(fileText).substr(at, step));
  utf8 = utf8 && pieces.Finish();
  if (utf8 != file.utf8 || (utf8 && pieces.Characters() != file.characters)) std::abort();
  for (char32_t c : file.characters) {
    if (!nickname::IsHanCharacter(c)) std::abort();
  }

  nickgen::ParseResult result = nickgen::ParseArguments(args);
  if (result.error.find('\n') != std::string::npos) std::abort();
  const nickgen::Options& o = result.options;
  if (o.help && !Named(args, {"-h", "--help"})) std::abort();
  if (o.version && !Named(args, {"--version"})) std::abort();
  if (!result.error.empty() || o.help || o.version) return 0;
  if (o.count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) std::abort();
  if (o.lengthBound1 < 0 || o.lengthBound2 < 0) std::abort();
  if (o.output && o.output->empty()) std::abort();
  if (o.pinyin != results::PinyinStyle::None && !Named(args, {"--pinyin"})) std::abort();
  if (o.jobs && (*o.jobs < 1 || *o.jobs > nickgen::kMaxJobs)) std::abort();
  if ((o.unique && !Named(args, {"--unique"})) || (o.quiet && !Named(args, {"--quiet"})) ||
      (o.numbered && !Named(args, {"--numbered"})) || (o.showSeed && !Named(args, {"--show-seed"}))) {
    std::abort();
  }

  nickgen::Resolved resolved = nickgen::Resolve(o, file);
  if (resolved.error.find('\n') != std::string::npos) std::abort();
  if (!resolved.error.empty()) return 0;
  const nickgen::Plan& plan = resolved.plan;
  using nickgen::Format;
  if ((plan.recipe.Head == nickname::HeadKind::Prefix) != o.prefix.has_value()) std::abort();
  // --numbered is --format tsv; the export format is GBK and holds nicknames only; JSON lines are
  // UTF-8; standard output never gets the export format.
  if (o.numbered && plan.format != Format::Tsv) std::abort();
  if (plan.format == Format::Export &&
      (plan.pinyin != results::PinyinStyle::None || plan.encoding != nickgen::Encoding::Gbk || !plan.output))
    std::abort();
  if (plan.format == Format::Jsonl && plan.encoding != nickgen::Encoding::Utf8) std::abort();
  if (plan.count != o.count || plan.recipe.Unique != o.unique) std::abort();
  return 0;
}
