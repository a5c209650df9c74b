#include <cstdio>
#include <string>
#include <vector>

#include "console.h"
#include "nickgen.h"
#include "system.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromUtf16(argv[i]));
  nickgen::sys::CatchInterruptions();
  return nickgen::RunNickgen(args, stdout, stderr, platform::UseConsoleOutputEncoding);
}
