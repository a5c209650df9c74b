// Compiled with GBK literals. The weighted pools and the surnames drawn by their share: a seeded
// sample follows the tables' steps, a man's and a woman's name read differently, and an excluded
// character or surname gives its share to the others.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "characters.h"
#include "drawer.h"
#include "name_tables.h"
#include "surnames.h"

using namespace nickname;

namespace {

// The window's generator from a fixed seed: every draw a call to GeneratorStep.
struct Seeded {
  std::uint32_t* state;
  std::uint32_t Character() { return GeneratorStep(*state); }
  std::uint32_t Choice() { return GeneratorStep(*state); }
  void BeforeEntry() {}
};

// How often each two-byte code stands in count nicknames of the recipe.
std::map<std::uint16_t, std::uint64_t> CodesDrawn(const Recipe& recipe, int count, std::uint32_t seed) {
  NicknameDrawer drawer(recipe);
  std::string out(drawer.MaxBytes() + NicknameDrawer::kOverrun, '\0');
  std::map<std::uint16_t, std::uint64_t> seen;
  for (int i = 0; i < count; ++i) {
    char* end = drawer.Draw(out.data(), Seeded{&seed});
    for (const char* p = out.data(); p < end; p += 2) ++seen[CodeAt(std::string_view(p, 2), 0)];
  }
  return seen;
}

Recipe Body(CharPool pool, std::int32_t length) {
  Recipe recipe;
  recipe.Pool = pool;
  recipe.LengthBound1 = recipe.LengthBound2 = length;
  return recipe;
}

std::map<std::uint16_t, std::uint32_t> StepsOf(std::span<const WeightedCode> table) {
  std::map<std::uint16_t, std::uint32_t> steps;
  for (WeightedCode entry : table) steps[entry.code] = entry.steps;
  return steps;
}

TEST(WeightedPools, AMillionCharactersFollowTheTablesSteps) {
  for (CharPool pool : {CharPool::GivenNames, CharPool::MaleNames, CharPool::FemaleNames}) {
    SCOPED_TRACE(static_cast<int>(pool));
    const auto steps = StepsOf(PoolWeights(pool));
    ASSERT_FALSE(steps.empty());
    const std::uint64_t n = 1'000'000;
    const auto seen = CodesDrawn(Body(pool, 1), static_cast<int>(n), 1234);
    double chi2 = 0;
    for (const auto& [code, weight] : steps) {
      const double expected = static_cast<double>(n) * weight / kWeightSteps;
      const double got = seen.count(code) ? static_cast<double>(seen.at(code)) : 0.0;
      chi2 += (got - expected) * (got - expected) / expected;
    }
    for (const auto& [code, times] : seen) EXPECT_TRUE(steps.count(code)) << "outside the pool: " << code;
    // Degrees of freedom k - 1; the bound k - 1 + 6 sqrt(2 (k - 1)) lies some six standard
    // deviations above the mean: a draw that misses a step fails it, chance does not.
    const double df = static_cast<double>(steps.size() - 1);
    EXPECT_LT(chi2, df + 6 * std::sqrt(2 * df));
  }
}

// The share of draws from one table that weigh more in another.
double HeavierElsewhere(std::span<const WeightedCode> from, std::span<const WeightedCode> other) {
  const auto theirs = StepsOf(other);
  std::uint32_t steps = 0;
  for (WeightedCode entry : from) {
    if (theirs.count(entry.code) && theirs.at(entry.code) > entry.steps) steps += entry.steps;
  }
  return static_cast<double>(steps) / kWeightSteps;
}

TEST(WeightedPools, AMansAndAWomansNamesReadDifferently) {
  struct Case {
    CharPool pool;
    std::span<const WeightedCode> own, other;
    double b;  // from the tables: the share of the pool's draws that weigh more in the other
  };
  for (Case c : {Case{CharPool::MaleNames, kGivenMale, kGivenFemale, 0.0423},
                 Case{CharPool::FemaleNames, kGivenFemale, kGivenMale, 0.0479}}) {
    SCOPED_TRACE(static_cast<int>(c.pool));
    EXPECT_NEAR(HeavierElsewhere(c.own, c.other), c.b, 0.0001);
    const auto theirs = StepsOf(c.other), ours = StepsOf(c.own);
    std::uint64_t characters = 0, heavierThere = 0;
    for (const auto& [code, times] : CodesDrawn(Body(c.pool, 2), 10'000, 99)) {
      characters += times;
      if (theirs.count(code) && theirs.at(code) > ours.at(code)) heavierThere += times;
    }
    // 20,000 characters: B with seven standard deviations of room, and a quarter more is it.
    EXPECT_EQ(characters, 20'000u);
    EXPECT_LE(static_cast<double>(heavierThere) / characters, c.b * 1.25);
  }
}

TEST(WeightedPools, AnExcludedCharacterIsNeverDrawnAndTheOthersKeepTheirRatios) {
  Recipe recipe = Body(CharPool::MaleNames, 1);
  const auto steps = StepsOf(kGivenMale);
  const std::uint16_t zhi = CodeAt("志", 0), jun = CodeAt("俊", 0), wen = CodeAt("文", 0);
  recipe.Excluded = {zhi};
  const auto seen = CodesDrawn(recipe, 200'000, 7);
  EXPECT_EQ(seen.count(zhi), 0u);
  // 俊 and 文 keep their ratio: within 5 % of the steps' (each is drawn some 8,000 times).
  const double ratio = static_cast<double>(seen.at(jun)) / static_cast<double>(seen.at(wen));
  EXPECT_NEAR(ratio, static_cast<double>(steps.at(jun)) / steps.at(wen), 0.05);

  // Every character excluded leaves empty bodies, as for any pool.
  recipe.Excluded.clear();
  for (const auto& [code, weight] : steps)
    recipe.Excluded.push_back(code);  // ascending, as a recipe holds them
  EXPECT_TRUE(BodyCodes(recipe).empty());
  EXPECT_TRUE(CodesDrawn(recipe, 10, 7).empty());
}

TEST(SurnameShares, AMillionSurnamesFollowThePopulationAndEveryOneComes) {
  Recipe recipe = Body(CharPool::Default, 0);
  recipe.Head = HeadKind::SingleSurname;
  recipe.SurnameShares = true;
  const std::uint64_t n = 1'000'000;
  const auto seen = CodesDrawn(recipe, static_cast<int>(n), 2026);
  const auto steps = StepsOf(kSurnameShares);
  // The shares of the data, scaled to the table: 王 7.53 %, 李 7.35 %, 张 7.08 %; within 0.15
  // percentage points, some six standard deviations.
  for (const char* surname : {"王", "李", "张"}) {
    const std::uint16_t code = CodeAt(surname, 0);
    EXPECT_NEAR(static_cast<double>(seen.at(code)) / n, static_cast<double>(steps.at(code)) / kWeightSteps,
                0.0015)
        << surname;
  }
  EXPECT_NEAR(static_cast<double>(seen.at(CodeAt("王", 0))) / n, 0.0753, 0.0015);
  // Every surname of the table, the lightest at one step (some 30 times in a million).
  for (std::size_t i = 0; i < SingleSurnameText.size(); i += 2)
    EXPECT_TRUE(seen.count(CodeAt(SingleSurnameText, i))) << i / 2;
  EXPECT_EQ(seen.size(), steps.size());
}

TEST(SurnameShares, AnExcludedSurnameGivesItsShareToTheOthers) {
  Recipe recipe = Body(CharPool::Default, 0);
  recipe.Head = HeadKind::SingleSurname;
  recipe.SurnameShares = true;
  const std::uint16_t wang = CodeAt("王", 0), li = CodeAt("李", 0);
  recipe.Excluded = {wang};
  const std::uint64_t n = 400'000;
  const auto seen = CodesDrawn(recipe, static_cast<int>(n), 5);
  EXPECT_EQ(seen.count(wang), 0u);
  const auto steps = StepsOf(kSurnameShares);
  const double renormalised = static_cast<double>(steps.at(li)) / (kWeightSteps - steps.at(wang));
  EXPECT_NEAR(static_cast<double>(seen.at(li)) / n, renormalised, 0.002);
}

TEST(WeightedPools, ACharacterTakesOneDrawAndASurnameByShareOne) {
  // The draw r gives the entry whose steps hold it: the first entry holds draws 0 to its steps - 1.
  Recipe recipe = Body(CharPool::FemaleNames, 2);
  recipe.Head = HeadKind::SingleSurname;
  recipe.SurnameShares = true;
  const std::uint32_t firstSurname = kSurnameShares[0].steps, firstCharacter = kGivenFemale[0].steps;
  std::vector<std::uint32_t> values = {0, firstCharacter - 1, firstCharacter};
  NicknameDrawer drawer(recipe);
  std::string out(drawer.MaxBytes() + NicknameDrawer::kOverrun, '\0');
  std::size_t next = 0;
  struct Scripted {
    const std::vector<std::uint32_t>* values;
    std::size_t* next;
    std::uint32_t Character() { return (*values)[(*next)++]; }
    std::uint32_t Choice() { return (*values)[(*next)++]; }
    void BeforeEntry() {}
  };
  char* end = drawer.Draw(out.data(), Scripted{&values, &next});
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(std::string(out.data(), end), CodeText(kSurnameShares[0].code) + CodeText(kGivenFemale[0].code) +
                                              CodeText(kGivenFemale[1].code));
  EXPECT_GT(firstSurname, 0u);
}

}  // namespace
