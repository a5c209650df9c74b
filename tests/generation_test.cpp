// Compiled with GBK literals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "fake_window.h"
#include "generation.h"
#include "surname_tables.h"
#include "text.h"

using namespace nickname;
using C = Control;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string Join(const std::vector<std::string>& parts) {
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\r\n" : "") + parts[i];
  return joined;
}

bool IsBody(std::string_view text) {
  if (text.size() % 2) return false;
  for (unsigned char byte : text) {
    if (byte < 0xB0 || byte > 0xDA) return false;
  }
  return true;
}

class Generation : public ::testing::Test {
 protected:
  FakeWindow window;
  SharedExportText exportText;

  void SetUp() override {
    window.texts = {{C::编辑框_生成数, "5"}, {C::编辑框_字数1, "2"}, {C::编辑框_字数2, "3"}};
  }
  void Generate() { GenerateNicknames(window, exportText); }
};

TEST_F(Generation, CallsTheWindowInTheRunOrder) {
  window.texts[C::编辑框_生成数] = "2";
  window.checks[C::选择框_指定后缀] = true;
  window.checks[C::选择框_随机复姓] = true;
  window.texts[C::编辑框_指定后缀] = "后";
  exportText.Append("left over");
  std::vector<std::size_t> exportSizeAtReads;
  window.beforeRead = [&](C) { exportSizeAtReads.push_back(exportText.size()); };
  Generate();
  EXPECT_EQ(exportSizeAtReads.front(), 0u) << "ExportText is emptied before the options are read";
  EXPECT_THAT(window.log,
              ElementsAre("clear", "text 生成数", "text 指定前缀", "check 选指定后缀", "text 指定后缀",
                          "text 字数1", "text 字数2",                                            //
                          "check 随机姓氏", "check 随机复姓", "append", "cell 0 0", "cell 0 1",  //
                          "check 随机姓氏", "check 随机复姓", "append", "cell 1 0", "cell 1 1",  //
                          "enable 生成"));
  EXPECT_EQ(exportText.Copy(), Join(window.Nicknames()));
  for (const auto& name : window.Nicknames()) EXPECT_EQ(name.substr(name.size() - 2), "后");
  EXPECT_TRUE(window.generateEnabled);
}

TEST_F(Generation, SuffixTextIsNotReadWhenItsBoxIsClear) {
  window.texts[C::编辑框_指定后缀] = "后";
  Generate();
  EXPECT_THAT(window.log, ::testing::Not(::testing::Contains("text 指定后缀")));
  for (const auto& name : window.Nicknames()) EXPECT_TRUE(IsBody(name)) << name;
}

TEST_F(Generation, CountTextGivesTheNumberOfRowsNumberedFromOne) {
  struct Case {
    const char* count;
    std::size_t rows;
  };
  for (Case c : {Case{"", 0}, Case{"abc", 0}, Case{"0", 0}, Case{"-3", 0}, Case{"12abc", 12},
                 Case{"１０", 10}, Case{"  4", 4}}) {
    window.rows = {{"stale", "row"}};
    window.generateEnabled = false;
    window.texts[C::编辑框_生成数] = c.count;
    Generate();
    ASSERT_EQ(window.rows.size(), c.rows) << c.count;
    for (std::size_t i = 0; i < c.rows; ++i) EXPECT_EQ(window.rows[i][0], std::to_string(i + 1));
    EXPECT_EQ(exportText.Copy(), Join(window.Nicknames()));
    EXPECT_TRUE(window.generateEnabled);
  }
}

TEST_F(Generation, BodyLengthLiesBetweenTheBoundsInEitherOrder) {
  struct Case {
    const char* bound1;
    const char* bound2;
    std::size_t shortest, longest;
  };
  for (Case c : {Case{"2", "4", 2, 4}, Case{"4", "2", 2, 4}, Case{"3", "3", 3, 3}, Case{"", "", 0, 0},
                 Case{"-2", "-1", 0, 0}, Case{"-2", "1", 0, 1}, Case{"４", "２", 2, 4}}) {
    window.texts = {{C::编辑框_生成数, "300"}, {C::编辑框_字数1, c.bound1}, {C::编辑框_字数2, c.bound2}};
    Generate();
    std::set<std::size_t> lengths;
    for (const auto& name : window.Nicknames()) {
      ASSERT_TRUE(IsBody(name));
      lengths.insert(name.size() / 2);
    }
    EXPECT_EQ(*lengths.begin(), c.shortest) << c.bound1 << " " << c.bound2;
    EXPECT_EQ(*lengths.rbegin(), c.longest) << c.bound1 << " " << c.bound2;
  }
}

