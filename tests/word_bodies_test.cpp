// Compiled with GBK literals. Bodies made of words: what a lexicon's patterns give within the
// bounds, counted exactly where patterns overlap, recognised, drawn; and the lexicon the program
// ships, drawn through the one drawer and parsed back into its patterns' words.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "characters.h"
#include "drawer.h"
#include "surnames.h"
#include "word_bodies.h"

using namespace nickname;

namespace {

// Draws from SplitMix64, fixed by its seed.
struct Seeded {
  std::uint64_t state;
  std::uint32_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) & 0x7FFF);
  }
  std::uint32_t Character() { return Next(); }
  std::uint32_t Choice() { return Next(); }
  void BeforeEntry() {}
};

// A lexicon whose patterns spell some texts more than one way: 小 + 鹿 and the word 小鹿, 糖
// doubled and the word 糖糖, two things (糖 + 糖), a thing alone.
constexpr std::string_view kWords[] = {"鹿", "小鹿", "糖", "糖糖", "星河",  // thing
                                       "小", "阿",                          // little
                                       "糖", "星",                          // double
                                       "的"};
constexpr std::uint32_t kStarts[] = {0, 5, 7, 9, 10};
constexpr std::uint32_t kThing = 1, kLittle = 2, kDouble = 4, kOf = 8;
constexpr WordPlace kAlone[] = {{kThing}};
constexpr WordPlace kLittleThing[] = {{kLittle}, {kThing}};
constexpr WordPlace kThingOfThing[] = {{kThing}, {kOf}, {kThing}};
constexpr WordPlace kTwice[] = {{kDouble}, {0}};
constexpr WordPlace kTwoThings[] = {{kThing}, {kThing}};
constexpr WordPattern kPatterns[] = {
    {3, kAlone}, {2, kLittleThing}, {2, kThingOfThing}, {1, kTwice}, {1, kTwoThings}};
constexpr std::string_view kNames[] = {"thing", "little", "double", "of"};
const Lexicon kOverlapping{kWords, kStarts, kPatterns, kNames};

// Every text the lexicon's patterns spell, by brute force: each pattern, each word of each place.
std::set<std::string> Spelled(const Lexicon& lexicon, Lengths lengths,
                              const std::vector<std::uint16_t>& excluded) {
  std::set<std::string> texts;
  for (const WordPattern& pattern : lexicon.patterns) {
    std::function<void(std::size_t, std::string, std::string)> spell = [&](std::size_t p, std::string text,
                                                                           std::string before) {
      if (p == pattern.places.size()) {
        const auto length = static_cast<std::int64_t>(text.size() / 2);
        if (length >= lengths.lo && length <= lengths.hi) texts.insert(text);
        return;
      }
      if (pattern.places[p].classes == 0) return spell(p + 1, text + before, before);
      for (std::size_t c = 0; c + 1 < lexicon.classStarts.size(); ++c) {
        if (!(pattern.places[p].classes >> c & 1)) continue;
        for (std::uint32_t w = lexicon.classStarts[c]; w < lexicon.classStarts[c + 1]; ++w) {
          const std::string word(lexicon.words[w]);
          if (!FirstExcluded(word, excluded)) spell(p + 1, text + word, word);
        }
      }
    };
    spell(0, "", "");
  }
  return texts;
}

