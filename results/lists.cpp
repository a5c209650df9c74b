/*
 * Turns lists given as UTF-8 into blocked GBK codes and an automaton of blocked words. Decoder and
 * line state last between calls, so a block may end inside a character or a comment. Lines of
 * words are gathered whole and go to TakeWord, which passes one-character entries to
 * TakeCharacter; both kinds of text thus share one set of seen characters. A text is started, fed
 * and ended, several may follow one another, and Finish comes last because it completes the
 * automaton. A refusal sticks: feeding and ending then return false.
 */
#include "lists.h"

#include <algorithm>
#include <utility>

#include "characters.h"
#include "clean_tables.h"
#include "codec.h"
#include "text.h"

namespace results {

namespace {
constexpr char32_t kPastHan = 0x31350;       // past the last Han character (IsHanCharacter)
// No code can equal it, as lead and trail bytes stop at 0xFE.
constexpr std::uint16_t kAskCodec = 0xFFFF;  // in GbkTable: two codes give the code point
}  // namespace

bool ListReader::Refuse(std::string problem) {
  problem_ = "line " + std::to_string(number_) + " " + problem;
  return false;
}

void ListReader::EndLine() {
  std::string_view entry = line_;
  if (number_ == 1 && entry.substr(0, 3) == "\xEF\xBB\xBF") entry.remove_prefix(3);
  if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
  const std::size_t first = entry.find_first_not_of(" \t");
  entry = first == std::string_view::npos ? std::string_view() : entry.substr(first);
  // For an empty entry find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
  // empty again.
  entry = entry.substr(0, entry.find_last_not_of(" \t") + 1);
  // entry points into line_, which is cleared next, so the receiver has to copy what it keeps.
  if (!comment_ && !entry.empty()) take_(entry);
  line_.clear();
  characters_ = 0;
  comment_ = false;
  ++number_;
}

bool ListReader::Feed(std::string_view bytes) {
  if (!problem_.empty()) return false;
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    // A line feed in the middle of a character goes to the decoder instead of ending the line, so
    // the cut character is judged while number_ still names its line.
    if (b == '\n' && !decoder_.inCharacter()) {
      EndLine();
      continue;
    }
    if (line_.empty() && b == '#') comment_ = true;
    if (comment_) continue;  // a comment's bytes are not read
    switch (decoder_.Take(b)) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Broken:
        return Refuse("is not UTF-8");
      case Utf8Decoder::Step::Character:
        // A byte order mark and the CR of a CR LF do not count.
        if (decoder_.character() != 0xFEFF && decoder_.character() != '\r' && ++characters_ > longest_)
          return Refuse("holds more than " + std::to_string(longest_) + " characters");
        break;
    }
    line_.push_back(byte);
  }
  return true;
}

bool ListReader::Finish() {
  if (!problem_.empty()) return false;
  if (decoder_.inCharacter()) return Refuse("is not UTF-8");
  // A last line without a line feed is still an entry. After a closing line feed both tests fail,
  // and no extra line is counted.
  if (!line_.empty() || comment_) EndLine();
  return true;
}

namespace {

// The two-byte code of each code point below 0x10000 that the codec gives one to: kAskCodec
// where two codes give it, 0 where none does.
std::vector<std::uint16_t> TwoByteCodes() {
  std::vector<std::uint16_t> twoByte(0x10000, 0);
  // Each code followed by a line feed: a code the codec does not take becomes one "?", and no
  // trail byte is below 0x40, so the pieces between line feeds stay in step with the codes.
  std::string gbk;
  // 126 leads by 190 trails make 23940 codes. The loops that read the result back must run in this
  // same order, since only position ties a piece to its code.
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      gbk += nickname::CodeText(static_cast<std::uint16_t>(lead << 8 | trail));
      gbk.push_back('\n');
    }
  }
  const std::string utf8 = platform::GbkToUtf8(gbk);
  std::size_t start = 0;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::size_t end = utf8.find('\n', start);
      // If the conversion comes out short, the places not reached stay 0, and Append asks the
      // codec for those characters.
      if (end == std::string::npos) return twoByte;
      Utf8Decoder decoder;
      char32_t c = 0;
      int characters = 0;
      for (std::size_t i = start; i < end; ++i) {
        if (decoder.Take(static_cast<unsigned char>(utf8[i])) == Utf8Decoder::Step::Character) {
          c = decoder.character();
          ++characters;
        }
      }
      start = end + 1;
      if (characters != 1 || c < 0x80 || c >= 0x10000) continue;  // "?", or one the codec asks of
      std::uint16_t& place = twoByte[c];
      // The first code takes the place and a second turns it into kAskCodec; a third changes
      // nothing, because the place is no longer 0.
      place = place == 0 ? static_cast<std::uint16_t>(lead << 8 | trail) : kAskCodec;
    }
  }
  return twoByte;
}

}  // namespace

