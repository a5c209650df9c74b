// What nickgen's suites share: running the tool in this process, reading what it wrote, and a
// scratch folder per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "nickgen.h"

namespace nickgen_test {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string out, err;
};

inline std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

inline Result RunTool(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int code = nickgen::RunNickgen(args, out, err);
  return {code, ReadAll(out), ReadAll(err)};
}

inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Byte-wise: the text may be UTF-8. Console output under Wine ends lines with CR LF.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (!lines.back().empty() && lines.back().back() == '\r') lines.back().pop_back();
  }
  return lines;
}

// The id of the process that began this test, for scratch names that two runs on one machine do
// not share. A death test's child runs the test again from the start in a process of its own and
// must find the same names, so the id passes to it through the environment.
inline const std::string& RunId() {
  static const std::string id = [] {
    const char* name = "NICKNAME_TEST_RUN_ID";
    if (const char* inherited = std::getenv(name); inherited && *inherited) return std::string(inherited);
#ifdef _WIN32
    std::string own = std::to_string(_getpid());
    _putenv((std::string(name) + "=" + own).c_str());
#else
    std::string own = std::to_string(getpid());
    setenv(name, own.c_str(), 1);
#endif
    return own;
  }();
  return id;
}

// A fresh folder named after the test and this run, removed again afterwards.
class ScratchFolderTest : public ::testing::Test {
 protected:
  explicit ScratchFolderTest(const char* prefix) : prefix_(prefix) {}
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          (prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + RunId());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Path(const char* name) { return (dir / name).string(); }

 private:
  std::string prefix_;
};

}  // namespace nickgen_test
