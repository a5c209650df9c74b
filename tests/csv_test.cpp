// Compiled with GBK literals: nicknames are GBK; what the CSV writer makes is UTF-8 (u8"").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats.h"
#include "pinyin.h"
#include "utf8_encoder.h"

namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The CSV of some rows, in a style; readings when marks are given.
std::string Csv(const std::vector<std::string_view>& nicknames, const nickname::ReadingMark* marks,
                const results::CsvStyle& style, std::uint64_t firstId = 1) {
  results::Utf8Encoder encoder({});  // every code converted as it comes
  results::PinyinReader pinyin(results::PinyinStyle::Marks, false, {});
  results::RowShape shape;
  shape.anyText = true;  // rows as a list holds them: anything, and no room past their ends
  auto writer =
      results::MakeRowWriter(results::Format::Csv, shape, &encoder, marks ? &pinyin : nullptr, style);
  std::uint64_t bytes = 0;
  for (auto nickname : nicknames) bytes += nickname.size();
  std::string out(writer->Room(bytes, nicknames.size()), '\0');
  return std::string(writer->Write({nicknames, marks, firstId}, out.data()).bytes);
}

TEST(CsvWriter, TakesItsHeaderByteOrderMarkAndLineEndFromTheStyle) {
  const std::vector<std::string_view> nicknames = {"单单", "a,\"b\"", "", "line\r\nbreak"};
  const nickname::ReadingMark marks[] = {{2, 1, 0}, {}, {}, {}};
  const std::string header = U8(u8"序号,昵称"), withReading = U8(u8"序号,昵称,拼音");
  const results::CsvStyle window{header, withReading, true};
  EXPECT_EQ(Csv(nicknames, marks, window),
            "\xEF\xBB\xBF" + withReading + "\r\n" + U8(u8"1,单单,shàn dān\r\n") +
                "2,\"a,\"\"b\"\"\",\"a,\"\"b\"\"\"\r\n3,,\r\n4,\"line\r\nbreak\",\"line\r\nbreak\"\r\n");
  EXPECT_EQ(Csv(nicknames, nullptr, window, 7),
            U8(u8"7,单单\r\n") + "8,\"a,\"\"b\"\"\"\r\n9,\r\n10,\"line\r\nbreak\"\r\n")
      << "the header and the mark go only before the first row";
  // nickgen's style: its own header, no mark.
  EXPECT_EQ(Csv({"单单"}, marks, results::kNickgenCsv), U8(u8"id,nickname,pinyin\r\n1,单单,shàn dān\r\n"));
  EXPECT_EQ(Csv({"单单"}, nullptr, {"h", "hr", false, "\n"}), U8(u8"h\n1,单单\n"));
}

}  // namespace
