// Compiled with GBK literals, so the Chinese texts below compare with the tables' bytes.
#include <algorithm>
#include <set>
#include <tuple>

#include <gtest/gtest.h>
#include "characters.h"

#include "random.h"
#include "surname_tables.h"
#include "surnames.h"
#include "text.h"

using namespace nickname;

namespace {

// Takes the n-th two-byte character, counting from 1: n = 38 reads the bytes at offsets 74 and 75.
std::string Character(std::string_view text, int n) { return std::string(text.substr(2 * (n - 1), 2)); }

TEST(SurnameTables, HoldTheShippedBytes) {
  // 407 characters of two bytes, with no separators.
  EXPECT_EQ(SingleSurnameText.size(), 814u);
  // 406 entries of 4 bytes, 26 of 8 and one of 12 make 1844 bytes; the 432 spaces between them
  // bring it to 2276.
  EXPECT_EQ(CompoundSurnameText.size(), 2276u);
  EXPECT_EQ(CommonCompoundSurnameText.size(), 419u);

  EXPECT_EQ(Character(SingleSurnameText, 1), "赵");
  EXPECT_EQ(Character(SingleSurnameText, 37), "柏");
  EXPECT_EQ(Character(SingleSurnameText, 38), "水");
  EXPECT_EQ(Character(SingleSurnameText, 407), "公");
  // These surnames stand at two positions each, so removing duplicates would shift every later
  // position.
  for (auto [a, b, text] : {std::tuple{82, 203, "于"}, {164, 169, "柯"}, {181, 284, "郁"}}) {
    EXPECT_EQ(Character(SingleSurnameText, a), text);
    EXPECT_EQ(Character(SingleSurnameText, b), text);
  }
  // No byte is ASCII, so no space or line break can upset the fixed two-byte steps.
  for (unsigned char byte : std::string(SingleSurnameText)) EXPECT_GE(byte, 0x81);

  auto compound = SplitText(CompoundSurnameText, " ");
  ASSERT_EQ(compound.size(), 433u);
  std::vector<int> fourCharacters;
  for (std::size_t i = 0; i < compound.size(); ++i) {
    ASSERT_FALSE(compound[i].empty());
    // Eight bytes are four characters. Positions are stored from 1, so 24 here is compound[23]
    // below.
    if (compound[i].size() == 8) fourCharacters.push_back(static_cast<int>(i + 1));
  }
  EXPECT_EQ(fourCharacters,
            (std::vector<int>{24,  35,  64,  68,  72,  74,  77,  88,  127, 134, 140, 188, 206,
                              239, 263, 276, 288, 305, 329, 345, 357, 375, 386, 399, 411, 423}));
  EXPECT_EQ(std::count_if(compound.begin(), compound.end(), [](auto& e) { return e.size() == 4; }), 406);
  EXPECT_EQ(compound[0], "安陵");
  EXPECT_EQ(compound[23], "蔡斯曹牟");
  EXPECT_EQ(compound[389], "湛卢臧孙章仇");
  EXPECT_EQ(compound[176], "乐羊");
  EXPECT_EQ(compound[384], "乐羊");
  EXPECT_EQ(compound[432], "左行");

  auto common = SplitText(CommonCompoundSurnameText, " ");
  ASSERT_EQ(common.size(), 84u);
  // The set keeps its full size only if no entry repeats, unlike the longer table, which holds 乐羊
  // twice.
  EXPECT_EQ(std::set<std::string>(common.begin(), common.end()).size(), 84u);
  for (const auto& entry : common) EXPECT_EQ(entry.size(), 4u);
  EXPECT_EQ(common[0], "欧阳");
  EXPECT_EQ(common[83], "归海");
}

TEST(SurnameEntries, SplitTheTables) {
  EXPECT_EQ(SurnameEntries(HeadKind::SingleSurname).size(), 407u);
  EXPECT_EQ(SurnameEntries(HeadKind::CompoundSurname).size(), 433u);
  EXPECT_EQ(SurnameEntries(HeadKind::CommonCompoundSurname).size(), 84u);
  EXPECT_EQ(SurnameEntries(HeadKind::CompoundSurname)[389], "湛卢臧孙章仇");
}

TEST(EntryPicker, DrawsAgainWithoutReseedingPastBarredEntries) {
  // Only index 2 can be picked; the empty entries around it force redraws.
  const std::vector<std::string> entries = {"", "", "X", "", ""};
  EntryPicker picker(entries);
  std::uint32_t generator = 7;
  auto draw = [&generator] { return GeneratorStep(generator); };
  for (int i = 0; i < 200; ++i) ASSERT_EQ(picker.Pick(draw), "X");

  // The redraw continues the same generator: one draw per entry drawn.
  generator = 31;
  // Replays the picker's generator from the same seed and counts the draws that miss index 2.
  std::uint32_t state = 31;
  std::uint32_t draws = 0;
  while (GeneratorStep(state) % 5 != 2) ++draws;
  picker.Pick(draw);
  std::uint32_t expected = 31;
  // Runs draws + 1 steps, the misses plus the hit: three misses mean four steps. A picker that
  // reseeded or drew extra would leave the generator in another state.
  for (std::uint32_t i = 0; i <= draws; ++i) GeneratorStep(expected);
  EXPECT_EQ(generator, expected);

  // An entry holding an excluded character is barred as an empty one is.
  const std::vector<std::string> named = {"欧阳", "司马"};
  // With 欧阳 barred a single entry is left, so the result does not depend on where the generator
  // stands.
  EXPECT_EQ(EntryPicker(named, {CodeAt("欧", 0)}).Pick(draw), "司马");
  EXPECT_EQ(EntryPicker(std::vector<std::string>{"", ""}).Pick(draw), "")
      << "a table of barred entries ends the pick instead of spinning";
}

}  // namespace
