// nickgen's argument parser (CLI11 reading nickgen's options) on any argument list (arguments
// separated by zero bytes): it never fails on its own, its error is one line, accepted options
// are consistent, and a flag is set only by its own name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  nickgen::ParseResult result = nickgen::ParseArguments(args);
  if (result.error.find('\n') != std::string::npos) std::abort();
  const nickgen::Options& o = result.options;
  // --help and --version end the reading only when named whole ("-h5" and "--help=" are refused).
  bool helpNamed = false, versionNamed = false;
  for (const auto& arg : args) {
    helpNamed |= arg == "-h" || arg == "--help";
    versionNamed |= arg == "--version";
  }
  if ((o.help && !helpNamed) || (o.version && !versionNamed)) std::abort();
  if (!result.error.empty() || o.help || o.version) return 0;
  if (o.lengthBound1 < 0 || o.lengthBound2 < 0) std::abort();
  if ((o.head == nickname::HeadKind::Prefix) != o.prefix.has_value()) std::abort();
  if (o.output && (o.numbered || o.output->empty())) std::abort();
  if (o.jobs && (*o.jobs < 1 || *o.jobs > nickgen::kMaxJobs)) std::abort();
  // A flag is set only by its own name, whole: --unique and --quiet take no value.
  bool uniqueNamed = false, quietNamed = false;
  for (const auto& arg : args) {
    uniqueNamed |= arg == "--unique";
    quietNamed |= arg == "--quiet";
  }
  if ((o.unique && !uniqueNamed) || (o.quiet && !quietNamed)) std::abort();
  return 0;
}
