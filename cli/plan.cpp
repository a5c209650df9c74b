/*
 * Turns the options as typed into a Plan, or into one line of error text. Together settles head,
 * format and encoding from the options alone; Resolve then converts the texts to GBK and fills the
 * recipe, and Unmet asks whether that recipe can give the count. Both helpers return an empty
 * string for success, and the first failure ends the work. Unmet runs after the recipe's last
 * field is set, because it judges the recipe as a whole.
 */
#include "plan.h"

#include <algorithm>
#include <vector>

#include "characters.h"
#include "clean_tables.h"
#include "codec.h"
#include "distinct.h"
#include "options.h"
#include "random.h"

namespace nickgen {

namespace {

using nickname::HeadKind;
using platform::GbkToUtf8;
using platform::Utf8ToGbk;

// The rules between --head, --prefix and the output's options; empty when they hold.
std::string Together(const Options& options, Plan& plan) {
  if (options.head == HeadKind::Prefix && !options.prefix) return "--head prefix needs --prefix TEXT";
  if (options.prefix && options.head && *options.head != HeadKind::Prefix)
    return "--prefix is used only with --head prefix";
  // A given prefix selects the Prefix head even without --head, since the checks above leave only
  // an unset head or Prefix beside it.
  plan.recipe.Head = options.prefix ? HeadKind::Prefix : options.head.value_or(HeadKind::None);
  // Tests the settled head rather than the option, so a missing --head, settled as None, is
  // refused too.
  if (options.surnameShares && plan.recipe.Head != HeadKind::SingleSurname)
    return "--surnames population weighs single surnames: it goes with --head single";
  plan.recipe.SurnameShares = options.surnameShares;
  if (options.chars && options.body != nickname::BodyKind::Characters)
    return "--chars picks the characters of --body chars; --body words draws whole words";

  // Folding --numbered into the format here lets the later rules look at one value; beside
  // --format csv it is refused, beside tsv it changes nothing.
  std::optional<Format> format = options.format;
  if (options.numbered) {
    if (format && format != Format::Tsv) return "--numbered is --format tsv";
    format = Format::Tsv;
  }
  // With no format the output becomes Export, whose encoding is fixed, so even --encoding gbk is
  // refused; an output of "-" falls under this as well.
  if (options.output && !format) {
    if (options.encoding)
      return "--output writes GBK, as the window's export does; --encoding goes with --format";
    if (options.pinyin != PinyinStyle::None) return "--pinyin goes with --format when writing to --output";
  }
  if (format == Format::Jsonl && options.encoding == Encoding::Gbk) return "--format jsonl is always UTF-8";
  if (format == Format::Tsv) {
    // An absent prefix is a null pointer here and is skipped. A tab in either text would add a
    // column, and a line break would split the row.
    for (const std::string* text : {&options.suffix, options.prefix ? &*options.prefix : nullptr}) {
      if (text && text->find_first_of("\t\r\n") != std::string::npos)
        return "--format tsv has no room for a tab or a line break in --prefix or --suffix (csv and jsonl "
               "have)";
    }
  }
  plan.format = format.value_or(options.output ? Format::Export : Format::Text);
  bool gbk =
      plan.format == Format::Export || (options.encoding == Encoding::Gbk && plan.format != Format::Jsonl);
  plan.encoding = gbk ? Encoding::Gbk : Encoding::Utf8;
  return {};
}

// The usage error for what keeps the recipe from giving count nicknames; empty when nothing does.
// With clean, what the built-in list blocks is named as --clean's.
std::string Unmet(const nickname::Recipe& recipe, std::uint64_t count, bool clean) {
  const nickname::Lengths lengths(recipe.LengthBound1, recipe.LengthBound2);
  using Kind = nickname::Shortfall::Kind;
  nickname::Shortfall shortfall = nickname::FindShortfall(recipe, count);
  switch (shortfall.kind) {
    case Kind::None:
      return {};
    case Kind::PrefixExcluded:
    case Kind::SuffixExcluded: {
      // The code is GBK, so the message needs it converted. A character on both the built-in list
      // and the user's is reported as --clean's.
      const std::string character = nickname::CodeText(shortfall.code);
      return std::string(shortfall.kind == Kind::PrefixExcluded ? "--prefix" : "--suffix") + " holds " +
             GbkToUtf8(character) + ", which " +
             (clean && nickname::CleanListHolds(character) ? "--clean" : "--exclude") + " leaves out";
    }
    case Kind::PrefixBlocked:
    case Kind::SuffixBlocked:
      return std::string(shortfall.kind == Kind::PrefixBlocked ? "--prefix" : "--suffix") + " holds the " +
             (clean && nickname::CleanListHolds(shortfall.word) ? "word --clean blocks" : "blocked word") +
             " '" + GbkToUtf8(shortfall.word) + "'";
    case Kind::NoBody:
      return "--exclude leaves no character of the --chars pool";
    case Kind::NoWords:
      return "--length " + std::to_string(lengths.lo) + "-" + std::to_string(lengths.hi) +
             ": a body of --body words has " + std::to_string(shortfall.shortest) + " to " +
             std::to_string(shortfall.longest) + " characters";
    case Kind::NoWordsLeft:
      return "--exclude leaves no body of --body words of that --length";
    case Kind::NoHead:
      return "every surname of that --head holds a character --exclude leaves out";
    // Both leave the switch for the message below: with distinct 1 and count 5 it reads "only 1
    // distinct nickname, fewer than the 5 asked for".
    case Kind::TooFew:
    case Kind::Exhausted:  // a run's, after its draws
      break;
  }
  return "--unique: these options give only " + std::to_string(shortfall.distinct) + " distinct nickname" +
         (shortfall.distinct == 1 ? "" : "s") + ", fewer than the " + std::to_string(count) + " asked for";
}

}  // namespace

Resolved Resolve(const Options& options, const results::Blocklist& blocked) {
  Resolved resolved;
  Plan& plan = resolved.plan;
  nickname::Recipe& recipe = plan.recipe;
  // Returns a copy of resolved with the error set; its plan may be half filled by then, so error
  // must be read before plan.
  auto refuse = [&resolved](std::string error) {
    resolved.error = std::move(error);
    return resolved;
  };
  if (std::string error = Together(options, plan); !error.empty())
    return refuse(error + " (see nickgen --help)");
  if (options.prefix) {
    auto prefix = Utf8ToGbk(*options.prefix);
    if (!prefix) return refuse("--prefix holds a character that GBK cannot hold");
    recipe.PrefixText = std::move(*prefix);
  }
  auto suffix = Utf8ToGbk(options.suffix);
  if (!suffix) return refuse("--suffix holds a character that GBK cannot hold");
  recipe.SuffixText = std::move(*suffix);
  recipe.LengthBound1 = options.lengthBound1;
  recipe.LengthBound2 = options.lengthBound2;
  // The limit is inclusive: 1000000 passes and 1000001 is refused, before Unmet has to work with
  // such a length.
  if (nickname::Lengths(recipe.LengthBound1, recipe.LengthBound2).longest() > kLongestBody)
    return refuse("--length: at most " + std::to_string(kLongestBody) +
                  " random characters in a nickname, which is held whole before it is written");
  recipe.Body = options.body;
  recipe.Pool = options.chars.value_or(nickname::CharPool::Default);
  recipe.Unique = options.unique;
  recipe.Excluded = blocked.codes;
  recipe.Words = blocked.words;
  if (std::string error = Unmet(recipe, options.count, options.clean); !error.empty()) return refuse(error);
  plan.count = options.count;
  plan.pinyin = options.pinyin;
  // "-": standard output, in the format a file would get.
  if (options.output != "-") plan.output = options.output;
  // An unset seed or job count is passed on unset; choosing one here would make equal options give
  // different plans.
  plan.seed = options.seed;
  plan.showSeed = options.showSeed;
  plan.jobs = options.jobs;
  plan.quiet = options.quiet;
  return resolved;
}

}  // namespace nickgen
