// Command-line options of nickgen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pinyin.h"
#include "plan.h"
#include "recipe.h"

namespace nickgen {

// The options as the user gave them, before any rule between them is applied (Resolve does).
struct Options {
  std::uint64_t count = 10;
  std::optional<nickname::HeadKind> head;
  std::optional<std::string> prefix;  // UTF-8, as typed
  std::string suffix;                 // UTF-8, as typed
  std::int32_t lengthBound1 = 2;
  std::int32_t lengthBound2 = 3;
  std::optional<Encoding> encoding;
  std::optional<std::string> output;  // path, UTF-8
  bool numbered = false;              // --format tsv
  std::optional<Format> format;       // text, tsv, csv or jsonl
  nickname::CharPool chars = nickname::CharPool::Default;
  std::vector<std::string> exclude;        // UTF-8 texts
  std::optional<std::string> excludeFile;  // path, UTF-8
  PinyinStyle pinyin = PinyinStyle::None;
  std::optional<std::uint64_t> seed;
  bool showSeed = false;         // print the seed used on standard error
  std::optional<unsigned> jobs;  // threads that make nicknames; unset: one per hardware thread
  bool unique = false;           // no nickname twice in the batch
  bool quiet = false;            // no progress display
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // one line, empty when the arguments are good
};

// Parses the arguments after the program name: every value is checked on its own; the rules
// between options are Resolve's.
ParseResult ParseArguments(const std::vector<std::string>& args);

// The help for --help, laid out by CLI11 from the options' descriptions on the first call.
const std::string& HelpText();

// The largest --jobs accepted.
inline constexpr unsigned kMaxJobs = 1024;
// The most random characters in a nickname: each is held whole, in every form it takes, before
// it is written.
inline constexpr std::int64_t kLongestBody = 1000000;

}  // namespace nickgen