TEST_F(Generation, TheFirstSelectedHeadBoxDecidesTheHead) {
  auto single = std::string(SingleSurnameText);
  auto compound = SplitText(CompoundSurnameText, " ");
  auto common = SplitText(CommonCompoundSurnameText, " ");
  auto startsWithOneOf = [](const std::string& name, const std::vector<std::string>& heads) {
    for (const auto& head : heads) {
      if (name.size() == head.size() + 4 && name.compare(0, head.size(), head) == 0 &&
          IsBody(name.substr(head.size())))
        return true;
    }
    return false;
  };
  std::vector<std::string> singles;
  for (std::size_t i = 0; i < single.size(); i += 2) singles.push_back(single.substr(i, 2));
  // A fixed body length tells a head from a body that happens to start like one.
  window.texts[C::编辑框_字数1] = window.texts[C::编辑框_字数2] = "2";
  window.texts[C::编辑框_指定前缀] = "前缀";
  struct Case {
    std::vector<C> selected;
    std::vector<std::string> heads;
  };
  const Case cases[] = {
      {{}, {""}},
      {{C::选择框_随机姓氏}, singles},
      {{C::选择框_随机复姓}, compound},
      {{C::选择框_常用复姓}, common},
      {{C::选择框_指定前缀}, {"前缀"}},
      {{C::选择框_指定前缀, C::选择框_常用复姓}, common},
      {{C::选择框_指定前缀, C::选择框_随机复姓, C::选择框_随机姓氏}, singles},
  };
  for (const Case& c : cases) {
    window.checks.clear();
    for (C box : c.selected) window.checks[box] = true;
    Generate();
    ASSERT_EQ(window.rows.size(), 5u);
    for (const auto& name : window.Nicknames()) EXPECT_TRUE(startsWithOneOf(name, c.heads)) << name;
  }
}

TEST_F(Generation, HeadBoxesAreReadPerNicknameWhileTextsAreReadOnce) {
  window.texts[C::编辑框_生成数] = "6";
  window.texts[C::编辑框_字数1] = window.texts[C::编辑框_字数2] = "1";
  window.texts[C::编辑框_指定前缀] = "甲";
  window.texts[C::编辑框_指定后缀] = "乙";
  window.checks[C::选择框_指定后缀] = true;
  window.afterAppend = [&](std::int32_t row) {
    if (row == 2) {
      window.checks[C::选择框_指定前缀] = true;  // from the fourth nickname on
      window.texts[C::编辑框_指定前缀] = "丙";
      window.texts[C::编辑框_指定后缀] = "丁";
      window.checks[C::选择框_指定后缀] = false;
    }
  };
  Generate();
  auto names = window.Nicknames();
  ASSERT_EQ(names.size(), 6u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string head = i < 3 ? "" : "甲";
    EXPECT_EQ(names[i].substr(0, head.size()), head) << i;
    EXPECT_EQ(names[i].size(), head.size() + 4) << i;
    EXPECT_EQ(names[i].substr(names[i].size() - 2), "乙") << i;
  }
}

TEST_F(Generation, AClearMidRunRestartsTheNumbersButExportTextKeepsEverything) {
  window.texts[C::编辑框_生成数] = "8";
  bool cleared = false;
  window.afterAppend = [&](std::int32_t row) {
    // Between the append of the third nickname and its cells: that row is lost.
    if (row == 2 && !cleared) {
      window.ClearResultList();
      cleared = true;
    }
  };
  Generate();
  ASSERT_EQ(window.rows.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(window.rows[i][0], std::to_string(i + 1));
  auto nicknames = SplitText(exportText.Copy(), "\r\n");
  ASSERT_EQ(nicknames.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(nicknames.begin() + 3, nicknames.end()), window.Nicknames());
}

TEST_F(Generation, EmptyNicknamesAddNoLeadingSeparator) {
  window.texts = {{C::编辑框_生成数, "4"}, {C::编辑框_字数1, "0"}, {C::编辑框_字数2, "0"}};
  Generate();
  EXPECT_THAT(window.Nicknames(), ElementsAre("", "", "", ""));
  EXPECT_EQ(window.rows[3][0], "4");
  EXPECT_EQ(exportText.Copy(), "");

  window.texts[C::编辑框_指定前缀] = "P";
  window.afterAppend = [&](std::int32_t row) { window.checks[C::选择框_指定前缀] = row == 0; };
  Generate();
  EXPECT_THAT(window.Nicknames(), ElementsAre("", "P", "", ""));
  EXPECT_EQ(exportText.Copy(), "P\r\n\r\n");
}

TEST_F(Generation, RowsThatCannotBeAddedAreSkippedAndTheRunEndsNormally) {
  window.failAppends = true;
  Generate();
  EXPECT_TRUE(window.rows.empty());
  EXPECT_THAT(window.log, ::testing::Contains("cell -1 1"));
  EXPECT_EQ(SplitText(exportText.Copy(), "\r\n").size(), 5u);
  EXPECT_TRUE(window.generateEnabled);
}

TEST_F(Generation, AStopRequestEndsTheRunAndEnablesTheButton) {
  window.texts[C::编辑框_生成数] = "1000000";
  window.stop = [&] { return window.rows.size() == 3; };
  Generate();
  EXPECT_EQ(window.rows.size(), 3u);
  EXPECT_TRUE(window.generateEnabled);
}

}  // namespace
