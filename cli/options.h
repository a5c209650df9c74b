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
  nickname::BodyKind body = nickname::BodyKind::Characters;
  std::optional<nickname::CharPool> chars;  // unset: the default pool
  bool surnameShares = false;               // --surnames population
  std::vector<std::string> exclude;         // UTF-8 texts
  std::optional<std::string> excludeFile;   // path, UTF-8
  std::vector<std::string> excludeWords;    // UTF-8 words, as typed
  std::optional<std::string> wordsFile;     // path, UTF-8: --exclude-words
  std::optional<std::string> namesFile;     // path, UTF-8: --exclude-names
  bool clean = false;                       // the built-in list of unwanted characters and words
  bool cleanList = false;                   // print that list and exit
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

// An option as the manual page and the shell completions show it, read from the option table.
struct OptionDoc {
  std::string shortName;           // "n"; empty when there is none
  std::string longName;            // "count"
  std::string value;               // what it takes ("N", "FILE"); empty for a flag
  bool valueOptional = false;      // taken only after "=" (--pinyin=ascii)
  std::string description;         // as --help has it, in one line
  std::vector<std::string> words;  // the words the value may be; empty when it is free
};
std::vector<OptionDoc> OptionDocs();
// What the program does, in one line.
std::string ProgramDescription();

// The exit statuses, as --help ends and the manual page lists them.
struct ExitStatus {
  const char* code;
  const char* meaning;
};
const std::vector<ExitStatus>& ExitStatuses();

// The largest --jobs accepted.
inline constexpr unsigned kMaxJobs = 1024;
// The most random characters in a nickname: each is held whole, in every form it takes, before
// it is written.
inline constexpr std::int64_t kLongestBody = 1000000;
// The longest line of --exclude-names, in characters.
inline constexpr std::size_t kLongestName = 1024;

}  // namespace nickgen
