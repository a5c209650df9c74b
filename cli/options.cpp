// nickgen's options, read by CLI11. Every value goes through one of nickgen's readers first,
// which refuses what nickgen refuses (signs, spaces, "0x10", "1e3") and hands CLI11 the plain
// decimal form to store: "010" is ten, where CLI11 alone would read octal.
#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clean_tables.h"

namespace nickgen {

namespace {

// A whole number of 0 or more, no sign, no spaces; nullopt when it is not one or exceeds max.
std::optional<std::uint64_t> ParseWhole(std::string_view text, std::uint64_t max) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The words of the options that take one of a few, each with what it means; the first word of
// each meaning is the one shown.
template <typename T, std::size_t N>
using Words = std::array<std::pair<std::string_view, T>, N>;
constexpr Words<nickname::HeadKind, 5> kHeadWords = {{{"none", nickname::HeadKind::None},
                                                      {"single", nickname::HeadKind::SingleSurname},
                                                      {"compound", nickname::HeadKind::CompoundSurname},
                                                      {"common", nickname::HeadKind::CommonCompoundSurname},
                                                      {"prefix", nickname::HeadKind::Prefix}}};
constexpr Words<Encoding, 5> kEncodingWords = {{{"utf-8", Encoding::Utf8},
                                                {"utf8", Encoding::Utf8},
                                                {"UTF-8", Encoding::Utf8},
                                                {"gbk", Encoding::Gbk},
                                                {"GBK", Encoding::Gbk}}};
constexpr Words<Format, 4> kFormatWords = {
    {{"text", Format::Text}, {"tsv", Format::Tsv}, {"csv", Format::Csv}, {"jsonl", Format::Jsonl}}};
constexpr Words<nickname::CharPool, 6> kPoolWords = {{{"default", nickname::CharPool::Default},
                                                      {"common", nickname::CharPool::Common},
                                                      {"gb2312", nickname::CharPool::Gb2312},
                                                      {"names", nickname::CharPool::GivenNames},
                                                      {"male", nickname::CharPool::MaleNames},
                                                      {"female", nickname::CharPool::FemaleNames}}};
constexpr Words<nickname::BodyKind, 2> kBodyWords = {
    {{"chars", nickname::BodyKind::Characters}, {"words", nickname::BodyKind::Words}}};
// Whether single surnames are drawn by their share of the population.
constexpr Words<bool, 2> kSurnameWords = {{{"even", false}, {"population", true}}};
constexpr Words<PinyinStyle, 2> kPinyinWords = {
    {{"marks", PinyinStyle::Marks}, {"ascii", PinyinStyle::Ascii}}};

// Whether every value of a kind but the one left out has a word: a head kind, pool or format
// added and not given a word here fails to compile.
template <typename T, std::size_t N, std::size_t K>
constexpr bool NamesEvery(const Words<T, N>& words, const std::array<T, K>& values,
                          std::optional<T> leftOut = {}) {
  for (T value : values) {
    bool named = value == leftOut;
    for (const auto& entry : words) named = named || entry.second == value;
    if (!named) return false;
  }
  return true;
}
static_assert(NamesEvery(kHeadWords, nickname::kHeadKinds), "a word for every head kind");
static_assert(NamesEvery(kPoolWords, nickname::kCharPools), "a word for every pool");
static_assert(NamesEvery(kBodyWords, nickname::kBodyKinds), "a word for every body");
static_assert(NamesEvery(kFormatWords, results::kFormats, std::optional(Format::Export)),
              "a word for every format but the export");

// Whether word i is the first of its meaning: the one shown.
template <typename T, std::size_t N>
constexpr bool FirstOfItsMeaning(const Words<T, N>& words, std::size_t i) {
  for (std::size_t j = 0; j < i; ++j) {
    if (words[j].second == words[i].second) return false;
  }
  return true;
}

// How many meanings the words have: one word of each is shown.
template <typename T, std::size_t N>
constexpr std::size_t MeaningCount(const Words<T, N>& words) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < N; ++i) count += FirstOfItsMeaning(words, i) ? 1 : 0;
  return count;
}

