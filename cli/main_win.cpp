#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "codepage936.h"
#include "nickgen.h"
#include "system.h"
#include "system_dlls.h"

int wmain(int argc, wchar_t** argv) {
  platform::LoadDllsFromSystemOnly();
  // The writers' bytes go out as they are, as on Linux, and a list read from standard input
  // comes in as it is.
  platform::sys::StartProgram();
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromUtf16(argv[i]));
    // A reader that went away gives kClosedPipeExitCode, with nothing said: Windows has no SIGPIPE.
    return platform::sys::EndProgram(nickgen::RunNickgen(args, stdout, stderr), nickgen::kClosedPipeExitCode);
  } catch (const std::bad_alloc&) {
    std::fputs("nickgen: out of memory (while reading the arguments)\n", stderr);
    return 1;
  }
}
