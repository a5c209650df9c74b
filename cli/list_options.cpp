/*
 * Turns the list options into one blocklist and a vector of fingerprints, or into a one-line
 * problem. ReadLists first settles who may read standard input, then runs ReadBlocklist and, if
 * that went well, ReadNames. Files come through the caller's FileReader, which passes blocks to a
 * reader until that reader answers false. The caller has to look at problem before it uses the
 * lists, since they may be incomplete when it is set.
 */
#include "list_options.h"

#include "codec.h"
#include "fingerprint_set.h"
#include "options.h"

namespace nickgen {

namespace {

using results::BlocklistReader;

// A file of the reader's: its problem, empty when it was read whole.
std::string ReadInto(BlocklistReader& reader, const FileReader& read, const std::string& option,
                     const std::string& name, bool words) {
  if (words) {
    reader.StartWords();
  } else {
    reader.StartCharacters(true);
  }
  const bool readable = read(name, [&reader](std::string_view bytes) { return reader.Feed(bytes); });
  // The reader's own problem goes first: "cannot read" is said only when the file failed and the
  // reader had nothing against its contents.
  if (reader.problem().empty() && !readable) return "cannot read " + option + " '" + name + "'";
  if (reader.End()) return {};
  if (words) return option + " '" + name + "': " + reader.problem();
  return option + " '" + name + "' is not UTF-8 text";
}

std::string ReadBlocklist(const Options& options, const FileReader& read, results::Blocklist& blocked) {
  // One reader gathers all the sources, and blocked is set only at the end, so a problem on the
  // way leaves it as it was.
  BlocklistReader reader;
  for (const std::string& text : options.exclude) {
    reader.StartCharacters(false);
    if (!reader.Feed(text) || !reader.End()) return "--exclude holds text that is not UTF-8";
  }
  if (options.excludeFile) {
    if (std::string problem = ReadInto(reader, read, "--exclude-file", *options.excludeFile, false);
        !problem.empty())
      return problem;
  }
  for (const std::string& word : options.excludeWords) {
    if (reader.AddWord(word)) continue;
    // The reader's problem text picks the message, so these strings must match its wording
    // exactly; any other problem is reported as a word that is too long.
    if (reader.problem() == "is empty") return "--exclude-word: an empty word blocks nothing";
    if (reader.problem() == "is not UTF-8") return "--exclude-word holds text that is not UTF-8";
    return "--exclude-word: a word of at most " + std::to_string(BlocklistReader::kLongestWord) +
           " characters";
  }
  if (options.wordsFile) {
    if (std::string problem = ReadInto(reader, read, "--exclude-words", *options.wordsFile, true);
        !problem.empty())
      return problem;
  }
  if (options.clean) reader.AddCleanList();
  blocked = reader.Finish();
  return {};
}

// The fingerprints of --exclude-names' names as GBK (a name GBK cannot hold is no nickname).
std::string ReadNames(const Options& options, const FileReader& read, std::vector<std::uint64_t>& taken) {
  if (!options.namesFile) return {};
  const std::string& name = *options.namesFile;
  results::ListReader reader(kLongestName, [&taken](std::string_view entry) {
    // Fingerprints are taken of the GBK bytes, the form in which nicknames are drawn, so the two
    // can be compared.
    if (auto gbk = platform::Utf8ToGbk(entry)) taken.push_back(nickname::Fingerprint(*gbk));
  });
  const bool readable = read(name, [&reader](std::string_view bytes) { return reader.Feed(bytes); });
  if (reader.problem().empty() && !readable) return "cannot read --exclude-names '" + name + "'";
  if (!reader.Finish()) return "--exclude-names '" + name + "': " + reader.problem();
  return {};
}

}  // namespace

Lists ReadLists(const Options& options, const FileReader& read) {
  Lists lists;
  int fromInput = 0;
  for (const auto* file : {&options.excludeFile, &options.wordsFile, &options.namesFile})
    fromInput += *file == "-";
  if (fromInput > 1) {
    lists.problem =
        "standard input ('-') can be read for one of --exclude-file, --exclude-words and "
        "--exclude-names only";
    return lists;
  }
  lists.problem = ReadBlocklist(options, read, lists.blocked);
  if (lists.problem.empty()) lists.problem = ReadNames(options, read, lists.taken);
  return lists;
}

}  // namespace nickgen
