#include <cstdio>
#include <string>
#include <vector>

#include "nickgen.h"

#ifdef _WIN32
#include "console.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromUtf16(argv[i]));
  return nickgen::RunNickgen(args, stdout, stderr, platform::UseConsoleOutputEncoding);
}
#else
#include <csignal>

int main(int argc, char** argv) {
  // A reader that goes away (nickgen | head) is a failed write, with exit code 1, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  return nickgen::RunNickgen(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
#endif
