#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "nickgen.h"
#include "system.h"

int main(int argc, char** argv) {
  // A reader that goes away (nickgen | head) is a failed write, with exit code 1, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  nickgen::sys::CatchInterruptions();
  return nickgen::RunNickgen(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