// How many "{}" a help text has.
constexpr std::size_t Slots(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
  return count;
}

// --help's texts for the options that take a word, with line breaks where --help has them: a
// "{}" for each shown word, which the table fills in, so that a word added to a table and not
// to its text fails to compile.
constexpr std::string_view kHeadHelp =
    "{}, {} (a single surname), {} (a compound\n"
    "surname), {} (a common compound surname) or {}\n"
    "(default none; prefix when only --prefix is given)";
constexpr std::string_view kEncodingHelp =
    "{} or {}, the bytes standard output gets (default\n"
    "utf-8); a Windows console gets characters whatever its\n"
    "code page, which nickgen leaves as it is";
constexpr std::string_view kFormatHelp =
    "{} (a nickname a line), {} (ID, nickname and reading,\n"
    "tab-separated), {} (RFC 4180, a header row, CR LF) or\n"
    "{} (a JSON object a line, UTF-8); with --output, the\n"
    "file gets this format instead of the export format";
constexpr std::string_view kPoolHelp =
    "the characters a body draws from: {} (the window's\n"
    "1849), {} (the 3500 of level 1 of the Table of General\n"
    "Standard Chinese Characters), {} (all 6763 of GB2312),\n"
    "each as likely; or, as often as given names hold them, {}\n"
    "(the 276 of given names), {} (the 164 of men's) or {}\n"
    "(the 146 of women's)";
constexpr std::string_view kBodyHelp =
    "what a body is made of: {} (random characters of the\n"
    "--chars pool; the default) or {} (words, as people choose\n"
    "nicknames: 安静的鲸, 星河入梦, 糖糖; --length counts their\n"
    "characters)";
constexpr std::string_view kSurnameHelp =
    "how --head single draws a surname: {} (every one of the\n"
    "table as likely; the default) or {} (by its share of\n"
    "the population: 王 7.5 %, 李 7.4 %, 张 7.1 %)";
constexpr std::string_view kPinyinHelp =
    "a reading beside every nickname in pinyin: {} (tone\n"
    "marks, syllables apart; the default) or, as --pinyin=ascii,\n"
    "{} (letters only: ouyangmingyue)";
static_assert(Slots(kHeadHelp) == MeaningCount(kHeadWords), "--head's help names every kind");
static_assert(Slots(kEncodingHelp) == MeaningCount(kEncodingWords), "--encoding's help names every encoding");
static_assert(Slots(kFormatHelp) == MeaningCount(kFormatWords), "--format's help names every format");
static_assert(Slots(kPoolHelp) == MeaningCount(kPoolWords), "--chars's help names every pool");
static_assert(Slots(kBodyHelp) == MeaningCount(kBodyWords), "--body's help names every kind");
static_assert(Slots(kSurnameHelp) == MeaningCount(kSurnameWords), "--surnames's help names every way");
static_assert(Slots(kPinyinHelp) == MeaningCount(kPinyinWords), "--pinyin's help names every style");

// The first word of each meaning.
template <typename T, std::size_t N>
std::vector<std::string> Shown(const Words<T, N>& words) {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < N; ++i) {
    if (FirstOfItsMeaning(words, i)) shown.emplace_back(words[i].first);
  }
  return shown;
}

// "OPTION wants a, b or c": the words an option takes, from the table the parser reads.
template <typename T, std::size_t N>
std::string Wants(std::string_view option, const Words<T, N>& words) {
  std::vector<std::string> shown = Shown(words);
  std::string text = std::string(option) + " wants ";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) text += i + 1 == shown.size() ? " or " : ", ";
    text += shown[i];
  }
  return text;
}

// The help text with the option's shown words in its "{}", in the table's order.
template <typename T, std::size_t N>
std::string Described(std::string_view help, const Words<T, N>& words) {
  std::string text;
  std::size_t start = 0;
  for (const std::string& word : Shown(words)) {
    std::size_t slot = help.find("{}", start);
    text.append(help.substr(start, slot - start)).append(word);
    start = slot + 2;
  }
  return text.append(help.substr(start));
}

