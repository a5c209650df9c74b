// nickgen's argument parser (CLI11 reading nickgen's options) and the resolving of what it reads,
// on any argument list (arguments separated by zero bytes): neither fails on its own, an error is
// one line, a flag is set only by a word that names it, and a resolved plan keeps every rule
// between the options. The last argument is also the text of any list file the options name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "list_options.h"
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
  const std::string fileText = args.back();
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

  nickgen::Lists lists = nickgen::ReadLists(o, [&fileText](const std::string&, const auto& feed) {
    feed(fileText);
    return true;
  });
  if (lists.problem.find('\n') != std::string::npos) std::abort();
  if (!lists.problem.empty()) return 0;
  for (std::uint16_t code : lists.blocked.codes) {
    if (code < 0x8140) std::abort();  // two-byte codes only
  }
  nickgen::Resolved resolved = nickgen::Resolve(o, lists.blocked);
  if (resolved.error.find('\n') != std::string::npos) std::abort();
  if (!resolved.error.empty()) return 0;
  const nickgen::Plan& plan = resolved.plan;
  using nickgen::Format;
  if ((plan.recipe.Head == nickname::HeadKind::Prefix) != o.prefix.has_value()) std::abort();
  // --numbered is --format tsv; the export format is GBK and holds nicknames only; JSON lines are
  // UTF-8; standard output gets the export format only when --output names it ("-").
  if (o.numbered && plan.format != Format::Tsv) std::abort();
  if (plan.format == Format::Export &&
      (plan.pinyin != results::PinyinStyle::None || plan.encoding != nickgen::Encoding::Gbk || !o.output))
    std::abort();
  if (plan.output.has_value() != (o.output && *o.output != "-")) std::abort();
  if (plan.format == Format::Jsonl && plan.encoding != nickgen::Encoding::Utf8) std::abort();
  if (plan.count != o.count || plan.recipe.Unique != o.unique) std::abort();
  // A body of words takes no pool: --chars with it is refused.
  if (plan.recipe.Body != o.body || (o.chars && o.body == nickname::BodyKind::Words)) std::abort();
  return 0;
}
