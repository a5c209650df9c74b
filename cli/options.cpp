#include "options.h"

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace nickgen {

const char* const HelpText =
    "Usage: nickgen [OPTION]...\n"
    "Make random Chinese nicknames: a head, 2 to 3 random characters, an optional suffix.\n"
    "\n"
    "  -n, --count N          how many nicknames to make (default 10)\n"
    "  -H, --head KIND        none, single (a single surname), compound (a compound\n"
    "                         surname), common (a common compound surname) or prefix\n"
    "                         (default none; prefix when only --prefix is given)\n"
    "  -p, --prefix TEXT      the head for --head prefix\n"
    "  -s, --suffix TEXT      text added after every nickname\n"
    "  -l, --length A-B       random characters per nickname, between A and B in either\n"
    "      --length A         order, or exactly A (default 2-3)\n"
    "  -e, --encoding ENC     utf-8 or gbk, for standard output (default utf-8)\n"
    "  -o, --output FILE      write the nicknames to FILE instead, as GBK text joined by\n"
    "                         CR LF with no line break after the last\n"
    "      --numbered         print ID<TAB>nickname rows, numbered from 1\n"
    "      --seed N           make the same nicknames for the same N (0 to 4294967295),\n"
    "                         whatever --jobs is; past the first chunk (32768 or\n"
    "                         fewer nicknames) they differ from nickgen 1.0.0's\n"
    "  -j, --jobs N           threads that make nicknames (default: one per hardware\n"
    "                         thread); the output is the same for every N\n"
    "      --unique           no nickname twice in the batch; refused when the options\n"
    "                         cannot give that many distinct nicknames\n"
    "      --quiet            no progress display (shown on standard error when it is a\n"
    "                         terminal and the batch takes more than a second)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when the output cannot be written, 2 on bad arguments\n"
    "(and when --unique asks for more nicknames than the options can give).\n";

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

// The value in quotes, control characters spelled out, so the message stays one line.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    } else {
      quoted.push_back(static_cast<char>(c));
    }
  }
  quoted.push_back('\'');
  return quoted;
}