// The text in lines of at most width columns, each after indent spaces but the first.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.find(' ', start), text.size());
    std::string_view word = text.substr(start, end - start);
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += line + "\n" + std::string(indent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    start = end + 1;
  }
  return out + line;
}

// "A-B" (bounds in either order) or "A".
std::optional<std::pair<std::int32_t, std::int32_t>> ReadLength(std::string_view text) {
  constexpr std::uint64_t int32Max = std::numeric_limits<std::int32_t>::max();
  std::size_t dash = text.find('-');
  auto first = ParseWhole(text.substr(0, dash), int32Max);
  auto second = dash == std::string_view::npos ? first : ParseWhole(text.substr(dash + 1), int32Max);
  if (!first || !second) return std::nullopt;
  return std::pair{static_cast<std::int32_t>(*first), static_cast<std::int32_t>(*second)};
}

// The text with control characters spelled out, so a message stays one line.
std::string OneLine(std::string_view text) {
  std::string line;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      line += escaped;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  return line;
}

std::string Quoted(std::string_view text) { return "'" + OneLine(text) + "'"; }

// nickgen's help: the option column of the usual command-line tools, the exit status last.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(25); }
  std::string make_description(const CLI::App*) const override { return ""; }
  std::string make_usage(const CLI::App* app, std::string) const override {
    return "Usage: nickgen [OPTION]...\n" + app->get_description() + "\n";
  }
  std::string make_option_name(const CLI::Option* option, bool) const override {
    const auto& shortNames = option->get_snames();
    return (shortNames.empty() ? "    " : "-" + shortNames.front() + ", ") + "--" +
           option->get_lnames().front();
  }
  std::string make_option_opts(const CLI::Option* option) const override {
    return option->get_option_text().empty() ? "" : " " + option->get_option_text();
  }
};

