// nickgen's lists, read before the options are resolved: the characters and words of --exclude,
// --exclude-file, --exclude-word and --exclude-words as one blocklist, and the names of
// --exclude-names as fingerprints. A file is read as it comes, so a list of any length costs only
// what it keeps; "-" names standard input, for one of the list options at most.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists.h"

namespace nickgen {

struct Options;

// Gives the bytes of the file named (UTF-8; "-": standard input) to feed a block at a time, until
// feed answers false; false when it cannot be read.
using FileReader =
    std::function<bool(const std::string& name, const std::function<bool(std::string_view bytes)>& feed)>;

struct Lists {
  results::Blocklist blocked;
  std::vector<std::uint64_t> taken;  // the fingerprints of the taken names GBK can hold
  std::string problem;               // the first list that cannot be read, as one line; empty: none
};

// Reads every list the options name, in the order --exclude, --exclude-file, --exclude-word,
// --exclude-words, --exclude-names, stopping at the first problem.
Lists ReadLists(const Options& options, const FileReader& read);

}  // namespace nickgen
