// Runs that use up memory, in a child process with a small address-space limit: they stop
// cleanly, keep every row and a whole ExportText, and leave the process room to go on. The sanitizer builds
// reserve huge shadow ranges and cannot run them.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "generation.h"
#include "memory_reserve.h"
#include "nickgen.h"
#include "nickgen_fixture.h"
#include "result_rows.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NICKNAME_SANITIZED 1
#endif

namespace {

constexpr std::size_t kHeadroom = std::size_t{256} << 20;

// Limits this process's address space to what it uses now plus headroom.
void LimitAddressSpace(std::size_t headroom) {
  std::size_t pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  rlim_t limit = pages * 4096 + headroom;
  rlimit bounds{limit, limit};
  if (setrlimit(RLIMIT_AS, &bounds) != 0) std::_Exit(3);
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::_Exit(1);
}

bool IsHanziBody(std::string_view text) {
  if (text.size() % 2 || text.size() > 2 * 32767) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    auto lead = static_cast<unsigned char>(text[i]), trail = static_cast<unsigned char>(text[i + 1]);
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
  }
  return true;
}

// Runs a count of 2147483647 until memory runs out, then checks what is left; the exit code
// tells the parent.
void RunUntilMemoryRunsOut(std::int32_t bound1, std::int32_t bound2) {
  LimitAddressSpace(kHeadroom);
  run::ResultRows rows;
  nickname::SharedExportText exportText;
  nickname::GenerationOptions options;
  options.Count = 2147483647;
  options.LengthBound1 = bound1;
  options.LengthBound2 = bound2;
  std::atomic<nickname::HeadKind> head{nickname::HeadKind::None};
  std::atomic<bool> stop{false};
  nickname::GenerateNicknames(options, head, rows, exportText, stop);
  if (!nickname::MemoryRanShort()) Fail("the run ended before memory ran out");
  if (rows.size() < 1000) Fail("the run stopped early");

  // ExportText holds the rows' nicknames, whole and in order (empty ones add nothing until
  // the text has begun); it is read in place, since there is no room for a copy.
  std::string problem = exportText.Read([&](std::string_view text) -> std::string {
    std::size_t row = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows.Cell(i, 0) != std::to_string(i + 1)) return "row " + std::to_string(i) + " has a wrong ID";
    }
    while (row < rows.size() && rows.Cell(row, 1).empty()) ++row;
    if (row == rows.size()) return text.empty() ? "" : "ExportText holds more than the rows";
    for (std::size_t start = 0;; ++row) {
      std::size_t end = std::min(text.find("\r\n", start), text.size());
      std::string_view piece = text.substr(start, end - start);
      if (!IsHanziBody(piece)) return "a cut or foreign nickname in ExportText at " + std::to_string(row);
      if (row >= rows.size() || rows.Cell(row, 1) != piece) return "row " + std::to_string(row) + " differs";
      if (end == text.size()) break;
      start = end + 2;
    }
    return row + 1 == rows.size() ? "" : "more rows than nicknames";
  });
  if (!problem.empty()) Fail(problem.c_str());

  // Room to go on: the user-interface thread would paint, export, or start another run.
  std::vector<char> room(8 << 20, 'x');
  if (room.back() != 'x') Fail("no room left");
  rows.Clear();
  exportText.Clear();
  options.Count = 3;
  options.LengthBound1 = options.LengthBound2 = 2;
  nickname::GenerateNicknames(options, head, rows, exportText, stop);
  if (rows.size() != 3 || exportText.size() != 3 * 4 + 2 * 2 || nickname::MemoryRanShort())
    Fail("the next run did not start afresh");
  std::_Exit(0);
}

TEST(MemoryExhaustion, ARunStopsCleanlyWhenMemoryRunsOut) {
#ifdef NICKNAME_SANITIZED
  GTEST_SKIP() << "address-space limits do not work with the sanitizers' shadow memory";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Long nicknames exhaust memory through ExportText's growth, empty ones through the rows.
  const std::pair<std::int32_t, std::int32_t> bounds[] = {{0, 32767}, {32767, 0}, {0, 0}};
  for (auto [bound1, bound2] : bounds) {
    EXPECT_EXIT(RunUntilMemoryRunsOut(bound1, bound2), ::testing::ExitedWithCode(0), "")
        << "lengths " << bound1 << " and " << bound2;
  }
}

// nickgen under the same kind of limit: a stream of long nicknames keeps its memory flat, and
// a body too long to hold is refused with one line and leaves no file behind.
void RunNickgenUnderLimit(std::vector<std::string> args, int expectedCode, const char* expectedError,
                          const std::filesystem::path& leftover) {
  LimitAddressSpace(std::size_t{64} << 20);
  std::FILE* out = std::fopen("/dev/null", "wb");
  std::FILE* err = std::tmpfile();
  int code = nickgen::RunNickgen(args, out, err);
  std::rewind(err);
  char message[256] = {};
  if (!std::fgets(message, sizeof message, err)) message[0] = '\0';
  if (code != expectedCode) Fail(("exit code " + std::to_string(code) + ": " + message).c_str());
  if (std::string(message) != expectedError) Fail(message);
  if (!leftover.empty() && std::filesystem::exists(leftover.parent_path() / leftover.filename()))
    Fail("a file was left behind");
  std::_Exit(0);
}

TEST(MemoryExhaustion, NickgenStreamsOrFailsCleanlyUnderALimit) {
#ifdef NICKNAME_SANITIZED
  GTEST_SKIP() << "address-space limits do not work with the sanitizers' shadow memory";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("nickgen-memory-test-" + nickgen_test::RunId());
  fs::remove_all(dir);
  fs::create_directories(dir);
  // 4,000 nicknames of up to 32767 characters: about 200 MB through 64 MiB of address space. Two
  // threads, so the stacks and slots are the same on any machine.
  EXPECT_EXIT(RunNickgenUnderLimit({"-n", "4000", "-l", "0-32767", "-j", "2"}, 0, "", {}),
              ::testing::ExitedWithCode(0), "");
  // A body of 2147483647 characters would be held whole: refused by the rule, before anything is.
  EXPECT_EXIT(
      RunNickgenUnderLimit({"-n", "1", "-l", "2147483647", "-o", (dir / "big.txt").string()}, 2,
                           "nickgen: --length: at most 1000000 random characters in a nickname, which "
                           "is held whole before it is written\n",
                           dir / "big.txt"),
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::is_empty(dir)) << "no temporary file is left";
  fs::remove_all(dir);
}

}  // namespace