// Fills app with nickgen's options, stored in options as CLI11 reads them. A value that one of
// nickgen's readers refuses leaves the message the user sees in refusal, and CLI11 stops the
// reading with a CLI::ValidationError.
void AddOptions(CLI::App& app, Options& options, std::string& refusal) {
  // Passes on read(value) to be stored, or refuses the value: read returns nullopt.
  auto reading = [&refusal](std::string wants, auto read) {
    return CLI::Validator(
        [&refusal, wants, read](std::string& value) {
          std::optional<std::string> passed = read(value);
          if (!passed) return refusal = wants + ", not " + Quoted(value);
          value = *passed;
          return std::string();
        },
        "");
  };
  // A whole number from min to max, passed on in plain decimal.
  auto whole = [&reading](std::string wants, std::uint64_t min, std::uint64_t max) {
    return reading(wants, [min, max](const std::string& value) -> std::optional<std::string> {
      auto number = ParseWhole(value, max);
      if (!number || *number < min) return std::nullopt;
      return std::to_string(*number);
    });
  };
  // One of the words, passed on as the number of its enumerator.
  auto oneOf = [&reading](std::string_view option, const auto& words) {
    return reading(Wants(option, words), [words](const std::string& value) -> std::optional<std::string> {
      for (const auto& [word, meaning] : words) {
        if (value == word) return std::to_string(static_cast<int>(meaning));
      }
      return std::nullopt;
    });
  };

  app.formatter(std::make_shared<HelpFormatter>());
  app.allow_windows_style_options(false);  // "/n" is a stray argument on Windows too
  // The last of a repeated option counts; a flag takes no value but "true".
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)->disable_flag_override();
  std::string footer = "Exit status:";
  for (const ExitStatus& status : ExitStatuses()) {
    std::string code = status.code;
    footer += "\n  " + code + std::string(code.size() < 7 ? 7 - code.size() : 1, ' ') +
              Wrapped(status.meaning, 9, 80);
  }
  app.footer(footer);

  app.add_option("-n,--count", options.count, "how many nicknames to make (default 10)")
      ->option_text("N")
      ->transform(
          whole("--count wants a whole number of 0 or more", 0, std::numeric_limits<std::int64_t>::max()));
  app.add_option("-H,--head", options.head, Described(kHeadHelp, kHeadWords))
      ->option_text("KIND")
      ->transform(oneOf("--head", kHeadWords));
  app.add_option("-p,--prefix", options.prefix, "the head for --head prefix")->option_text("TEXT");
  app.add_option("-s,--suffix", options.suffix, "text added after every nickname")->option_text("TEXT");
  app.add_option_function<std::string>(
         "-l,--length",
         [&options](const std::string& value) {
           std::tie(options.lengthBound1, options.lengthBound2) = *ReadLength(value);
         },
         "random characters per nickname, between A and B in either\n"
         "order, or exactly A with --length A (default 2-3); at most\n"
         "1000000, as each nickname is held whole before it is written")
      ->option_text("A-B")
      ->transform(reading("--length wants A-B or A, whole numbers from 0 to 2147483647",
                          [](const std::string& value) -> std::optional<std::string> {
                            if (!ReadLength(value)) return std::nullopt;
                            return value;
                          }));
  app.add_option("-e,--encoding", options.encoding, Described(kEncodingHelp, kEncodingWords))
      ->option_text("ENC")
      ->transform(oneOf("--encoding", kEncodingWords));
  app.add_option("-o,--output", options.output,
                 "write the nicknames to FILE instead, as GBK text joined by\n"
                 "CR LF with no line break after the last (the window's\n"
                 "export format), or in the --format given; - is standard\n"
                 "output")
      ->option_text("FILE")
      ->check([&refusal](const std::string& value) {
        return value.empty() ? refusal = "--output wants a file name" : std::string();
      });
  app.add_flag("--numbered", options.numbered, "the same as --format tsv");
  app.add_option("--format", options.format, Described(kFormatHelp, kFormatWords))
      ->option_text("FMT")
      ->transform(oneOf("--format", kFormatWords));
  app.add_option("--body", options.body, Described(kBodyHelp, kBodyWords))
      ->option_text("KIND")
      ->transform(oneOf("--body", kBodyWords));
  app.add_option("--chars", options.chars, Described(kPoolHelp, kPoolWords))
      ->option_text("POOL")
      ->transform(oneOf("--chars", kPoolWords));
  app.add_option("--surnames", options.surnameShares, Described(kSurnameHelp, kSurnameWords))
      ->option_text("WAY")
      ->transform(oneOf("--surnames", kSurnameWords));
  app.add_option("--exclude", options.exclude,
                 "never use these characters (every Han character of TEXT):\n"
                 "not in a body, not in a surname; may be repeated")
      ->option_text("TEXT")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--exclude-file", options.excludeFile,
                 "the same for every Han character of FILE (UTF-8; lines\n"
                 "that start with # are comments; - is standard input)")
      ->option_text("FILE");
  app.add_option("--exclude-word", options.excludeWords,
                 "never give a nickname that holds WORD anywhere (a word of\n"
                 "one character leaves the character out, as --exclude does);\n"
                 "may be repeated")
      ->option_text("WORD")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--exclude-words", options.wordsFile,
                 "the same for every word of FILE (UTF-8, one word a line, at\n"
                 "most " +
                     std::to_string(nickname::BlockedWords::kLongestWord) +
                     " characters; lines that start with # are comments; - is\n"
                     "standard input)")
      ->option_text("FILE");
  app.add_option("--exclude-names", options.namesFile,
                 "never give a nickname that is a line of FILE (names already\n"
                 "taken: UTF-8, one a line, at most " +
                     std::to_string(kLongestName) +
                     " characters; - is standard\n"
                     "input, for one of these three options at most)")
      ->option_text("FILE");
  app.add_flag("--clean", options.clean,
               "never use the characters and words of the built-in list of\n"
               "what no one wants in a name (vulgar, sexual, insulting, of\n"
               "death, disease and ill omen): " +
                   std::to_string(nickname::CleanListSize()) +
                   " entries, as --exclude and\n"
                   "--exclude-word would block them; --clean-list prints them");
  app.add_flag("--clean-list", options.cleanList,
               "print the list --clean blocks, one entry a line, each category\n"
               "after a line that starts with # (a file --exclude-words\n"
               "reads), and exit");
  app.add_flag("--pinyin{marks}", options.pinyin, Described(kPinyinHelp, kPinyinWords))
      ->disable_flag_override(false)
      ->transform(oneOf("--pinyin", kPinyinWords));
  app.add_option("--seed", options.seed,
                 "make the same nicknames again for the same N (0 to\n"
                 "18446744073709551615), whatever --jobs is; seeded output\n"
                 "changed in 2.0.0 and stays the same from then on")
      ->option_text("N")
      ->transform(whole("--seed wants a whole number from 0 to 18446744073709551615", 0,
                        std::numeric_limits<std::uint64_t>::max()));
  app.add_flag("--show-seed", options.showSeed,
               "print the seed used on standard error (a run without --seed\n"
               "draws one from the system)");
  app.add_option("-j,--jobs", options.jobs,
                 "threads that make nicknames (default: one per hardware\n"
                 "thread); fewer start where their chunks would hold more\n"
                 "than 64 MiB at once; the output is the same for every N")
      ->option_text("N")
      ->transform(whole("--jobs wants a whole number from 1 to " + std::to_string(kMaxJobs), 1, kMaxJobs));
  app.add_flag("--unique", options.unique,
               "no nickname twice in the batch; refused when the options\n"
               "cannot give that many distinct nicknames");
  app.add_flag("--quiet", options.quiet,
               "no progress display (shown on standard error when it is a\n"
               "terminal and the batch takes more than a second)");
  app.set_help_flag("-h,--help", "show this help and exit");
  app.set_version_flag("--version", "", "show the version and exit");
}