GbkTable::GbkTable()
    : twoByte_([]() -> const std::vector<std::uint16_t>& {
        // Built by the first GbkTable, while other threads wait, and kept until the process ends,
        // so the reference stays valid for every instance.
        static const std::vector<std::uint16_t> table = TwoByteCodes();
        return table;
      }()) {}

bool GbkTable::Append(char32_t c, std::string& gbk) {
  if (c < 0x80) {
    gbk.push_back(static_cast<char>(c));
    return true;
  }
  if (c < 0x10000 && twoByte_[c] != 0 && twoByte_[c] != kAskCodec) {
    gbk += nickname::CodeText(twoByte_[c]);
    return true;
  }
  auto asked = asked_.find(c);
  if (asked == asked_.end()) {
    std::string utf8;
    AppendUtf8(utf8, c);
    // A failure is stored as an empty string, so it too costs one codec call, and appending it
    // leaves gbk unchanged.
    asked = asked_.emplace(c, platform::Utf8ToGbk(utf8).value_or(std::string())).first;
  }
  gbk += asked->second;
  return !asked->second.empty();
}

// words_ calls back through this, so the reader has to stay at its address. For Count, gbk_ and
// automaton_ stay null, which is why their users test purpose_ or the pointer first.
BlocklistReader::BlocklistReader(Purpose purpose)
    : purpose_(purpose), words_(kLongestWord, [this](std::string_view word) { TakeWord(word); }) {
  if (purpose_ == Purpose::Block) {
    gbk_ = std::make_unique<GbkTable>();
    automaton_ = std::make_shared<nickname::BlockedWords>();
  }
}

bool BlocklistReader::Refuse(std::string problem) {
  problem_ = std::move(problem);
  return false;
}

void BlocklistReader::StartCharacters(bool comments) {
  reading_ = Reading::Characters;
  decoder_ = {};
  comments_ = comments;
  lineStart_ = true;
  inComment_ = false;
}

void BlocklistReader::StartWords() {
  reading_ = Reading::Words;
  words_ = ListReader(kLongestWord, [this](std::string_view word) { TakeWord(word); });
}

bool BlocklistReader::Feed(std::string_view bytes) {
  if (!problem_.empty()) return false;
  switch (reading_) {
    case Reading::Characters:
      return FeedCharacters(bytes);
    case Reading::Words:
      return words_.Feed(bytes) || Refuse(words_.problem());
    case Reading::Nothing:
      break;
  }
  return true;
}

bool BlocklistReader::End() {
  if (!problem_.empty()) return false;
  // Reading is set to Nothing before the checks, so bytes fed after End are ignored and a second
  // End does not finish the list twice.
  const Reading was = std::exchange(reading_, Reading::Nothing);
  if (was == Reading::Characters && decoder_.inCharacter()) return Refuse("is not UTF-8");
  if (was == Reading::Words && !words_.Finish()) return Refuse(words_.problem());
  return true;
}

bool BlocklistReader::FeedCharacters(std::string_view bytes) {
  for (char byte : bytes) {
    auto b = static_cast<unsigned char>(byte);
    // Saved before lineStart_ moves on to describe the next byte; '#' opens a comment only when it
    // is the first byte of a line.
    const bool atStart = lineStart_;
    lineStart_ = b == '\n';
    if (inComment_) {
      inComment_ = b != '\n';
      continue;
    }
    if (comments_ && atStart && b == '#' && !decoder_.inCharacter()) {
      inComment_ = true;
      continue;
    }
    switch (decoder_.Take(b)) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Broken:
        return Refuse("is not UTF-8");
      case Utf8Decoder::Step::Character:
        TakeCharacter(decoder_.character());
        break;
    }
  }
  return true;
}