TEST(WordBodies, CountEachTextOnceHoweverManyPatternsOrHeadsSpellIt) {
  // 阿 + 小鹿 is 阿小 + 鹿, and 海 begins no body.
  const std::vector<std::string> heads = {"", "阿", "阿小", "海"};
  for (const std::vector<std::uint16_t>& excluded : {std::vector<std::uint16_t>{}, CodesOf("鹿")}) {
    for (std::int32_t lo = 0; lo <= 7; ++lo) {
      for (std::int32_t hi = lo; hi <= 7; ++hi) {
        const WordBodies bodies(kOverlapping, Lengths(lo, hi), excluded);
        const std::set<std::string> spelled = Spelled(kOverlapping, Lengths(lo, hi), excluded);
        const std::string bounds = std::to_string(lo) + "-" + std::to_string(hi);
        EXPECT_EQ(bodies.Distinct(std::vector<std::string>{""}), spelled.size()) << bounds;
        EXPECT_EQ(bodies.empty(), spelled.empty()) << bounds;
        std::set<std::string> headed;
        for (const std::string& head : heads) {
          for (const std::string& body : spelled) headed.insert(head + body);
        }
        EXPECT_EQ(bodies.Distinct(heads), headed.size()) << bounds;
        for (const std::string& text : spelled) EXPECT_TRUE(bodies.Holds(text)) << text << " " << bounds;
        // Not bodies: too long, another word, a word cut short, a word of a class no place has
        // alone, nothing.
        for (const std::string& text :
             {std::string("星河星河星河星河"), std::string("海"), std::string("星"), std::string("小"),
              std::string("糖的"), std::string("星星星"), std::string("小小"), std::string()}) {
          EXPECT_EQ(bodies.Holds(text), spelled.count(text) > 0) << text << " " << bounds;
        }
      }
    }
  }
}

TEST(WordBodies, DrawEveryBodyWithinTheBoundsAndNoOther) {
  for (auto [lo, hi] : {std::pair{1, 1}, {2, 3}, {0, 9}, {4, 4}}) {
    const WordBodies bodies(kOverlapping, Lengths(lo, hi), {});
    const std::set<std::string> spelled = Spelled(kOverlapping, Lengths(lo, hi), {});
    std::set<std::string> drawn;
    Seeded draws{static_cast<std::uint64_t>(lo * 10 + hi)};
    char out[64];
    for (int i = 0; i < 20000; ++i) {
      std::uint32_t starts = 0;
      char* end = bodies.Draw(out, draws, &starts);
      const std::string body(out, end);
      ASSERT_TRUE(spelled.count(body)) << body;
      // A bit where each word begins and where the body ends.
      EXPECT_EQ(starts & 1, 1u);
      EXPECT_EQ(starts >> (body.size() / 2), 1u) << body;
      drawn.insert(body);
    }
    EXPECT_EQ(drawn, spelled) << lo << "-" << hi;
    auto length = [](const std::string& text) { return static_cast<std::int32_t>(text.size() / 2); };
    auto [shortest, longest] = std::minmax_element(spelled.begin(), spelled.end(),
                                                   [&](auto& a, auto& b) { return length(a) < length(b); });
    EXPECT_EQ(bodies.shortest(), length(*shortest));
    EXPECT_EQ(bodies.longest(), length(*longest));
  }
  // Bounds nothing fits, and an exclusion that takes every word of the length: no body.
  EXPECT_TRUE(WordBodies(kOverlapping, Lengths(8, 30), {}).empty());
  EXPECT_TRUE(WordBodies(kOverlapping, Lengths(1, 1), CodesOf("鹿糖")).empty());
  EXPECT_FALSE(WordBodies(kOverlapping, Lengths(1, 1), CodesOf("鹿")).empty());
}

// Two patterns apart: one character alone, weighing 3, and two words of two, weighing 1.
constexpr std::string_view kApartWords[] = {"甲", "乙", "丙丁", "戊己", "庚辛"};
constexpr std::uint32_t kApartStarts[] = {0, 2, 5};
constexpr WordPlace kOne[] = {{1}};
constexpr WordPlace kTwo[] = {{2}, {2}};
constexpr WordPattern kApartPatterns[] = {{3, kOne}, {1, kTwo}};
constexpr std::string_view kApartNames[] = {"one", "two"};
const Lexicon kApart{kApartWords, kApartStarts, kApartPatterns, kApartNames};

