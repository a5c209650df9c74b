// The one reader of blocklists, on arbitrary bytes: the text before the first zero byte is a text
// of characters, the rest a list of words. Blocked in pieces of any size and counted whole, they
// give the same counts and the same refusal; every blocked code is a two-byte GBK character; and
// a refusal names the first line that a plain reading of the list finds not UTF-8 or longer than
// the longest word (comment lines aside).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lists.h"
#include "utf8.h"

namespace {

using results::BlocklistReader;

struct Read {
  results::Blocklist blocked;
  std::string problem;
};

Read ReadAll(std::string_view characters, std::string_view words, std::size_t step,
             BlocklistReader::Purpose purpose) {
  BlocklistReader reader(purpose);
  bool read = true;
  auto feed = [&](std::string_view text) {
    for (std::size_t at = 0; read && at < text.size(); at += step) read = reader.Feed(text.substr(at, step));
    read = read && reader.End();
  };
  reader.StartCharacters(true);
  feed(characters);
  if (read) {
    reader.StartWords();
    feed(words);
  }
  Read result{reader.Finish(), read ? "" : reader.problem()};
  return result;
}

// The first line of the list a plain reading refuses, as the reader says it; empty when none.
std::string PlainProblem(std::string_view list) {
  std::uint64_t number = 1;
  for (std::size_t start = 0; start <= list.size(); ++number) {
    std::size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view line = list.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '#') continue;
    results::Utf8Decoder decoder;
    std::size_t characters = 0;
    for (char byte : line) {
      const auto step = decoder.Take(static_cast<unsigned char>(byte));
      if (step == results::Utf8Decoder::Step::Broken)
        return "line " + std::to_string(number) + " is not UTF-8";
      if (step == results::Utf8Decoder::Step::Character && decoder.character() != 0xFEFF &&
          decoder.character() != '\r' && ++characters > BlocklistReader::kLongestWord)
        return "line " + std::to_string(number) + " holds more than 64 characters";
    }
    if (decoder.inCharacter()) return "line " + std::to_string(number) + " is not UTF-8";
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view characters = input.substr(0, zero);
  const std::string_view words = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  const std::size_t step = size ? data[size - 1] % 7 + 1 : 1;

  // Blocked as the bytes come in pieces, counted as they come whole: the same refusal, the same
  // counts (the characters and words taken are the same however the bytes come).
  const Read whole = ReadAll(characters, words, step, BlocklistReader::Purpose::Block);
  const Read counted = ReadAll(characters, words, input.size() + 1, BlocklistReader::Purpose::Count);
  if (counted.problem != whole.problem) std::abort();
  if (counted.blocked.characters != whole.blocked.characters ||
      counted.blocked.wordCount != whole.blocked.wordCount || !counted.blocked.codes.empty() ||
      counted.blocked.words)
    std::abort();
  for (std::uint16_t code : whole.blocked.codes) {
    if (code < 0x8140) std::abort();
  }
  if (whole.blocked.codes.size() > whole.blocked.characters) std::abort();
  // A text of characters refuses only bytes that are not UTF-8; the words' refusal is the plain
  // reading's.
  if (!whole.problem.empty() && whole.problem != "is not UTF-8" && whole.problem != PlainProblem(words))
    std::abort();
  if (whole.problem.empty() && !PlainProblem(words).empty()) std::abort();
  return 0;
}
