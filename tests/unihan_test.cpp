// Compiled with GBK literals: a Chinese literal below is the character's GBK bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "text.h"
#include "unihan_tables.h"

using namespace nickname;

namespace {

std::uint16_t Code(std::string_view gbk) { return CodeAt(gbk, 0); }

bool IsGbkCode(std::uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

bool Contains(std::span<const std::uint16_t> sorted, std::uint16_t code) {
  return std::binary_search(sorted.begin(), sorted.end(), code);
}

const std::span<const std::uint16_t> Common(CommonHanzi);
const std::span<const std::uint16_t> Gb2312(Gb2312Hanzi);

TEST(UnihanPools, AreAscendingGbkCodesOfTheirSize) {
  for (auto [pool, size] : {std::pair{Common, std::size_t{3500}}, {Gb2312, std::size_t{6763}}}) {
    EXPECT_EQ(pool.size(), size);
    EXPECT_TRUE(std::adjacent_find(pool.begin(), pool.end(), std::greater_equal<>()) == pool.end())
        << "not strictly ascending";
    EXPECT_TRUE(std::all_of(pool.begin(), pool.end(), IsGbkCode));
  }
  // GB2312's hanzi fill rows 16 to 87: both bytes from 0xA1 to 0xFE, leads from 0xB0 to 0xF7.
  EXPECT_EQ(Gb2312.front(), Code("啊"));
  EXPECT_EQ(Gb2312.back(), Code("齄"));
  for (std::uint16_t code : Gb2312) {
    EXPECT_TRUE((code >> 8) >= 0xB0 && (code >> 8) <= 0xF7 && (code & 0xFF) >= 0xA1 && (code & 0xFF) != 0xFF)
        << std::hex << code;
  }
}

TEST(UnihanPools, CommonIsInsideGb2312ButForTwoGbkCharacters) {
  std::vector<std::uint16_t> outside;
  for (std::uint16_t code : Common) {
    if (!Contains(Gb2312, code)) outside.push_back(code);
  }
  EXPECT_EQ(outside, (std::vector<std::uint16_t>{Code("啰"), Code("瞭")}));
  EXPECT_EQ(Code("啰"), 0x86AA);
  EXPECT_EQ(Code("瞭"), 0xB274);
  // Level 1 holds everyday characters and leaves rare ones to the higher levels.
  for (const char* text : {"的", "一", "是", "国", "单", "欧", "阳", "赵", "钱"})
    EXPECT_TRUE(Contains(Common, Code(text))) << text;
  for (const char* text : {"鼗", "芈", "乇", "齄", "亓"}) EXPECT_FALSE(Contains(Common, Code(text))) << text;
}

TEST(UnihanPools, DefaultBlockIsGb2312AndMostlyCommon) {
  // The default pool: both bytes 0xB0 to 0xDA. Of its 1849 characters, 1556 are in level 1 of the
  // 通用规范汉字表, 273 in level 2, 13 in level 3 and 7 in none (磺 乇 丶 匚 刂 诶 谘).
  int inGb2312 = 0, inCommon = 0;
  for (int lead = 0xB0; lead <= 0xDA; ++lead) {
    for (int trail = 0xB0; trail <= 0xDA; ++trail) {
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      inGb2312 += Contains(Gb2312, code);
      inCommon += Contains(Common, code);
    }
  }
  EXPECT_EQ(inGb2312, 1849);
  EXPECT_EQ(inCommon, 1556);
  EXPECT_FALSE(Contains(Common, Code("磺")));
}

}  // namespace
