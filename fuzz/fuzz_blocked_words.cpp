// The blocked words' automaton against a plain search: a text holds a word exactly when one of
// the words occurs in it at a character boundary, and the word it names first is one of them,
// standing at a character boundary of the text. The input's lines before the last are the words
// (each read as whole GBK characters, a lead byte with the byte after it); the last is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "blocked_words.h"
#include "text.h"

namespace {

// The line as whole characters: a byte of 0x80 or above takes the next byte with it, and one
// that ends the line is dropped.
std::string WholeCharacters(std::string_view line) {
  std::string word;
  for (std::size_t pos = 0; pos < line.size(); ++pos) {
    if (static_cast<unsigned char>(line[pos]) < 0x80) {
      word.push_back(line[pos]);
    } else if (pos + 1 < line.size()) {
      word.append(line.substr(pos++, 2));
    }
  }
  return word;
}

std::size_t Characters(std::string_view word) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < word.size(); pos += nickname::GbkStep(word, pos)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t last = input.rfind('\n');
  if (last == std::string_view::npos) return 0;
  const std::string_view text = input.substr(last + 1);
  nickname::BlockedWords words;
  std::vector<std::string> added;
  for (std::size_t start = 0; start <= last;) {
    const std::size_t end = input.find('\n', start);
    std::string word = WholeCharacters(input.substr(start, end - start));
    start = end + 1;
    // The automaton takes words of two characters up to the longest; the rest are the readers'.
    const std::size_t characters = Characters(word);
    if (characters < 2 || characters > nickname::BlockedWords::kLongestWord) continue;
    words.Add(word);
    added.push_back(std::move(word));
  }
  words.Finish();

  bool found = false;
  for (const std::string& word : added) found = found || nickname::ContainsAtCharacterBoundary(text, word);
  if (words.Holds(text) != found) std::abort();
  const std::string_view first = words.FirstIn(text);
  if (first.empty() != !found) std::abort();
  if (!found) return 0;
  bool named = false;
  for (const std::string& word : added) named = named || first == word;
  if (!named) std::abort();
  // It stands at a character boundary of the text.
  const auto at = static_cast<std::size_t>(first.data() - text.data());
  std::size_t pos = 0;
  while (pos < at) pos += nickname::GbkStep(text, pos);
  if (pos != at) std::abort();
  return 0;
}
