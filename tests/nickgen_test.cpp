// Compiled with GBK literals; nickgen's UTF-8 arguments are spelled with u8"".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "characters.h"
#include "codec.h"
#include "list_options.h"
#include "nickgen.h"
#include "nickgen_fixture.h"
#include "options.h"
#include "plan.h"
#include "surname_tables.h"
#include "surnames.h"
#include "text.h"
#include "word_bodies.h"

namespace {

using namespace nickgen_test;

// Binds the scratch-folder fixture to this suite with its own folder name prefix. Tests that write
// or look for files use this class through TEST_F. The suites on arguments and plans further down
// use plain TEST, because they work on strings alone.
class Nickgen : public ScratchFolderTest {
 protected:
  Nickgen() : ScratchFolderTest("nickgen-test-") {}
};

// With -e gbk the output has the same encoding as this file's literals and the surname table, so
// lengths can be checked in bytes, two to a character.
TEST_F(Nickgen, CompoundHeadsWithTwoOrThreeCharacters) {
  Result r = RunTool({"-n", "5", "-H", "compound", "-l", "2-3", "-e", "gbk"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The table is one string of surnames with blanks between them. Splitting it gives the full list
  // of heads a line may begin with.
  auto entries = nickname::SplitText(nickname::CompoundSurnameText, " ");
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u);
  for (const auto& line : lines) {
    bool matched = false;
    // All entries are tried and the results are or-ed together, because the test cannot know which
    // surname was drawn. One entry that fits both the start of the line and the remaining length
    // is enough.
    for (const auto& head : entries) {
      // The subtraction is unsigned, so a head longer than the line wraps to a huge number. That
      // number is neither 4 nor 6, so such an entry cannot match. With a 4-byte head and three
      // more characters the line has 10 bytes and body is 6.
      std::size_t body = line.size() - head.size();
      matched |= line.compare(0, head.size(), head) == 0 && (body == 4 || body == 6);
    }
    EXPECT_TRUE(matched) << line;
  }
}

// One seeded batch is printed in several ways and compared with its GBK form. Encoding and
// numbering must change only how the nicknames are written, not which ones are drawn.
TEST_F(Nickgen, SameSeedSameNicknamesInEveryFormat) {
  std::vector<std::string> base = {"-n", "50", "-H", "single", "--seed", "42", "-s", U8(u8"君")};
  // Each call works on a copy of base, so options from one run do not leak into the next. The exit
  // code is checked with EXPECT_EQ because ASSERT_EQ returns without a value and would not compile
  // in a lambda that returns a string.
  auto with = [&](std::vector<std::string> extra) {
    auto args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    Result r = RunTool(args);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  };
  std::string gbk = with({"-e", "gbk"});
  EXPECT_EQ(gbk, with({"--encoding=gbk"}));
  // The arguments differ from the first run only in the seed, 43 instead of 42. This guards
  // against a tool that accepts --seed but ignores it, which would pass all the equality checks.
  EXPECT_NE(gbk, RunTool({"-n", "50", "-H", "single", "--seed", "43", "-s", U8(u8"君"), "-e", "gbk"}).out);

  auto lines = Lines(gbk);
  ASSERT_EQ(lines.size(), 50u);
  // The literal is GBK here, so the suffix takes the last two bytes of the line.
  for (const auto& line : lines) EXPECT_EQ(line.substr(line.size() - 2), "君");

  // UTF-8 output is the same nicknames, converted.
  auto utf8Lines = Lines(with({}));
  ASSERT_EQ(utf8Lines.size(), 50u);
  // Every character in these nicknames takes two bytes in GBK and three in UTF-8. A line of four
  // characters has 8 bytes in GBK and 8 / 2 * 3 = 12 in UTF-8. An ASCII suffix would break this
  // formula, as it takes one byte in both.
  EXPECT_EQ(utf8Lines[0].size(), lines[0].size() / 2 * 3);
  EXPECT_EQ(utf8Lines[0].substr(utf8Lines[0].size() - 3), U8(u8"君"));

  // A numbered line is the row number counted from 1, a tab, and then the same nickname as in the
  // plain run. The first and the last row together show that the count has neither an offset nor a
  // gap.
  auto numbered = Lines(with({"--numbered", "-e", "gbk"}));
  ASSERT_EQ(numbered.size(), 50u);
  EXPECT_EQ(numbered[0], "1\t" + lines[0]);
  EXPECT_EQ(numbered[49], "50\t" + lines[49]);
}

// The expected file is built from a plain GBK run with the same seed: the nicknames joined by CR
// LF, with none after the last. The same bytes must then come out in a file and on standard
// output.
TEST_F(Nickgen, OutputFileIsTheExportFormat) {
  // No -e here: --output without --format already writes GBK and refuses an explicit encoding. The
  // printed run has to ask for GBK itself to be comparable.
  std::vector<std::string> args = {"-n", "7", "-p", U8(u8"小"), "--seed", "9", "-l", "1"};
  Result printed = RunTool({"-n", "7", "-p", U8(u8"小"), "--seed", "9", "-l", "1", "-e", "gbk"});
  std::string expected;
  // The separator goes in front of every nickname but the first, which is recognised by expected
  // still being empty. This works because no nickname here is empty, each having at least its
  // prefix.
  for (const auto& line : Lines(printed.out)) expected += (expected.empty() ? "" : "\r\n") + line;
  // Seven nicknames of a prefix and one character take 4 bytes each, and the six separators
  // between them 2 each: 28 + 12 = 40. This also catches a failed first run, whose empty output
  // would otherwise become the expectation.
  ASSERT_EQ(expected.size(), 7u * 4 + 6 * 2);

  // The old content is 52 bytes against the 40 to be written, so a tool that overwrote without
  // truncating would leave a visible tail. The stream is a temporary and closes at the end of the
  // statement, so the text is on disk before the tool starts.
  std::ofstream(Path("out.txt")) << "an older, longer file that must be replaced entirely";
  // The file name goes in last, because args.back() is replaced below to send the same batch to
  // standard output.
  args.insert(args.end(), {"-o", Path("out.txt")});
  Result written = RunTool(args);
  EXPECT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadFile(Path("out.txt")), expected);
  args.back() = "-";  // standard output, in the same format
  EXPECT_EQ(RunTool(args).out, expected);
  EXPECT_FALSE(fs::exists(dir / "-"));

  // A count of zero is a valid request: the run succeeds and the existing file becomes empty
  // instead of keeping the previous batch.
  EXPECT_EQ(RunTool({"-n", "0", "-o", Path("out.txt")}).code, 0);
  EXPECT_EQ(ReadFile(Path("out.txt")), "");
  // Length 0 without a head or suffix makes three empty nicknames. A separator in each gap would
  // give a file of 4 bytes, but the file must have none.
  EXPECT_EQ(RunTool({"-n", "3", "-l", "0", "-o", Path("empty.txt")}).code, 0);
  EXPECT_EQ(ReadFile(Path("empty.txt")), "") << "empty nicknames add no separator";
  // The two entries are out.txt and empty.txt, so any extra file left in the folder by one of the
  // runs above raises the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file is left";
}

// Failure to write is exit code 1, distinct from the code 2 of a usage error. The targets fail for
// three different reasons: the parent folder does not exist, the name belongs to a folder, and the
// file is read-only.
TEST_F(Nickgen, UnwritableOutputFailsWithCodeOneAndLeavesFilesAlone) {
  fs::create_directories(dir / "taken");
  std::ofstream(Path("locked.txt")) << "keep me";
  // Only the owner's read permission remains. On POSIX systems a file like this can still be
  // replaced by renaming another over it, since that needs write access to the folder only. The
  // test requires that the tool refuses it all the same.
  fs::permissions(Path("locked.txt"), fs::perms::owner_read);
  for (std::string target : {Path("missing/out.txt"), Path("taken"), Path("locked.txt")}) {
    Result r = RunTool({"-n", "3", "-o", target});
    EXPECT_EQ(r.code, 1) << target;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with this text. What follows the target's name is left open, as the
    // reason may depend on the system.
    EXPECT_EQ(r.err.rfind("nickgen: cannot write '" + target + "'", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  // After the three failures everything must be as it was: the folder is still a folder, the
  // absent parent was not created, and the read-only file has its old text.
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_EQ(ReadFile(Path("locked.txt")), "keep me");
  // The two entries are the folder and the read-only file set up at the start.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 2) << "no temporary file is left";
  // Write permission is given back so that the scratch folder can be deleted on systems such as
  // Windows, which refuse to delete a read-only file.
  fs::permissions(Path("locked.txt"), fs::perms::owner_all);
}

// Usage errors share one contract: exit code 2, nothing on standard output, one line on standard
// error that begins with the tool's name, and no file created.
TEST_F(Nickgen, BadInputIsRefusedWithOneLineAndNothingWritten) {
  // The lists cover unknown words, malformed or out-of-range values, options that contradict each
  // other, text that is not UTF-8 or that GBK cannot hold, and exclusion files that do not exist.
  // A new rule that refuses input belongs here as well as in the tables below, since only this
  // test checks the exit code and the files.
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
      {"--seed", "18446744073709551616"},
      {"-e", "gbk", "-o", "x.txt"},
      {"--pinyin", "-o", "x.txt"},
      {"--format", "xml"},
      {"--format", "jsonl", "-e", "gbk"},
      {"--numbered", "--format", "csv"},
      {"--pinyin=kana"},
      {"--chars", "all"},
      {"--exclude", "\xFF"},
      {"-p", U8(u8"死"), "--exclude", U8(u8"生死")},
      {"-s", U8(u8"子"), "--exclude-file", "/nonexistent/words.txt"},
      {"-l", "1", "--exclude", U8(u8"丑"), "--chars", "common", "--exclude-file", "/nonexistent"},
      {"--version=1"},
      {"--quiet=maybe"},
  };
  for (const auto& args : cases) {
    std::vector<std::string> withFile = args;
    // A list without its own -o is tried again with an output file in the scratch folder, to show
    // that the arguments are judged before the file is opened. For a lone -n the added -o becomes
    // its value, which is a bad count and still a usage error.
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      withFile.insert(withFile.end(), {"-o", Path("f.txt")});
    for (const auto& tried : {args, withFile}) {
      Result r = RunTool(tried);
      std::string shown = ::testing::PrintToString(tried);
      EXPECT_EQ(r.code, 2) << shown;
      EXPECT_EQ(r.out, "") << shown;
      EXPECT_EQ(r.err.rfind("nickgen: ", 0), 0u) << shown;
      // One newline in total, even for arguments that contain line breaks themselves, such as a
      // count of 1, a newline and 2. The message has to spell such characters out, or the error
      // would spread over two lines.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
    }
  }
  // Checked once after all the runs: neither f.txt nor any other file may have appeared in the
  // scratch folder.
  EXPECT_TRUE(fs::is_empty(dir));
}

// Pins what the tool does when asked for help or its version, and what it prints when nearly
// everything is left at its default.
TEST_F(Nickgen, HelpVersionAndDefaults) {
  Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("Usage: nickgen", 0), 0u);
  EXPECT_EQ(RunTool({"-h", "--bogus"}).code, 0) << "--help wins over unknown words";
  EXPECT_EQ(RunTool({"-h", "-n", "bad"}).code, 2) << "but not over a bad value";
  EXPECT_EQ(RunTool({"-n", "bad", "-h"}).code, 2);
  // The whole output is compared, including the line end, so this line has to change together with
  // the version number.
  EXPECT_EQ(RunTool({"--version"}).out, "nickgen 2.1.0\n");

  Result defaults = RunTool({"-e", "gbk"});
  ASSERT_EQ(defaults.code, 0);
  auto lines = Lines(defaults.out);
  // Ten nicknames is the default count.
  ASSERT_EQ(lines.size(), 10u);
  // Without a head or suffix a default nickname is two or three random characters, so 4 or 6 bytes
  // in GBK.
  for (const auto& line : lines) EXPECT_TRUE(line.size() == 4 || line.size() == 6) << line;
}

// ---------------------------------------------------------------------------------------------
// Reading the arguments.

// What nickgen makes of the arguments, as one line: the first usage error, or the options that
// differ from the defaults, with the head and the format as the rules between options resolve them.
std::string Describe(const std::vector<std::string>& args) {
  // Parsing comes first and judges each word and value by itself. Its error ends the description
  // before the rules between options are looked at, which fixes the order in which faults are
  // reported.
  nickgen::ParseResult parsed = nickgen::ParseArguments(args);
  if (!parsed.error.empty()) return "error: " + parsed.error;
  const nickgen::Options& o = parsed.options;
  // A default-constructed set of options is the baseline. An option given its default value
  // therefore leaves no trace: -n 010 is read as 10 and described as "defaults".
  const nickgen::Options d;
  std::optional<nickgen::Plan> plan;
  // Rules between options do not matter when only help or the version is wanted, so Resolve is
  // skipped and plan stays empty. Otherwise -H prefix --help would be described as an error about
  // the missing prefix instead of "head=prefix help".
  if (!o.help && !o.version) {
    // No exclusion lists are passed in, so a file named by --exclude-file is not read here and
    // need not exist. PlanLine covers the effect of exclusions.
    nickgen::Resolved resolved = nickgen::Resolve(o);
    if (!resolved.error.empty())
      return "error: " + resolved.error.substr(0, resolved.error.find(" (see nickgen --help)"));
    plan = resolved.plan;
  }
  std::string s;
  // Puts a blank between fields but none before the first, so the order of the add calls below is
  // the order of fields in the expected strings.
  auto add = [&](const std::string& field) { s += (s.empty() ? "" : " ") + field; };
  // Indexed by the numeric value of HeadKind, so names must stay in the order of the enumeration.
  // The same holds for the other name tables in this function and in PlanLine.
  static const char* const heads[] = {"none", "single", "compound", "common", "prefix"};
  if (o.count != d.count) add("count=" + std::to_string(o.count));
  // The plan's head is preferred because rules between options may set it: -p x alone resolves to
  // the prefix head. Without a plan the raw option is shown, or none if it was not given.
  auto head = plan ? plan->recipe.Head : o.head.value_or(nickname::HeadKind::None);
  if (head != nickname::HeadKind::None) add(std::string("head=") + heads[static_cast<int>(head)]);
  // The prefix is optional, so an empty one that was given is shown as prefix=''. The suffix below
  // is a plain string compared with its default, and -s with an empty value shows nothing.
  if (o.prefix) add("prefix='" + *o.prefix + "'");
  if (o.suffix != d.suffix) add("suffix='" + o.suffix + "'");
  if (o.lengthBound1 != d.lengthBound1 || o.lengthBound2 != d.lengthBound2)
    add("length=" + std::to_string(o.lengthBound1) + "-" + std::to_string(o.lengthBound2));
  // This shows the encoding option, not the plan's encoding. With -o alone the plan is GBK, yet no
  // gbk appears in the description.
  if (o.encoding == nickgen::Encoding::Gbk) add("gbk");
  if (o.output) add("output='" + *o.output + "'");
  if (o.numbered) add("numbered");
  static const char* const formats[] = {"text", "tsv", "csv", "jsonl"};
  // The format is shown only if it was asked for or --numbered implies it. Plain --output resolves
  // to the export format, which has no name in this table of four, so it must not reach the
  // lookup. Without a plan only o.format can make the condition true, which is why it can be
  // dereferenced below.
  if (o.format || (plan && o.numbered))
    add(std::string("format=") + formats[static_cast<int>(plan ? plan->format : *o.format)]);
  static const char* const pools[] = {"default", "common", "gb2312", "names", "male", "female"};
  // Besides the default of single characters, words is the one other body kind that --body
  // accepts, so a difference is enough to name it.
  if (o.body != d.body) add("body=words");
  if (o.chars) add(std::string("chars=") + pools[static_cast<int>(*o.chars)]);
  if (o.surnameShares) add("surnames=population");
  for (const auto& text : o.exclude) add("exclude='" + text + "'");
  if (o.excludeFile) add("exclude-file='" + *o.excludeFile + "'");
  if (o.clean) add("clean");
  if (o.cleanList) add("clean-list");
  // The first name is not printed, since the default style is skipped, but it keeps the other two
  // at their enumeration values.
  static const char* const styles[] = {"none", "marks", "ascii"};
  if (o.pinyin != d.pinyin) add(std::string("pinyin=") + styles[static_cast<int>(o.pinyin)]);
  if (o.seed) add("seed=" + std::to_string(*o.seed));
  if (o.showSeed) add("show-seed");
  if (o.jobs) add("jobs=" + std::to_string(*o.jobs));
  if (o.unique) add("unique");
  if (o.quiet) add("quiet");
  if (o.help) add("help");
  if (o.version) add("version");
  return s.empty() ? "defaults" : s;
}

// Argument lists that command-line parsers read in different ways (an empty value after '=',
// a flag with a value, values that look like options, "--", unused words, lists in brackets,
// the order of faults), with the reading nickgen gives each.
TEST(NickgenArguments, TrickyListsKeepTheirMeaning) {
  // One reading: the argument list and the exact line Describe must return for it, fields in their
  // fixed order.
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  // Two readings need tracing. In --suffix= -n 3 the empty value makes the parser take the next
  // word, so -n becomes the suffix and 3 is left over as an unexpected argument. For the length
  // 967233-2147483647 the longest nickname is 967233 + 32767 = 1000000 characters, just allowed,
  // and a lower bound one higher is refused.
  const std::vector<Case> cases = {
      // Spellings of one option
      {{"--count=5"}, "count=5"},
      {{"-n5"}, "count=5"},
      {{"--count", "5"}, "count=5"},
      {{"-n=5"}, "error: --count wants a whole number of 0 or more, not '=5'"},
      {{"-s=x"}, "suffix='=x'"},
      {{"--suffix=a=b"}, "suffix='a=b'"},
      {{"--prefix==x"}, "head=prefix prefix='=x'"},
      // Repeats: the last one counts, each is checked
      {{"-n", "5", "-n", "7"}, "count=7"},
      {{"-n", "x", "-n", "7"}, "error: --count wants a whole number of 0 or more, not 'x'"},
      {{"-n", "5", "-n", "x"}, "error: --count wants a whole number of 0 or more, not 'x'"},
      {{"-e", "gbk", "-e", "utf8"}, "defaults"},
      {{"-H", "single", "-H", "prefix", "-p", "x"}, "head=prefix prefix='x'"},
      {{"-p", "x", "-H", "single", "-H", "prefix"}, "head=prefix prefix='x'"},
      {{"-H", "prefix", "-H", "single", "-p", "x"}, "error: --prefix is used only with --head prefix"},
      {{"-p", "x", "-p", "y"}, "head=prefix prefix='y'"},
      {{"--quiet", "--quiet"}, "quiet"},
      {{"-o", "a", "-o", "b"}, "output='b'"},
      // Values that look like options are values
      {{"-p", "-n"}, "head=prefix prefix='-n'"},
      {{"-s", "--quiet"}, "suffix='--quiet'"},
      {{"-s", "--"}, "suffix='--'"},
      {{"-s", "-"}, "suffix='-'"},
      {{"-p", "--help"}, "head=prefix prefix='--help'"},
      {{"-o", "--version"}, "output='--version'"},
      {{"-s", "-h"}, "suffix='-h'"},
      {{"-n", "-1"}, "error: --count wants a whole number of 0 or more, not '-1'"},
      {{"-s", "--bogus"}, "suffix='--bogus'"},
      // Empty values
      {{"-s", ""}, "defaults"},
      {{"--suffix="}, "error: --suffix needs a value"},
      {{"--suffix=", "-n", "3"}, "error: unexpected argument '3'"},
      {{"--suffix=", "--numbered"}, "suffix='--numbered'"},
      {{"--prefix="}, "error: --prefix needs a value"},
      {{"--prefix=", "x"}, "head=prefix prefix='x'"},
      {{"-p", ""}, "head=prefix prefix=''"},
      {{"--output="}, "error: --output needs a value"},
      {{"--output=", "x.txt"}, "output='x.txt'"},
      {{"-o", ""}, "error: --output wants a file name"},
      {{"--count="}, "error: --count needs a value"},
      {{"--count=", "5"}, "count=5"},
      {{"-n", ""}, "error: --count wants a whole number of 0 or more, not ''"},
      // What is not an option
      {{"--"}, "defaults"},
      {{"--", "-n", "5"}, "error: unexpected argument '-n'"},
      {{"-n", "5", "--"}, "count=5"},
      {{"-"}, "error: unexpected argument '-'"},
      {{"---n"}, "error: unknown option '---n'"},
      {{"-5"}, "error: unknown option '-5'"},
      {{"--5"}, "error: unknown option '--5'"},
      {{"/n", "5"}, "error: unexpected argument '/n'"},
      {{"-N"}, "error: unknown option '-N'"},
      {{"--Count=5"}, "error: unknown option '--Count=5'"},
      {{"--coun", "5"}, "error: unknown option '--coun'"},
      {{"--count5"}, "error: unknown option '--count5'"},
      {{"-nn"}, "error: --count wants a whole number of 0 or more, not 'n'"},
      {{"--help-all"}, "error: unknown option '--help-all'"},
      {{"--config", "x"}, "error: unknown option '--config'"},
      {{""}, "error: unexpected argument ''"},
      {{"- "}, "error: unknown option '- '"},
      {{"-!"}, "error: unknown option '-!'"},
      {{"--!x"}, "error: unknown option '--!x'"},
      {{"stray"}, "error: unexpected argument 'stray'"},
      {{"-n", "5", "stray"}, "error: unexpected argument 'stray'"},
      {{"stray", "-n", "5"}, "error: unexpected argument 'stray'"},
      // A flag takes no value but "true" (or an empty one)
      {{"--quiet="}, "quiet"},
      {{"--quiet=true"}, "quiet"},
      {{"--unique={}"}, "unique"},
      {{"--numbered=0"}, "error: numbered was given a disallowed flag override"},
      {{"--unique=1"}, "error: unique was given a disallowed flag override"},
      {{"-h5"}, "help"},
      {{"-hx"}, "help"},
      // A '-' inside a group of short options names nothing: the group ends before it, as with
      // getopt, and its rest never becomes a long option
      {{"-h-version"}, "help"},
      {{"-h-", "-n", "5"}, "count=5 help"},
      {{"-s", "-h-version"}, "suffix='-h-version'"},
      {{"--suffix", "-h-version"}, "suffix='-h-version'"},
      {{"-n-h-version"}, "error: --count wants a whole number of 0 or more, not '-h-version'"},
      {{"--", "-h-version"}, "error: unexpected argument '-h-version'"},
      {{"--help="}, "help"},
      {{"--version=true"}, "version"},
      {{"--version="}, "version"},
      // --help and --version win over every fault but a bad or missing value
      {{"-h", "-n", "bad"}, "error: --count wants a whole number of 0 or more, not 'bad'"},
      {{"-n", "bad", "-h"}, "error: --count wants a whole number of 0 or more, not 'bad'"},
      {{"--bogus", "-h"}, "help"},
      {{"-h", "--bogus"}, "help"},
      {{"stray", "--version"}, "version"},
      {{"--version", "stray"}, "version"},
      {{"-H", "prefix", "--help"}, "head=prefix help"},
      {{"--numbered", "-o", "x", "--version"}, "output='x' numbered version"},
      {{"-n", "3", "--help"}, "count=3 help"},
      {{"--version", "--help"}, "version"},
      {{"-n"}, "error: -n needs a value"},
      {{"--help", "-n"}, "error: -n needs a value"},
      // A value missing at the end
      {{"--count"}, "error: --count needs a value"},
      {{"-n", "5", "-H"}, "error: -H needs a value"},
      {{"--bogus", "-n"}, "error: -n needs a value"},
      {{"-o"}, "error: -o needs a value"},
      // Which fault is reported: a missing value, a bad value (in the order of the options in
      // --help), options that cannot go together, unused words, then --head and --prefix
      {{"--bogus", "-n", "abc"}, "error: --count wants a whole number of 0 or more, not 'abc'"},
      {{"-n", "abc", "--bogus"}, "error: --count wants a whole number of 0 or more, not 'abc'"},
      {{"stray", "-H", "prefix"}, "error: unexpected argument 'stray'"},
      {{"--numbered", "-o", "x", "stray"}, "error: unexpected argument 'stray'"},
      {{"-H", "prefix", "--numbered", "-o", "x"}, "error: --head prefix needs --prefix TEXT"},
      {{"-e", "gbk", "--numbered", "-o", "x"}, "gbk output='x' numbered format=tsv"},
      {{"--", "--bogus"}, "error: unexpected argument '--bogus'"},
      {{"-H", "prefix", "stray"}, "error: unexpected argument 'stray'"},
      {{"-n", "x", "-e", "y"}, "error: --count wants a whole number of 0 or more, not 'x'"},
      // Control characters are spelled out
      {{"--bo\tgus"}, "error: unknown option '--bo\\x09gus'"},
      {{"-n", "1\x7f"}, "error: --count wants a whole number of 0 or more, not '1\\x7F'"},
      {{"\x01"}, "error: unexpected argument '\\x01'"},
      {{"-H", "a\r\nb"}, "error: --head wants none, single, compound, common or prefix, not 'a\\x0D\\x0Ab'"},
      {{"--count=\x1b[2J"}, "error: --count wants a whole number of 0 or more, not '\\x1B[2J'"},
      {{"-p", U8(u8"小")}, "head=prefix prefix='" + U8(u8"小") + "'"},
      {{U8(u8"-小")}, "error: unknown option '" + U8(u8"-小") + "'"},
      // Lengths
      {{"-l", "3-2"}, "length=3-2"},
      {{"-l", "5"}, "length=5-5"},
      {{"-l", "0-0"}, "length=0-0"},
      {{"-l", "1000000"}, "length=1000000-1000000"},
      // The longest nickname: a million random characters (32767 above the shorter bound at most).
      {{"-l", "2147483647"},
       "error: --length: at most 1000000 random characters in a nickname, which is held whole before it is "
       "written"},
      {{"-l", "967233-2147483647"}, "length=967233-2147483647"},
      {{"-l", "967234-2147483647"},
       "error: --length: at most 1000000 random characters in a nickname, which is held whole before it is "
       "written"},
      {{"-l", "2147483648"},
       "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '2147483648'"},
      {{"-l", "0-2147483647"}, "length=0-2147483647"},
      {{"-l", "007-010"}, "length=7-10"},
      {{"-l", "-"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '-'"},
      {{"-l", "1-"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '1-'"},
      {{"-l", " 1"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not ' 1'"},
      {{"-l", "+1"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '+1'"},
      {{"-l", "1--2"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '1--2'"},
      {{"-l", "1 - 2"}, "error: --length wants A-B or A, whole numbers from 0 to 2147483647, not '1 - 2'"},
      // Counts, seeds, jobs
      {{"-n", "0"}, "count=0"},
      {{"-n", "9223372036854775807"}, "count=9223372036854775807"},
      {{"-n", "9223372036854775808"},
       "error: --count wants a whole number of 0 or more, not '9223372036854775808'"},
      {{"-n", "010"}, "defaults"},
      {{"-n", "0x10"}, "error: --count wants a whole number of 0 or more, not '0x10'"},
      {{"-n", "1e3"}, "error: --count wants a whole number of 0 or more, not '1e3'"},
      {{"-n", " 5"}, "error: --count wants a whole number of 0 or more, not ' 5'"},
      {{"-n", "+5"}, "error: --count wants a whole number of 0 or more, not '+5'"},
      {{"--seed", "0"}, "seed=0"},
      {{"--seed", "4294967295"}, "seed=4294967295"},
      {{"--seed=-1"}, "error: --seed wants a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "007"}, "seed=7"},
      {{"--seed", "18446744073709551615"}, "seed=18446744073709551615"},
      {{"--seed", "18446744073709551616"},
       "error: --seed wants a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--seed", "-1"}, "error: --seed wants a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "0x10"}, "error: --seed wants a whole number from 0 to 18446744073709551615, not '0x10'"},
      {{"--show-seed"}, "show-seed"},
      {{"--show-seed", "--seed", "5"}, "seed=5 show-seed"},
      {{"-j", "1024"}, "jobs=1024"},
      {{"-j", "01"}, "jobs=1"},
      {{"-j", "0"}, "error: --jobs wants a whole number from 1 to 1024, not '0'"},
      {{"-j", "1025"}, "error: --jobs wants a whole number from 1 to 1024, not '1025'"},
      {{"-j1"}, "jobs=1"},
      // Encodings and heads
      {{"-e", "UTF-8"}, "defaults"},
      {{"-e", "utf8"}, "defaults"},
      {{"-e", "GBK"}, "gbk"},
      {{"-e", "Gbk"}, "error: --encoding wants utf-8 or gbk, not 'Gbk'"},
      {{"-e", "utf-8", "-o", "x"},
       "error: --output writes GBK, as the window's export does; --encoding goes with --format"},
      // Pools, exclusions, readings and formats
      {{"--chars", "common", "--exclude", "a", "--exclude", "b"}, "chars=common exclude='a' exclude='b'"},
      {{"--chars=gb2312", "--exclude-file", "f.txt"}, "chars=gb2312 exclude-file='f.txt'"},
      {{"--pinyin"}, "pinyin=marks"},
      {{"--pinyin=ascii"}, "pinyin=ascii"},
      {{"--pinyin", "-n", "3"}, "count=3 pinyin=marks"},
      {{"--format", "csv", "--pinyin", "-o", "x"}, "output='x' format=csv pinyin=marks"},
      {{"--format", "jsonl", "-e", "utf-8"}, "format=jsonl"},
      {{"--format", "jsonl", "-e", "gbk"}, "error: --format jsonl is always UTF-8"},
      {{"--numbered", "--format", "tsv"}, "numbered format=tsv"},
      {{"--numbered", "--format", "text"}, "error: --numbered is --format tsv"},
      {{"-o", "x", "--pinyin"}, "error: --pinyin goes with --format when writing to --output"},
      {{"--format", "yaml"}, "error: --format wants text, tsv, csv or jsonl, not 'yaml'"},
      {{"--chars", "rare"},
       "error: --chars wants default, common, gb2312, names, male or female, not 'rare'"},
      {{"--body", "words", "-H", "single"}, "head=single body=words"},
      {{"--body", "chars", "--chars", "male"}, "chars=male"},
      {{"--body", "words", "--chars", "common"},
       "error: --chars picks the characters of --body chars; --body words draws whole words"},
      {{"--body", "poems"}, "error: --body wants chars or words, not 'poems'"},
      {{"--clean", "-n", "3"}, "count=3 clean"},
      {{"--clean=yes"}, "error: clean was given a disallowed flag override"},
      {{"--pinyin=tone"}, "error: --pinyin wants marks or ascii, not 'tone'"},
      {{"-H", "common"}, "head=common"},
      {{"-H", "compound"}, "head=compound"},
      {{"-H", "Single"}, "error: --head wants none, single, compound, common or prefix, not 'Single'"},
      {{"-H", "none"}, "defaults"},
      {{"-H", "prefix", "-p", ""}, "head=prefix prefix=''"},
      {{"-p", "x"}, "head=prefix prefix='x'"},
      {{"-p", "x", "-H", "none"}, "error: --prefix is used only with --head prefix"},
      {{"-H", "none", "-H", "prefix", "-p", "x"}, "head=prefix prefix='x'"},
      // Brackets, braces and commas are plain text
      {{"-p", "[a,b]"}, "head=prefix prefix='[a,b]'"},
      {{"-s", "{}"}, "suffix='{}'"},
      {{"-s", "a,b"}, "suffix='a,b'"},
      {{"-o", "[]"}, "output='[]'"},
      {{"-s", "[]"}, "suffix='[]'"},
      {{"--suffix=[x]"}, "suffix='[x]'"},
      // Everything at once
      {{"-n", "3", "-H", "single", "-s", "x", "-l", "1-4", "-e", "gbk", "--numbered", "--seed", "9", "-j",
        "2", "--unique", "--quiet"},
       "count=3 head=single suffix='x' length=1-4 gbk numbered format=tsv seed=9 jobs=2 unique quiet"},
      {{"--count=3", "--prefix=p", "--suffix=s", "--length=4", "--output=o.txt", "--seed=1", "--jobs=3",
        "--quiet"},
       "count=3 head=prefix prefix='p' suffix='s' length=4-4 output='o.txt' seed=1 jobs=3 quiet"},
  };
  for (const auto& c : cases) {
    // EXPECT lets the loop go on after a mismatch, so one run reports every list whose reading
    // changed, each with its arguments.
    EXPECT_EQ(Describe(c.args), c.expected) << ::testing::PrintToString(c.args);
  }
}

// Every option, as its line of --help begins: an option the table lacks, or one --help lacks,
// fails the test.
TEST(NickgenArguments, HelpNamesEveryOptionAndTheExitStatus) {
  // The help text is a successful result, so it goes to standard output and standard error stays
  // empty.
  Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  // Each entry is a help line without its first two blanks and without the description. An option
  // that has no short form keeps four blanks where "-n, " would stand. Adding or renaming an
  // option means changing this set too.
  const std::set<std::string> options = {"-n, --count N",
                                         "-H, --head KIND",
                                         "-p, --prefix TEXT",
                                         "-s, --suffix TEXT",
                                         "-l, --length A-B",
                                         "-e, --encoding ENC",
                                         "-o, --output FILE",
                                         "    --numbered",
                                         "    --format FMT",
                                         "    --body KIND",
                                         "    --chars POOL",
                                         "    --surnames WAY",
                                         "    --exclude TEXT",
                                         "    --exclude-file FILE",
                                         "    --exclude-word WORD",
                                         "    --exclude-words FILE",
                                         "    --exclude-names FILE",
                                         "    --clean",
                                         "    --clean-list",
                                         "    --pinyin",
                                         "    --seed N",
                                         "    --show-seed",
                                         "-j, --jobs N",
                                         "    --unique",
                                         "    --quiet",
                                         "-h, --help",
                                         "    --version"};
  std::set<std::string> shown;
  for (const std::string& line : Lines(help.out)) {
    // Option lines begin with two blanks and a dash, or with six blanks and two dashes. Everything
    // else, such as the usage line and continued descriptions, is skipped.
    if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) continue;
    // At least two blanks separate an option from its description. The search starts at column 6,
    // where the long name begins in both layouts, so the leading blanks of an option without a
    // short form are not taken for that gap. If no gap is found, the option fills its line and the
    // rest of the line is taken.
    std::size_t end = line.find("  ", 6);
    // The cut drops the two leading blanks: in a line beginning "  -n, --count N" the gap starts
    // at 15, and 13 characters from position 2 give "-n, --count N".
    shown.insert(line.substr(2, end == std::string::npos ? std::string::npos : end - 2));
  }
  EXPECT_EQ(shown, options);
  // These fragments span a line break, so they pin the wrapping and indentation of the text as
  // well as its words.
  for (const char* words : {"seeded output\n                         changed in 2.0.0",
                            "\nExit status:\n  0      every nickname"}) {
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
  }
  // The codes come from the same list the program offers, so a status added there must also have
  // its own line in the help text, indented by two blanks.
  for (const nickgen::ExitStatus& status : nickgen::ExitStatuses())
    EXPECT_NE(help.out.find("\n  " + std::string(status.code) + " "), std::string::npos) << status.code;
  EXPECT_EQ(RunTool({"-h"}).out, help.out);
  // The tool must print exactly what HelpText returns, with nothing added around it.
  EXPECT_EQ(help.out, nickgen::HelpText());
}

// ---------------------------------------------------------------------------------------------
// Resolving the options: the batch and the output's shape, or the one usage error.

// A plan as one line: format, encoding, head, the characters a body draws from, what is excluded.
std::string PlanLine(const std::vector<std::string>& args, std::string_view excludeFileText = {}) {
  // Goes through parsing, reading the exclusion lists and resolving, in that order, and stops at
  // the first step that reports a problem. Parse errors get a prefix of their own, so that a row
  // cannot pass with an error from the wrong step.
  nickgen::ParseResult parsed = nickgen::ParseArguments(args);
  if (!parsed.error.empty()) return "parse error: " + parsed.error;
  // The reader passed in ignores the file name and hands over the given text in one piece, so rows
  // with --exclude-file need no file on disk. It is used only when the arguments call for a file
  // to be read.
  nickgen::Lists lists = nickgen::ReadLists(parsed.options, [&](const std::string&, const auto& feed) {
    feed(excludeFileText);
    return true;
  });
  if (!lists.problem.empty()) return "error: " + lists.problem;
  // Unlike in Describe, the characters to leave out are passed on, so that Resolve can check the
  // prefix, the suffix and what remains to draw from.
  nickgen::Resolved resolved = nickgen::Resolve(parsed.options, lists.blocked);
  if (!resolved.error.empty()) return "error: " + resolved.error;
  const nickgen::Plan& plan = resolved.plan;
  // The plan's format is printed for every row, so this table needs the fifth name, export, which
  // plain --output resolves to.
  static const char* const formats[] = {"text", "tsv", "csv", "jsonl", "export"};
  static const char* const heads[] = {"none", "single", "compound", "common", "prefix"};
  // The styles carry their own leading blank, so that a plan without pinyin adds nothing to the
  // line.
  static const char* const styles[] = {"", " pinyin=marks", " pinyin=ascii"};
  const nickname::Recipe& recipe = plan.recipe;
  // The encoding is the one resolved in the plan, so -o x alone shows gbk. The body figure counts
  // the codes left after exclusions: leaving out two characters of the default pool gives 1849 - 2
  // = 1847.
  return std::string(formats[static_cast<int>(plan.format)]) +
         (plan.encoding == nickgen::Encoding::Gbk ? " gbk" : " utf-8") +
         " head=" + heads[static_cast<int>(recipe.Head)] +
         " body=" + std::to_string(nickname::BodyCodes(recipe).size()) +
         " excluded=" + std::to_string(recipe.Excluded.size()) + (recipe.Unique ? " unique" : "") +
         styles[static_cast<int>(plan.pinyin)];
}

TEST(NickgenPlan, ResolvesTheOptionsOrGivesOneUsageError) {
  // The name appears only in the arguments and in error messages, as PlanLine supplies the text
  // itself.
  const std::string kFile = "f.txt";
  // The characters of the lexicon's words.
  nickname::Recipe words;
  words.Body = nickname::BodyKind::Words;
  // Computed instead of written out, so that a change to the lexicon's characters does not break
  // the row that uses it. The 173 distinct one-character bodies in the table are a fixed number
  // and do depend on the lexicon.
  const std::size_t wordCodes = nickname::BodyCodes(words).size();
  // One row: the arguments, the text served as the exclusion file, which stays unused if the
  // arguments name no such file, and the exact line expected from PlanLine.
  struct Case {
    std::vector<std::string> args;
    std::string file;  // the text of --exclude-file
    std::string expected;
  };
  // The --unique rows sit on both sides of the limit: bodies of one character from 1849 allow 1849
  // nicknames, and 1850 is refused. A prefix with length 0 gives a single nickname, whatever the
  // pool. In the file row the comment line is ignored, so 的 stays and only the other three
  // characters are left out.
  const std::vector<Case> cases = {
      {{}, "", "text utf-8 head=none body=1849 excluded=0"},
      {{"-e", "gbk"}, "", "text gbk head=none body=1849 excluded=0"},
      {{"-o", "x"}, "", "export gbk head=none body=1849 excluded=0"},
      {{"-o", "x", "--format", "csv", "-e", "gbk", "--pinyin"},
       "",
       "csv gbk head=none body=1849 excluded=0 pinyin=marks"},
      {{"--format", "jsonl", "-e", "utf-8"}, "", "jsonl utf-8 head=none body=1849 excluded=0"},
      {{"--numbered", "--pinyin=ascii"}, "", "tsv utf-8 head=none body=1849 excluded=0 pinyin=ascii"},
      {{"-H", "common", "--chars", "gb2312"}, "", "text utf-8 head=common body=6763 excluded=0"},
      {{"-p", U8(u8"小")}, "", "text utf-8 head=prefix body=1849 excluded=0"},
      {{"-H", "prefix"}, "", "error: --head prefix needs --prefix TEXT (see nickgen --help)"},
      {{"-o", "x", "-e", "gbk"},
       "",
       "error: --output writes GBK, as the window's export does; --encoding goes with --format (see nickgen "
       "--help)"},
      {{"--format", "tsv", "-s", "a\tb"},
       "",
       "error: --format tsv has no room for a tab or a line break in --prefix or --suffix (csv and jsonl "
       "have) (see "
       "nickgen --help)"},
      // Characters GBK cannot hold
      {{"-p", U8(u8"😀")}, "", "error: --prefix holds a character that GBK cannot hold"},
      {{"-s", U8(u8"x😀")}, "", "error: --suffix holds a character that GBK cannot hold"},
      // Exclusions: every Han character counts, once; one GBK cannot hold leaves nothing out
      {{"--exclude", U8(u8"的一x的")}, "", "text utf-8 head=none body=1847 excluded=2"},
      {{"--exclude", U8(u8"的"), "--exclude", U8(u8"𠀀")}, "", "text utf-8 head=none body=1848 excluded=1"},
      {{"--chars", "common", "--exclude-file", kFile},
       U8(u8"# 的 is a comment\n一\r\n丁 七\n"),
       "text utf-8 head=none body=3497 excluded=3"},
      {{"--exclude", "\xFF"}, "", "error: --exclude holds text that is not UTF-8"},
      {{"--exclude-file", kFile}, "\xE4\xB8", "error: --exclude-file 'f.txt' is not UTF-8 text"},
      {{"-p", U8(u8"小死"), "--exclude", U8(u8"死")},
       "",
       "error: " + U8(u8"--prefix holds 死, which --exclude leaves out")},
      {{"-s", U8(u8"丑"), "--exclude-file", kFile},
       U8(u8"丑"),
       "error: " + U8(u8"--suffix holds 丑, which --exclude leaves out")},
      {{"-H", "common", "--exclude", U8(u8"欧")}, "", "text utf-8 head=common body=1848 excluded=1"},
      // --unique: no more than the options can give
      {{"--unique", "-n", "1849", "-l", "1"}, "", "text utf-8 head=none body=1849 excluded=0 unique"},
      {{"--unique", "-n", "1850", "-l", "1"},
       "",
       "error: --unique: these options give only 1849 distinct nicknames, fewer than the 1850 asked for"},
      {{"--unique", "-n", "2", "-p", "x", "-l", "0"},
       "",
       "error: --unique: these options give only 1 distinct nickname, fewer than the 2 asked for"},
      {{"--unique", "-n", "84", "-H", "common", "-l", "0", "--exclude", U8(u8"欧")},
       "",
       "error: --unique: these options give only 83 distinct nicknames, fewer than the 84 asked for"},
      // A body of words: bounds that some of its bodies fit, and the distinct ones counted whole
      {{"--body", "words", "--unique", "-n", "173", "-l", "1"},
       "",
       "text utf-8 head=none body=" + std::to_string(wordCodes) + " excluded=0 unique"},
      {{"--body", "words", "--unique", "-n", "174", "-l", "1"},
       "",
       "error: --unique: these options give only 173 distinct nicknames, fewer than the 174 asked for"},
      {{"--body", "words", "-l", "10-12"},
       "",
       "error: --length 10-12: a body of --body words has 1 to 9 characters"},
      {{"--body", "words", "-l", "0"},
       "",
       "error: --length 0-0: a body of --body words has 1 to 9 characters"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlanLine(c.args, c.file), c.expected) << ::testing::PrintToString(c.args);

  // Exclusions that leave a body or a head nothing to draw from.
  std::string block;
  // Writes each code as two bytes, high byte first, which is the order GBK text uses: 0xB5C4
  // becomes the bytes B5 C4.
  for (std::uint16_t code : nickname::PoolCodes(nickname::CharPool::Default))
    block += {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  std::string common;
  // The surnames are joined without separators, since an exclusion text is read character by
  // character and word boundaries play no part.
  for (const std::string& entry : nickname::SurnameEntries(nickname::HeadKind::CommonCompoundSurname))
    common += entry;
  // The tables are in GBK, while exclusion texts are expected in UTF-8 and refused otherwise.
  std::string blockUtf8 = platform::GbkToUtf8(block), commonUtf8 = platform::GbkToUtf8(common);
  EXPECT_EQ(PlanLine({"--exclude-file", kFile}, blockUtf8),
            "error: --exclude leaves no character of the --chars pool");
  // The same exclusions still leave something of the larger common pool, so the plan resolves.
  // Only the first 14 characters are compared, enough to tell a plan from an error without fixing
  // how many characters remain.
  EXPECT_EQ(PlanLine({"--chars", "common", "--exclude-file", kFile}, blockUtf8).substr(0, 14),
            "text utf-8 hea");
  // With every character of these surnames left out no head can be drawn. The error must name the
  // head, although the exclusions are given directly and not through a file.
  EXPECT_EQ(PlanLine({"-H", "common", "--exclude", commonUtf8}),
            "error: every surname of that --head holds a character --exclude leaves out");
  // Every word of one character blocked: no body of words of one character is left.
  std::string single;
  // Words are GBK strings, so a size of 2 bytes picks those of a single character. Excluding all
  // of them removes every body that -l 1 could use.
  for (std::string_view word : nickname::LexiconOf(nickname::BodyKind::Words)->words) {
    if (word.size() == 2) single += word;
  }
  // Longer words may survive these exclusions, but none fits a length of 1. The error therefore
  // speaks of the length asked for and not of an empty pool.
  EXPECT_EQ(PlanLine({"--body", "words", "-l", "1", "--exclude-file", kFile}, platform::GbkToUtf8(single)),
            "error: --exclude leaves no body of --body words of that --length");
}

}  // namespace
