// Compiled with GBK literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "nickgen.h"
#include "nickgen_fixture.h"
#include "surname_tables.h"
#include "text.h"

namespace {

using namespace nickgen_test;

class Nickgen : public ScratchFolderTest {
 protected:
  Nickgen() : ScratchFolderTest("nickgen-test-") {}
};

TEST_F(Nickgen, CompoundHeadsWithTwoOrThreeCharacters) {
  Result r = RunTool({"-n", "5", "-H", "compound", "-l", "2-3", "-e", "gbk"});
  ASSERT_EQ(r.code, 0) << r.err;
  auto entries = nickname::SplitText(nickname::CompoundSurnameText, " ");
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    bool matched = false;
    for (const auto& head : entries) {
      std::size_t body = line.size() - head.size();
      matched |= line.compare(0, head.size(), head) == 0 && (body == 4 || body == 6);
    }
    EXPECT_TRUE(matched) << line;
  }
}

TEST_F(Nickgen, SameSeedSameNicknamesInEveryFormat) {
  std::vector<std::string> base = {"-n", "50", "-H", "single", "--seed", "42", "-s", U8(u8"君")};
  auto with = [&](std::vector<std::string> extra) {
    auto args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    Result r = RunTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  };
  std::string gbk = with({"-e", "gbk"});
  EXPECT_EQ(gbk, with({"--encoding=gbk"}));
  EXPECT_NE(gbk, RunTool({"-n", "50", "-H", "single", "--seed", "43", "-s", U8(u8"君"), "-e", "gbk"}).out);

  auto lines = Lines(gbk);
  ASSERT_EQ(lines.size(), 50u);
  for (const auto& line : lines) EXPECT_EQ(line.substr(line.size() - 2), "君");

  // UTF-8 output is the same nicknames, converted.
  auto utf8Lines = Lines(with({}));
  ASSERT_EQ(utf8Lines.size(), 50u);
  EXPECT_EQ(utf8Lines[0].size(), lines[0].size() / 2 * 3);
  EXPECT_EQ(utf8Lines[0].substr(utf8Lines[0].size() - 3), U8(u8"君"));

  auto numbered = Lines(with({"--numbered", "-e", "gbk"}));
  ASSERT_EQ(numbered.size(), 50u);
  EXPECT_EQ(numbered[0], "1\t" + lines[0]);
  EXPECT_EQ(numbered[49], "50\t" + lines[49]);
}

TEST_F(Nickgen, OutputFileIsTheExportFormat) {
  std::vector<std::string> args = {"-n", "7", "-p", U8(u8"小"), "--seed", "9", "-l", "1"};
  Result printed = RunTool({"-n", "7", "-p", U8(u8"小"), "--seed", "9", "-l", "1", "-e", "gbk"});
  std::string expected;
  for (const auto& line : Lines(printed.out)) expected += (expected.empty() ? "" : "\r\n") + line;
  ASSERT_EQ(expected.size(), 7u * 4 + 6 * 2);

  std::ofstream(Path("out.txt")) << "an older, longer file that must be replaced entirely";
  args.insert(args.end(), {"-o", Path("out.txt")});
  Result written = RunTool(args);
  EXPECT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadFile(Path("out.txt")), expected);

  EXPECT_EQ(RunTool({"-n", "0", "-o", Path("out.txt")}).code, 0);
  EXPECT_EQ(ReadFile(Path("out.txt")), "");
  EXPECT_EQ(RunTool({"-n", "3", "-l", "0", "-o", Path("empty.txt")}).code, 0);
  EXPECT_EQ(ReadFile(Path("empty.txt")), "") << "empty nicknames add no separator";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file is left";
}

TEST_F(Nickgen, UnwritableOutputFailsWithCodeOneAndLeavesFilesAlone) {
  fs::create_directories(dir / "taken");
  std::ofstream(Path("locked.txt")) << "keep me";
  fs::permissions(Path("locked.txt"), fs::perms::owner_read);
  for (std::string target : {Path("missing/out.txt"), Path("taken"), Path("locked.txt")}) {
    Result r = RunTool({"-n", "3", "-o", target});
    EXPECT_EQ(r.code, 1) << target;
    EXPECT_EQ(r.err.rfind("nickgen: cannot write '" + target + "'", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(ReadFile(Path("locked.txt")), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file is left";
  fs::permissions(Path("locked.txt"), fs::perms::owner_all);
}

TEST_F(Nickgen, BadInputIsRefusedWithOneLineAndNothingWritten) {
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"-x"},
      {"stray"},
      {"-n", "abc"},
      {"-n", "-3"},
      {"-n", "1.5"},
      {"-n", "1\n2"},
      {"--bogus\r\nsecond line"},
      {"-n", ""},
      {"-n"},
      {"--count=99999999999999999999999"},
      {"-l", "2-x"},
      {"-l", "-3"},
      {"-l", "2-3-4"},
      {"-l", "3000000000"},
      {"-H", "weird"},
      {"-e", "latin1"},
      {"-H", "prefix"},
      {"-H", "single", "-p", "x"},
      {"-p", U8(u8"😀")},
      {"-s", U8(u8"한글")},
      {"-s", "\xFF"},
      {"-s", "\xF3\xA0\x80\x80"},  // U+E0000, which a converter may drop silently
      {"--seed", "4294967296"},
      {"--numbered", "-o", "x.txt"},
      {"-e", "gbk", "-o", "x.txt"},
      {"--version=1"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> withFile = args;
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      withFile.insert(withFile.end(), {"-o", Path("f.txt")});
    for (const auto& tried : {args, withFile}) {
      Result r = RunTool(tried);
      std::string shown = ::testing::PrintToString(tried);
      EXPECT_EQ(r.code, 2) << shown;
      EXPECT_EQ(r.out, "") << shown;
      EXPECT_EQ(r.err.rfind("nickgen: ", 0), 0u) << shown;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Nickgen, HelpVersionAndDefaults) {
  Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: nickgen", 0), 0u);
  EXPECT_EQ(RunTool({"-h", "-n", "bad"}).code, 0) << "options are read in order";
  EXPECT_EQ(RunTool({"-n", "bad", "-h"}).code, 2);
  EXPECT_EQ(RunTool({"--version"}).out, "nickgen 1.1.0\n");

  Result defaults = RunTool({"-e", "gbk"});
  ASSERT_EQ(defaults.code, 0);
  auto lines = Lines(defaults.out);
  ASSERT_EQ(lines.size(), 10u);
  for (const auto& line : lines) EXPECT_TRUE(line.size() == 4 || line.size() == 6) << line;
}

}  // namespace