struct Parser {
  Options& options;
  std::string& error;
  bool prefixHead = false;
  bool otherHead = false;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool Apply(std::string_view name, std::string_view value) {
    constexpr std::uint64_t int32Max = std::numeric_limits<std::int32_t>::max();
    if (name == "count") {
      auto count = ParseWhole(value, std::numeric_limits<std::int64_t>::max());
      if (!count) return Fail("--count wants a whole number of 0 or more, not " + Quoted(value));
      options.count = *count;
    } else if (name == "head") {
      static const std::pair<std::string_view, nickname::HeadKind> kinds[] = {
          {"none", nickname::HeadKind::None},
          {"single", nickname::HeadKind::SingleSurname},
          {"compound", nickname::HeadKind::CompoundSurname},
          {"common", nickname::HeadKind::CommonCompoundSurname},
          {"prefix", nickname::HeadKind::Prefix}};
      bool known = false;
      for (auto [word, kind] : kinds) {
        if (value == word) {
          options.head = kind;
          known = true;
        }
      }
      if (!known) {
        return Fail("--head wants none, single, compound, common or prefix, not " + Quoted(value));
      }
      prefixHead = options.head == nickname::HeadKind::Prefix;
      otherHead = !prefixHead;
    } else if (name == "prefix") {
      options.prefix = std::string(value);
    } else if (name == "suffix") {
      options.suffix = std::string(value);
    } else if (name == "length") {
      std::size_t dash = value.find('-');
      auto first = ParseWhole(value.substr(0, dash), int32Max);
      auto second = dash == std::string_view::npos ? first : ParseWhole(value.substr(dash + 1), int32Max);
      if (!first || !second) {
        return Fail("--length wants A-B or A, whole numbers from 0 to 2147483647, not " + Quoted(value));
      }
      options.lengthBound1 = static_cast<std::int32_t>(*first);
      options.lengthBound2 = static_cast<std::int32_t>(*second);
    } else if (name == "encoding") {
      if (value == "utf-8" || value == "utf8" || value == "UTF-8") {
        options.encoding = Encoding::Utf8;
      } else if (value == "gbk" || value == "GBK") {
        options.encoding = Encoding::Gbk;
      } else {
        return Fail("--encoding wants utf-8 or gbk, not " + Quoted(value));
      }
    } else if (name == "output") {
      if (value.empty()) return Fail("--output wants a file name");
      options.output = std::string(value);
    } else if (name == "seed") {
      auto seed = ParseWhole(value, std::numeric_limits<std::uint32_t>::max());
      if (!seed) return Fail("--seed wants a whole number from 0 to 4294967295, not " + Quoted(value));
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (name == "jobs") {
      auto jobs = ParseWhole(value, kMaxJobs);
      if (!jobs || *jobs == 0) {
        return Fail("--jobs wants a whole number from 1 to " + std::to_string(kMaxJobs) + ", not " +
                    Quoted(value));
      }
      options.jobs = static_cast<unsigned>(*jobs);
    }
    return true;
  }

  bool Finish(bool encodingGiven) {
    if (prefixHead && !options.prefix) return Fail("--head prefix needs --prefix TEXT");
    if (options.prefix && otherHead) return Fail("--prefix is used only with --head prefix");
    if (options.prefix) options.head = nickname::HeadKind::Prefix;
    if (options.output && options.numbered) {
      return Fail("--numbered is for standard output and cannot be combined with --output");
    }
    if (options.output && encodingGiven) {
      return Fail("--output always writes GBK; --encoding is for standard output");
    }
    return true;
  }
};

struct OptionName {
  char shortName;
  std::string_view longName;
  bool takesValue;
};
constexpr OptionName optionNames[] = {
    {'n', "count", true},  {'H', "head", true},     {'p', "prefix", true}, {'s', "suffix", true},
    {'l', "length", true}, {'e', "encoding", true}, {'o', "output", true}, {0, "numbered", false},
    {0, "seed", true},     {'h', "help", false},    {0, "version", false}, {'j', "jobs", true},
    {0, "unique", false},  {0, "quiet", false},
};

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  Parser parser{result.options, result.error};
  bool encodingGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    const OptionName* option = nullptr;
    std::optional<std::string_view> inlineValue;
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      std::string_view body = arg.substr(2);
      std::size_t equals = body.find('=');
      if (equals != std::string_view::npos) inlineValue = body.substr(equals + 1);
      for (const auto& candidate : optionNames) {
        if (candidate.longName == body.substr(0, equals)) option = &candidate;
      }
    } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
      for (const auto& candidate : optionNames) {
        if (candidate.shortName == arg[1]) option = &candidate;
      }
      if (arg.size() > 2) inlineValue = arg.substr(2);
    }
    if (!option) {
      result.error = arg.size() > 1 && arg[0] == '-' ? "unknown option " + Quoted(arg)
                                                     : "unexpected argument " + Quoted(arg);
      return result;
    }
    std::string shown = arg.substr(0, 2) == "--" ? "--" + std::string(option->longName)
                                                 : std::string("-") + option->shortName;
    if (!option->takesValue) {
      if (inlineValue) {
        result.error = shown + " takes no value";
        return result;
      }
      if (option->longName == "numbered") result.options.numbered = true;
      if (option->longName == "unique") result.options.unique = true;
      if (option->longName == "quiet") result.options.quiet = true;
      if (option->longName == "help") result.options.help = true;
      if (option->longName == "version") result.options.version = true;
      if (result.options.help || result.options.version) return result;
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      result.error = shown + " needs a value";
      return result;
    }
    if (option->longName == "encoding") encodingGiven = true;
    if (!parser.Apply(option->longName, value)) return result;
  }
  parser.Finish(encodingGiven);
  return result;
}

}  // namespace nickgen