// The message for the first of the words CLI11 found no use for. They include the "--" that
// ends the options, which is no fault itself; the words after it are arguments.
std::string Unused(const std::vector<std::string>& words) {
  bool afterEnd = words.front() == "--" && words.size() > 1;
  const std::string& word = words[afterEnd ? 1 : 0];
  bool option = !afterEnd && word.size() > 1 && word[0] == '-';
  return (option ? "unknown option " : "unexpected argument ") + Quoted(word);
}

// The words as getopt reads a group of short options: a '-' inside a group ("-h-version") is an
// option no one has, and the group ends before it. CLI11 alone would hand the rest of the group
// on as "--version", an option the user never named. The words after "--", and the value a word
// takes from the next one, are left as they are. The first such group's message goes in unknown.
std::vector<std::string> WithoutDashesInGroups(const CLI::App& app, const std::vector<std::string>& args,
                                               std::string& unknown) {
  auto takesValue = [&app](const std::string& name) {
    const CLI::Option* option = app.get_option_no_throw(name);
    return option && option->get_items_expected_min() > 0;
  };
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    words.push_back(word);
    if (word == "--") {
      words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (word.size() < 2 || word[0] != '-') continue;
    if (word[1] == '-') {
      if (word.find('=') == std::string::npos && takesValue(word) && i + 1 < args.size())
        words.push_back(args[++i]);
      continue;
    }
    for (std::size_t at = 1; at < word.size(); ++at) {
      const std::string name = "-" + word.substr(at, 1);
      if (word[at] == '-') {
        if (unknown.empty()) unknown = "unknown option '-' in " + Quoted(word);
        words.back().resize(at);
        break;
      }
      if (!app.get_option_no_throw(name)) break;  // CLI11 names it
      if (takesValue(name)) {
        if (at + 1 == word.size() && i + 1 < args.size()) words.push_back(args[++i]);
        break;
      }
    }
  }
  return words;
}

constexpr const char* kDescription =
    "Make random Chinese nicknames: a head, 2 to 3 random characters, an optional suffix.";

}  // namespace

