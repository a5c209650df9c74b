#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "nickgen.h"
#include "system.h"

int main(int argc, char** argv) {
  // A reader that goes away (nickgen | head) shows as a failed write: every thread stops and the
  // progress line goes, then the program ends by SIGPIPE, as filters do, saying nothing.
  struct sigaction old {};
  bool pipeIgnoredAlready = sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
  std::signal(SIGPIPE, SIG_IGN);
  nickgen::sys::CatchInterruptions();
  int code = 1;
  try {
    code = nickgen::RunNickgen(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("nickgen: out of memory (while reading the arguments)\n", stderr);
  }
  if (code == nickgen::kClosedPipeExitCode && !pipeIgnoredAlready) {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return code;
}
