#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "nickgen.h"
#include "system.h"

int main(int argc, char** argv) {
  // A reader that goes away (nickgen | head) shows as a failed write: every thread stops and the
  // progress line goes, then the program ends by SIGPIPE, as filters do, saying nothing.
  platform::sys::StartProgram();
  int code = 1;
  try {
    code = nickgen::RunNickgen(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("nickgen: out of memory (while reading the arguments)\n", stderr);
  }
  return platform::sys::EndProgram(code, nickgen::kClosedPipeExitCode);
}
