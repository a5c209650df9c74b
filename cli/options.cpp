// nickgen's options, read by CLI11: CLI11 knows the options, reads the words, runs the checks
// on each value and writes the help. nickgen's own rules for reading a word, where CLI11 would
// read it otherwise, are kept in CommandLine::AsTyped.
#include "options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace nickgen {

namespace {

// ---------------------------------------------------------------------------------------------
// Values.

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

std::optional<std::uint64_t> ReadCount(std::string_view text) {
  return ParseWhole(text, std::numeric_limits<std::int64_t>::max());
}

std::optional<std::uint32_t> ReadSeed(std::string_view text) {
  auto seed = ParseWhole(text, std::numeric_limits<std::uint32_t>::max());
  if (!seed) return std::nullopt;
  return static_cast<std::uint32_t>(*seed);
}

std::optional<unsigned> ReadJobs(std::string_view text) {
  auto jobs = ParseWhole(text, kMaxJobs);
  if (!jobs || *jobs == 0) return std::nullopt;
  return static_cast<unsigned>(*jobs);
}

std::optional<nickname::HeadKind> ReadHead(std::string_view text) {
  static const std::pair<std::string_view, nickname::HeadKind> kinds[] = {
      {"none", nickname::HeadKind::None},
      {"single", nickname::HeadKind::SingleSurname},
      {"compound", nickname::HeadKind::CompoundSurname},
      {"common", nickname::HeadKind::CommonCompoundSurname},
      {"prefix", nickname::HeadKind::Prefix}};
  for (auto [word, kind] : kinds) {
    if (text == word) return kind;
  }
  return std::nullopt;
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

std::optional<Encoding> ReadEncoding(std::string_view text) {
  if (text == "utf-8" || text == "utf8" || text == "UTF-8") return Encoding::Utf8;
  if (text == "gbk" || text == "GBK") return Encoding::Gbk;
  return std::nullopt;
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

// ---------------------------------------------------------------------------------------------
// Reading the words.

// Bad arguments, in the words the user sees. Thrown from the checks and callbacks that CLI11
// runs; CLI11 lets it through as it is.
class UsageError : public CLI::ParseError {
 public:
  explicit UsageError(std::string message)
      : CLI::ParseError("UsageError", std::move(message), CLI::ExitCodes::ValidationError) {}
};

// The check CLI11 runs on a value: read is one of the Read functions above.
template <typename Read>
CLI::Validator Accepting(Read read, std::string wants) {
  return CLI::Validator(
      [read, wants](std::string& value) {
        if (!read(value)) throw UsageError(wants + ", not " + Quoted(value));
        return std::string();
      },
      "");
}

// A word that names an option, as typed.
struct NamingWord {
  std::string shown;        // "--count" or "-n"
  bool valueAttached;       // "--count=…" or "-n…"
  bool emptyValueAttached;  // "--count=", an empty value
};

NamingWord SplitNamingWord(const std::string& word) {
  if (word.rfind("--", 0) == 0) {
    std::size_t equals = word.find('=');
    return {word.substr(0, equals), equals != std::string::npos, equals == word.size() - 1};
  }
  return {word.substr(0, 2), word.size() > 2, false};
}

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

// The options as CLI11 knows them, and one reading of a list of arguments.
//
// Every option's callback runs as soon as CLI11 has read it (trigger_on_parse), in the order
// of the words, so the first bad word is the one reported and --help or --version ends the
// reading where it stands. CLI11 reads the reversed list from its back; the words it has taken
// so far tell AsTyped which word named the option, which keeps three of nickgen's rules:
//   - a flag written with a value ("--quiet=", "--unique=1", "-h5") is refused, where CLI11
//     would read the value as true or false, or "-h5" as "-h -5";
//   - "--name=" is an empty value, where CLI11 would take the next word instead;
//   - a word that names no option and is no option's value (CLI11 sets it aside, to be
//     reported at the end) is refused before any option after it is read.
class CommandLine {
 public:
  CommandLine(Options& options, const std::vector<std::string>& args)
      : options_(options), args_(args), pending_(args.rbegin(), args.rend()) {
    app_.set_help_flag();                     // nickgen's own, below, in its place in the list
    app_.allow_windows_style_options(false);  // "/n" is a stray argument on Windows too
    app_.allow_extras();                      // refused by RefuseSetAside, in order
    app_.formatter(std::make_shared<HelpFormatter>());
    app_.footer(
        "Exit status: 0 on success, 1 when the output cannot be written, 2 on bad arguments\n"
        "(and when --unique asks for more nicknames than the options can give).");

    AddValue("-n,--count", "N", "how many nicknames to make (default 10)",
             Accepting(ReadCount, "--count wants a whole number of 0 or more"),
             [this](const std::string& value) { options_.count = *ReadCount(value); });
    AddValue("-H,--head", "KIND",
             "none, single (a single surname), compound (a compound\n"
             "surname), common (a common compound surname) or prefix\n"
             "(default none; prefix when only --prefix is given)",
             Accepting(ReadHead, "--head wants none, single, compound, common or prefix"),
             [this](const std::string& value) {
               options_.head = *ReadHead(value);
               prefixHead_ = options_.head == nickname::HeadKind::Prefix;
               otherHead_ = !prefixHead_;
             });
    AddValue("-p,--prefix", "TEXT", "the head for --head prefix", std::nullopt,
             [this](const std::string& value) { options_.prefix = value; });
    AddValue("-s,--suffix", "TEXT", "text added after every nickname", std::nullopt,
             [this](const std::string& value) { options_.suffix = value; });
    AddValue("-l,--length", "A-B",
             "random characters per nickname, between A and B in either\n"
             "order, or exactly A with --length A (default 2-3)",
             Accepting(ReadLength, "--length wants A-B or A, whole numbers from 0 to 2147483647"),
             [this](const std::string& value) {
               std::tie(options_.lengthBound1, options_.lengthBound2) = *ReadLength(value);
             });
    AddValue("-e,--encoding", "ENC", "utf-8 or gbk, for standard output (default utf-8)",
             Accepting(ReadEncoding, "--encoding wants utf-8 or gbk"), [this](const std::string& value) {
               options_.encoding = *ReadEncoding(value);
               encodingGiven_ = true;
             });
    AddValue("-o,--output", "FILE",
             "write the nicknames to FILE instead, as GBK text joined by\n"
             "CR LF with no line break after the last",
             CLI::Validator(
                 [](std::string& value) {
                   if (value.empty()) throw UsageError("--output wants a file name");
                   return std::string();
                 },
                 ""),
             [this](const std::string& value) { options_.output = value; });
    AddFlag("--numbered", "print ID<TAB>nickname rows, numbered from 1",
            [this] { options_.numbered = true; });
    AddValue("--seed", "N",
             "make the same nicknames for the same N (0 to 4294967295),\n"
             "whatever --jobs is; past the first chunk (32768 or\n"
             "fewer nicknames) they differ from nickgen 1.0.0's",
             Accepting(ReadSeed, "--seed wants a whole number from 0 to 4294967295"),
             [this](const std::string& value) { options_.seed = *ReadSeed(value); });
    AddValue("-j,--jobs", "N",
             "threads that make nicknames (default: one per hardware\n"
             "thread); the output is the same for every N",
             Accepting(ReadJobs, "--jobs wants a whole number from 1 to " + std::to_string(kMaxJobs)),
             [this](const std::string& value) { options_.jobs = *ReadJobs(value); });
    AddFlag("--unique",
            "no nickname twice in the batch; refused when the options\n"
            "cannot give that many distinct nicknames",
            [this] { options_.unique = true; });
    AddFlag("--quiet",
            "no progress display (shown on standard error when it is a\n"
            "terminal and the batch takes more than a second)",
            [this] { options_.quiet = true; });
    AddFlag("-h,--help", "show this help and exit", [this] {
      options_.help = true;
      throw CLI::CallForHelp();
    });
    AddFlag("--version", "show the version and exit", [this] {
      options_.version = true;
      throw CLI::CallForVersion();
    });
  }

  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  std::string Help() const { return app_.help(); }

  // Fills the options; throws UsageError, or CLI::Success for --help and --version.
  void Read() {
    try {
      app_.parse(pending_);
    } catch (const CLI::ArgumentMismatch&) {
      // No word left for the value of the option that the last word names.
      RefuseSetAside();
      NamingWord last = SplitNamingWord(args_.back());
      CLI::Option* option = app_.get_option_no_throw(last.shown);
      if (!option || option->get_expected_min() == 0) throw;
      if (!last.emptyValueAttached) throw UsageError(last.shown + " needs a value");
      option->add_result(std::string());
      option->run_callback();
    }
    RefuseSetAside();
    CheckTogether();
  }

 private:
  void AddValue(const char* names, const char* valueName, const char* description,
                std::optional<CLI::Validator> check, std::function<void(const std::string&)> store) {
    CLI::Option* option = app_.add_option_function<std::string>(names, std::move(store), description);
    option->option_text(valueName)->trigger_on_parse()->transform(AsTyped(true));
    if (check) option->check(std::move(*check));
  }

  void AddFlag(const char* names, const char* description, std::function<void()> set) {
    app_.add_flag_callback(names, std::move(set), description)->transform(AsTyped(false))->trigger_on_parse();
  }

  // Runs first on every option, as soon as CLI11 has read it.
  CLI::Validator AsTyped(bool takesValue) {
    return CLI::Validator(
        [this, takesValue](std::string& value) {
          RefuseSetAside();
          std::size_t taken = args_.size() - pending_.size();
          NamingWord word = SplitNamingWord(args_[next_]);
          if (!takesValue && word.valueAttached) throw UsageError(word.shown + " takes no value");
          if (takesValue && word.emptyValueAttached && taken == next_ + 2) {
            pending_.push_back(args_[next_ + 1]);  // the next word is read for itself
            --taken;
            value.clear();
          }
          next_ = taken;
          return std::string();
        },
        "");
  }

  void RefuseSetAside() const {
    std::vector<std::string> words = app_.remaining();
    if (words.empty()) return;
    const std::string& word = words.front();
    throw UsageError(word.size() > 1 && word[0] == '-' ? "unknown option " + Quoted(word)
                                                       : "unexpected argument " + Quoted(word));
  }

  // The rules between options, once every word is read.
  void CheckTogether() {
    if (prefixHead_ && !options_.prefix) throw UsageError("--head prefix needs --prefix TEXT");
    if (options_.prefix && otherHead_) throw UsageError("--prefix is used only with --head prefix");
    if (options_.prefix) options_.head = nickname::HeadKind::Prefix;
    if (options_.output && options_.numbered) {
      throw UsageError("--numbered is for standard output and cannot be combined with --output");
    }
    if (options_.output && encodingGiven_) {
      throw UsageError("--output always writes GBK; --encoding is for standard output");
    }
  }

  Options& options_;
  const std::vector<std::string>& args_;
  std::vector<std::string> pending_;  // reversed: CLI11 takes words from the back
  std::size_t next_ = 0;              // the first word not yet accounted for
  bool prefixHead_ = false;           // the last --head was prefix
  bool otherHead_ = false;            // the last --head was another kind
  bool encodingGiven_ = false;
  CLI::App app_{"Make random Chinese nicknames: a head, 2 to 3 random characters, an optional suffix.",
                "nickgen"};
};

}  // namespace

const std::string& HelpText() {
  static const std::string text = [] {
    Options options;
    const std::vector<std::string> noArguments;
    return CommandLine(options, noArguments).Help();
  }();
  return text;
}

ParseResult ParseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  try {
    CommandLine(result.options, args).Read();
  } catch (const UsageError& error) {
    result.error = error.what();
  } catch (const CLI::Success&) {
    // --help or --version
  } catch (const CLI::Error& error) {
    result.error = "cannot read the arguments: " + Quoted(error.what());
  }
  return result;
}

}  // namespace nickgen
