#include "plan.h"

#include <algorithm>
#include <vector>

#include "characters.h"
#include "codec.h"
#include "distinct.h"
#include "options.h"

namespace nickgen {

namespace {

using nickname::HeadKind;
using results::GbkToUtf8;
using results::Utf8ToGbk;

// The rules between --head, --prefix and the output's options; empty when they hold.
std::string Together(const Options& options, Plan& plan) {
  if (options.head == HeadKind::Prefix && !options.prefix) return "--head prefix needs --prefix TEXT";
  if (options.prefix && options.head && *options.head != HeadKind::Prefix)
    return "--prefix is used only with --head prefix";
  plan.recipe.Head = options.prefix ? HeadKind::Prefix : options.head.value_or(HeadKind::None);

  std::optional<Format> format = options.format;
  if (options.numbered) {
    if (format && format != Format::Tsv) return "--numbered is --format tsv";
    format = Format::Tsv;
  }
  if (options.output && !format) {
    if (options.encoding)
      return "--output writes GBK, as the window's export does; --encoding goes with --format";
    if (options.pinyin != PinyinStyle::None) return "--pinyin goes with --format when writing to --output";
  }
  if (format == Format::Jsonl && options.encoding == Encoding::Gbk) return "--format jsonl is always UTF-8";
  if (format == Format::Tsv) {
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

// Appends the Han characters of a UTF-8 text to han, as UTF-8; false when it is not UTF-8.
bool HanCharacters(std::string_view utf8, std::vector<std::string>& han) {
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) return false;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto t = static_cast<unsigned char>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      c = c << 6 | (t & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (nickname::IsHanCharacter(c)) han.emplace_back(utf8.substr(i, static_cast<std::size_t>(extra) + 1));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// The characters --exclude and --exclude-file name, as GBK codes, ascending (a character GBK
// cannot hold is in no nickname anyway); the problem when a text is not UTF-8.
std::string Exclusions(const Options& options, std::string_view fileText, std::vector<std::uint16_t>& codes) {
  std::vector<std::string> han;
  for (const std::string& text : options.exclude) {
    if (!HanCharacters(text, han)) return "--exclude holds text that is not UTF-8";
  }
  // In a file, a line that starts with '#' is a comment.
  for (std::size_t start = 0; options.excludeFile && start <= fileText.size();) {
    std::size_t end = std::min(fileText.find('\n', start), fileText.size());
    std::string_view line = fileText.substr(start, end - start);
    if ((line.empty() || line[0] != '#') && !HanCharacters(line, han))
      return "--exclude-file '" + *options.excludeFile + "' is not UTF-8 text";
    start = end + 1;
  }
  for (const std::string& character : han) {
    auto gbk = Utf8ToGbk(character);
    if (gbk && gbk->size() == 2) codes.push_back(nickname::CodeAt(*gbk, 0));
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return {};
}

// The usage error for what keeps the recipe from giving count nicknames; empty when nothing does.
std::string Unmet(const nickname::Recipe& recipe, std::uint64_t count) {
  using Kind = nickname::Shortfall::Kind;
  nickname::Shortfall shortfall = nickname::FindShortfall(recipe, count);
  const char bytes[2] = {static_cast<char>(shortfall.code >> 8), static_cast<char>(shortfall.code & 0xFF)};
  switch (shortfall.kind) {
    case Kind::None:
      return {};
    case Kind::PrefixExcluded:
    case Kind::SuffixExcluded:
      return std::string(shortfall.kind == Kind::PrefixExcluded ? "--prefix" : "--suffix") + " holds " +
             GbkToUtf8(std::string_view(bytes, 2)) + ", which --exclude leaves out";
    case Kind::NoBody:
      return "--exclude leaves no character of the --chars pool";
    case Kind::NoHead:
      return "every surname of that --head holds a character --exclude leaves out";
    case Kind::TooFew:
      break;
  }
  return "--unique: these options give only " + std::to_string(shortfall.distinct) + " distinct nickname" +
         (shortfall.distinct == 1 ? "" : "s") + ", fewer than the " + std::to_string(count) + " asked for";
}

}  // namespace

Resolved Resolve(const Options& options, std::string_view excludeFileText) {
  Resolved resolved;
  Plan& plan = resolved.plan;
  nickname::Recipe& recipe = plan.recipe;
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
  recipe.Pool = options.chars;
  recipe.Unique = options.unique;
  if (std::string error = Exclusions(options, excludeFileText, recipe.Excluded); !error.empty())
    return refuse(error);
  if (std::string error = Unmet(recipe, options.count); !error.empty()) return refuse(error);
  plan.count = options.count;
  plan.pinyin = options.pinyin;
  plan.output = options.output;
  plan.seed = options.seed;
  plan.showSeed = options.showSeed;
  plan.jobs = options.jobs;
  plan.quiet = options.quiet;
  return resolved;
}

}  // namespace nickgen
