#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "console.h"
#include "nickgen.h"
#include "system.h"

int wmain(int argc, wchar_t** argv) {
  nickgen::sys::CatchInterruptions();
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromUtf16(argv[i]));
    // A reader that went away gives kClosedPipeExitCode, with nothing said: Windows has no SIGPIPE.
    return nickgen::RunNickgen(args, stdout, stderr, platform::UseConsoleOutputEncoding);
  } catch (const std::bad_alloc&) {
    std::fputs("nickgen: out of memory (while reading the arguments)\n", stderr);
    return 1;
  }
}