const std::vector<ExitStatus>& ExitStatuses() {
  static const std::vector<ExitStatus> statuses = {
      {"0", "every nickname was written"},
      {"1",
       "the output cannot be written, memory ran out, --unique's or --exclude-names' table is "
       "more than the memory there is, or a batch with blocked words, taken names or --unique "
       "ran out of draws (2^20 or more in a row gave no nickname it could give; what came "
       "before is written, an --output file is left as it was); one line says which"},
      {"2",
       "bad arguments, or --unique asks for more nicknames than the options can give; one "
       "line says which, and nothing is written"},
      {"141",
       "the reader of standard output went away (nickgen | head): nothing is said, and on "
       "Linux the program ends by SIGPIPE (128 + 13), as filters do"},
      {"128+N",
       "interrupted by signal N at any moment (130 for Ctrl+C, 143 for SIGTERM): nothing "
       "is said, and a file being written is left as it was"},
  };
  return statuses;
}

std::string ProgramDescription() { return kDescription; }

std::vector<OptionDoc> OptionDocs() {
  CLI::App app(kDescription, "nickgen");
  Options options;
  std::string refusal;
  AddOptions(app, options, refusal);
  const std::vector<std::pair<std::string, std::vector<std::string>>> words = {
      {"head", Shown(kHeadWords)},    {"encoding", Shown(kEncodingWords)}, {"format", Shown(kFormatWords)},
      {"body", Shown(kBodyWords)},    {"chars", Shown(kPoolWords)},        {"surnames", Shown(kSurnameWords)},
      {"pinyin", Shown(kPinyinWords)}};
  std::vector<OptionDoc> docs;
  for (const CLI::Option* option : app.get_options()) {
    OptionDoc& doc = docs.emplace_back();
    if (!option->get_snames().empty()) doc.shortName = option->get_snames().front();
    doc.longName = option->get_lnames().front();
    doc.value = option->get_option_text();
    doc.description = option->get_description();
    std::replace(doc.description.begin(), doc.description.end(), '\n', ' ');
    for (const auto& [name, theirs] : words) {
      if (name == doc.longName) doc.words = theirs;
    }
    // A flag that takes one of its words after "=": --pinyin[=STYLE].
    doc.valueOptional = doc.value.empty() && !doc.words.empty();
    if (doc.valueOptional) doc.value = "STYLE";
  }
  return docs;
}

const std::string& HelpText() {
  static const std::string text = [] {
    CLI::App app(kDescription, "nickgen");
    Options options;
    std::string refusal;
    AddOptions(app, options, refusal);
    return app.help();
  }();
  return text;
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  Options& options = result.options;
  CLI::App app(kDescription, "nickgen");
  std::string refusal;
  AddOptions(app, options, refusal);
  std::string unknown;
  const std::vector<std::string> words = WithoutDashesInGroups(app, args, unknown);
  try {
    // CLI11 takes the words last first: it reads them by popping them off the vector's end.
    app.parse(std::vector<std::string>(words.rbegin(), words.rend()));
    result.error = unknown;
  } catch (const CLI::CallForHelp&) {
    options.help = true;
  } catch (const CLI::CallForVersion&) {
    options.version = true;
  } catch (const CLI::ValidationError& error) {
    result.error = refusal.empty() ? OneLine(error.what()) : refusal;
  } catch (const CLI::ExtrasError&) {
    result.error = Unused(app.remaining());
  } catch (const CLI::ArgumentMismatch& error) {
    // A flag given a value, or the last word names an option and no word is left for its value.
    std::string last = args.back();
    if (!last.empty() && last.back() == '=') last.pop_back();
    const CLI::Option* option = app.get_option_no_throw(last);
    result.error = option && option->get_type_size() != 0 ? last + " needs a value" : OneLine(error.what());
  } catch (const CLI::Error& error) {
    result.error = OneLine(error.what());
  }
  return result;
}

}  // namespace nickgen
