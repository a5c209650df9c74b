// nickgen's options resolved once into a plan: the batch to make and the shape of its output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats.h"
#include "lists.h"
#include "pinyin.h"
#include "recipe.h"

namespace nickgen {

// How the nicknames go out: on the command line --format text, tsv, csv or jsonl; the export
// format is what --output writes without --format.
using results::Format;
using results::PinyinStyle;

enum class Encoding { Utf8, Gbk };

struct Options;

struct Plan {
  nickname::Recipe recipe;
  std::uint64_t count = 0;
  Format format = Format::Text;
  Encoding encoding = Encoding::Utf8;  // of everything written (always GBK for Export, UTF-8 for Jsonl)
  PinyinStyle pinyin = PinyinStyle::None;
  std::optional<std::string> output;  // a file to write (UTF-8 path), else standard output
  std::optional<std::uint64_t> seed;  // none: one from the system's entropy
  bool showSeed = false;
  std::optional<unsigned> jobs;  // none: one per hardware thread
  bool quiet = false;            // no progress display
};

struct Resolved {
  Plan plan;
  std::string error;  // one line; empty when the options hold together
};

// Every rule between the options and every usage error the parser leaves: --head and --prefix,
// the formats and encodings, the characters GBK cannot hold, what the blocked characters and
// words leave, the longest nickname, and the distinct nicknames --unique needs. Pure: the same
// options and lists give the same plan. The blocklist comes read from the options' lists
// (ReadLists), its words' automaton finished.
Resolved Resolve(const Options& options, const results::Blocklist& blocked = {});

}  // namespace nickgen
