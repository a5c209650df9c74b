#include <fcntl.h>
#include <io.h>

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
  nickgen::sys::CatchInterruptions();
  // The writers' bytes go out as they are, as on Linux: the C runtime's text mode would put a CR
  // before every LF (and a second one before CSV's CR LF).
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  try {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8FromUtf16(argv[i]));
    // A reader that went away gives kClosedPipeExitCode, with nothing said: Windows has no SIGPIPE.
    return nickgen::RunNickgen(args, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("nickgen: out of memory (while reading the arguments)\n", stderr);
    return 1;
  }
}