// TakeWord checks nothing, so encoding and length are settled here first. The word is taken as it
// stands: no spaces are trimmed and '#' has no special meaning.
bool BlocklistReader::AddWord(std::string_view utf8) {
  if (!problem_.empty()) return false;
  Utf8Decoder decoder;
  std::size_t characters = 0;
  for (char byte : utf8) {
    switch (decoder.Take(static_cast<unsigned char>(byte))) {
      case Utf8Decoder::Step::More:
        break;
      case Utf8Decoder::Step::Broken:
        return Refuse("is not UTF-8");
      case Utf8Decoder::Step::Character:
        ++characters;
        break;
    }
  }
  if (decoder.inCharacter()) return Refuse("is not UTF-8");
  if (characters == 0) return Refuse("is empty");
  if (characters > kLongestWord)
    return Refuse("holds more than " + std::to_string(kLongestWord) + " characters");
  TakeWord(utf8);
  return true;
}

void BlocklistReader::TakeCharacter(char32_t c) {
  if (!nickname::IsHanCharacter(c)) return;
  if (seen_.empty()) seen_.assign(kPastHan / 64 + 1, 0);
  // One bit a code point: U+4E2D is 20013, so bit 45 of seen_[312]. The Han test above keeps the
  // index within the vector.
  std::uint64_t& bits = seen_[c / 64];
  const std::uint64_t bit = std::uint64_t{1} << (c % 64);
  if (bits & bit) return;
  bits |= bit;
  // Counted before the conversion, so a character GBK lacks still counts, and a repeat in any text
  // does not.
  ++characters_;
  if (purpose_ != Purpose::Block) return;
  word_.clear();
  if (gbk_->Append(c, word_) && word_.size() == 2) codes_.push_back(nickname::CodeAt(word_, 0));
}

// A word of valid UTF-8.
void BlocklistReader::TakeWord(std::string_view utf8) {
  Utf8Decoder decoder;
  char32_t first = 0;
  std::size_t characters = 0;
  // Turns false at the first character GBK cannot hold; the rest is then only counted, and the
  // word never reaches the automaton in part.
  bool held = true;
  word_.clear();
  for (char byte : utf8) {
    if (decoder.Take(static_cast<unsigned char>(byte)) != Utf8Decoder::Step::Character) continue;
    if (characters++ == 0) first = decoder.character();
    if (purpose_ == Purpose::Block && held) held = gbk_->Append(decoder.character(), word_);
  }
  if (characters == 1) {
    TakeCharacter(first);
    return;
  }
  // Repeated words count each time, unlike characters.
  ++wordCount_;
  if (purpose_ == Purpose::Block && held) automaton_->Add(word_);
}

void BlocklistReader::AddCleanList() {
  if (purpose_ != Purpose::Block) return;
  for (const nickname::CleanCategory& category : nickname::kCleanList1) {
    for (std::string_view entry : category.entries) {
      // Entries are GBK already, so two bytes are one character. Going straight to codes_ bypasses
      // seen_ and the counts; a code the user also gave is dropped in Finish.
      if (entry.size() == 2) {
        codes_.push_back(nickname::CodeAt(entry, 0));
      } else {
        automaton_->Add(entry);
      }
    }
  }
}

Blocklist BlocklistReader::Finish() {
  Blocklist blocked;
  std::sort(codes_.begin(), codes_.end());
  codes_.erase(std::unique(codes_.begin(), codes_.end()), codes_.end());
  blocked.codes = codes_;
  blocked.characters = characters_;
  blocked.wordCount = wordCount_;
  if (automaton_) {
    automaton_->Finish();
    // The Blocklist shares this automaton rather than copying it, so it may outlive the reader,
    // and words added later would change what was handed out.
    if (!automaton_->empty()) blocked.words = automaton_;
  }
  return blocked;
}

}  // namespace results