TEST(WordBodies, DrawAPatternByItsWeightAndEachOfItsBodiesAsOftenAsAnother) {
  auto counts = [](Lengths lengths) {
    const WordBodies bodies(kApart, lengths, {});
    std::map<std::string, int> drawn;
    Seeded draws{2026};
    char out[64];
    for (int i = 0; i < 360000; ++i) ++drawn[std::string(out, bodies.Draw(out, draws))];
    return drawn;
  };
  // 3/4 for the two of the first (135,000 each), 1/4 for the nine of the second (10,000 each):
  // 5 % is over 20 standard deviations for the first, 5 for the second.
  std::map<std::string, int> both = counts(Lengths(0, 4));
  ASSERT_EQ(both.size(), 11u);
  for (const auto& [body, count] : both)
    EXPECT_NEAR(count, body.size() == 2 ? 135000 : 10000, body.size() == 2 ? 6750 : 500) << body;
  // Bounds that leave the second alone: its nine share every draw.
  std::map<std::string, int> second = counts(Lengths(4, 4));
  ASSERT_EQ(second.size(), 9u);
  for (const auto& [body, count] : second) EXPECT_NEAR(count, 40000, 2000) << body;
}

}  // namespace

// The words of a place of the lexicon's pattern.
std::set<std::string_view> PlaceWords(const Lexicon& lexicon, std::uint32_t classes) {
  std::set<std::string_view> words;
  for (std::size_t c = 0; c + 1 < lexicon.classStarts.size(); ++c) {
    if (classes >> c & 1)
      words.insert(lexicon.words.begin() + lexicon.classStarts[c],
                   lexicon.words.begin() + lexicon.classStarts[c + 1]);
  }
  return words;
}

TEST(WordBodies, EveryNicknameOfTheShippedLexiconParsesBackIntoItsPatternsWords) {
  const Lexicon& lexicon = *LexiconOf(BodyKind::Words);
  std::vector<std::vector<std::set<std::string_view>>> patterns;
  for (const WordPattern& pattern : lexicon.patterns) {
    auto& places = patterns.emplace_back();
    for (WordPlace place : pattern.places) places.push_back(PlaceWords(lexicon, place.classes));
  }
  Recipe recipe;
  recipe.Body = BodyKind::Words;
  recipe.Head = HeadKind::SingleSurname;
  recipe.LengthBound1 = 6;
  recipe.LengthBound2 = 2;
  recipe.SuffixText = "君";
  const NicknameDrawer drawer(recipe);
  std::string out(drawer.MaxBytes() + NicknameDrawer::kOverrun, '\0');
  std::vector<int> made(patterns.size());
  std::set<std::string> distinct;
  Seeded draws{43};
  for (int n = 0; n < 100000; ++n) {
    ReadingMark mark;
    const std::string nickname(out.data(), drawer.Draw(out.data(), draws, &mark));
    draws.Next();  // a source for each nickname, as nickgen's are
    ASSERT_EQ(mark.SurnameBytes(), 2u);
    ASSERT_EQ(mark.body, 2u);
    ASSERT_EQ(nickname.substr(nickname.size() - 2), "君");
    const std::string body = nickname.substr(2, nickname.size() - 4);
    // The words, where the mark says they begin.
    std::vector<std::string_view> words;
    std::uint32_t from = 0;
    for (std::uint32_t at = 1; at < 32; ++at) {
      if (!(mark.words >> at & 1)) continue;
      ASSERT_LE(2 * at, body.size()) << nickname;
      words.push_back(std::string_view(body).substr(2 * from, 2 * (at - from)));
      from = at;
    }
    ASSERT_EQ(2 * from, body.size()) << nickname;
    ASSERT_GE(from, 2u) << nickname;
    ASSERT_LE(from, 6u) << nickname;
    // A pattern whose places hold the words in turn, a repeat the word before.
    bool parsed = false;
    for (std::size_t p = 0; p < patterns.size() && !parsed; ++p) {
      const WordPattern& pattern = lexicon.patterns[p];
      if (pattern.places.size() != words.size()) continue;
      parsed = true;
      for (std::size_t i = 0; i < words.size() && parsed; ++i) {
        parsed =
            pattern.places[i].classes == 0 ? words[i] == words[i - 1] : patterns[p][i].count(words[i]) > 0;
      }
      if (parsed) ++made[p];
    }
    ASSERT_TRUE(parsed) << nickname;
    distinct.insert(body);
  }
  // Every pattern comes, and bodies seldom twice.
  for (std::size_t p = 0; p < made.size(); ++p) EXPECT_GT(made[p], 1000) << "pattern " << p;
  EXPECT_GT(distinct.size(), 70000u);
}
