// Compiled with GBK literals. The order in which NicknameDrawer::Draw takes its draws, which the
// window's distributions and every seeded nickgen byte depend on: the head's draws, then the
// length's, then each character's, lead before trail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters.h"
#include "drawer.h"
#include "surnames.h"

using namespace nickname;

namespace {

// A source of draws that gives the scripted values in turn and notes each call: C for
// Character(), H for Choice(), B for BeforeEntry().
struct Scripted {
  const std::vector<std::uint32_t>* values;
  std::size_t* next;
  std::string* calls;
  std::uint32_t Take(char call) {
    *calls += call;
    return (*values)[(*next)++ % values->size()];
  }
  std::uint32_t Character() { return Take('C'); }
  std::uint32_t Choice() { return Take('H'); }
  void BeforeEntry() { *calls += 'B'; }
};

struct Drawn {
  std::string nickname, calls;
};

Drawn DrawOne(const Recipe& recipe, const std::vector<std::uint32_t>& values) {
  NicknameDrawer drawer(recipe);
  std::string out(drawer.MaxBytes() + NicknameDrawer::kOverrun, '\0');
  std::size_t next = 0;
  std::string calls;
  char* end = drawer.Draw(out.data(), Scripted{&values, &next, &calls});
  return {std::string(out.data(), end), calls};
}

std::string Hanzi(std::uint32_t lead, std::uint32_t trail) {
  return {HanziByteFromDraw(lead), HanziByteFromDraw(trail)};
}

TEST(NicknameDrawer, TakesTheHeadsDrawsThenTheLengthsThenEachCharacterLeadFirst) {
  Recipe recipe;
  recipe.Head = HeadKind::SingleSurname;
  recipe.LengthBound1 = 3;
  recipe.LengthBound2 = 1;
  recipe.SuffixText = "子";
  // The surname, the length (1 + 4 mod 3 = 2), then three characters: a body of at most eight
  // is drawn to its longest length, whatever its length.
  const std::vector<std::uint32_t> values = {500, 4, 11, 12, 13, 14, 15, 16};
  Drawn single = DrawOne(recipe, values);
  EXPECT_EQ(single.calls, "CHCCCCCC");
  EXPECT_EQ(single.nickname, std::string(SingleSurnameFromDraw(500)) + Hanzi(11, 12) + Hanzi(13, 14) + "子");

  // A compound entry: the generator seeded anew, one draw for the entry (1 + r mod 84), and
  // equal bounds take no draw. The common pool draws 30 bits, two draws, for a character.
  recipe.Head = HeadKind::CommonCompoundSurname;
  recipe.LengthBound1 = recipe.LengthBound2 = 2;
  recipe.SuffixText.clear();
  recipe.Pool = CharPool::Common;
  const std::vector<std::uint16_t> pool = PoolCodes(CharPool::Common);
  Drawn compound = DrawOne(recipe, {85, 1, 2, 3, 4});
  EXPECT_EQ(compound.calls, "BHCCCC");
  const std::uint32_t first = 1u << 15 | 2, second = 3u << 15 | 4;
  EXPECT_EQ(compound.nickname, SurnameEntries(HeadKind::CommonCompoundSurname)[85 % 84] +
                                   CodeText(pool[first % pool.size()]) +
                                   CodeText(pool[second % pool.size()]));

  // A body longer than eight takes its own length's draws; a prefix takes none.
  recipe.Head = HeadKind::Prefix;
  recipe.PrefixText = "小";
  recipe.LengthBound1 = 9;
  recipe.LengthBound2 = 12;
  recipe.Pool = CharPool::Default;
  Drawn longer = DrawOne(recipe, {2, 20, 21});
  EXPECT_EQ(longer.calls, "H" + std::string(2 * 11, 'C'));
  EXPECT_EQ(longer.nickname.size(), 2u + 2 * 11);
  EXPECT_EQ(longer.nickname.substr(0, 4), "小" + Hanzi(20, 21));
}

// A body of words takes its draws after the head's: the pattern's, the two of the index of its
// shape, then one for each place (every shape has as many); the first pattern (quality, 的,
// thing) and its first shape give the first of its shortest words: a quality of two characters,
// a thing of one.
TEST(NicknameDrawer, DrawsABodyOfWordsAfterTheHeadPatternShapeThenEachPlace) {
  Recipe recipe;
  recipe.Body = BodyKind::Words;
  recipe.Head = HeadKind::CompoundSurname;
  recipe.LengthBound1 = 2;
  recipe.LengthBound2 = 6;
  Drawn words = DrawOne(recipe, {0});
  EXPECT_EQ(words.calls, "BHCCCCCC");
  EXPECT_EQ(words.nickname, std::string(SurnameEntries(HeadKind::CompoundSurname)[0]) + "温柔的星");
}

}  // namespace
