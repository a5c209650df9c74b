#include <cstdio>
#include <string>
#include <vector>

#include "nickgen.h"

#ifdef _WIN32
#include "console.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(shell::Utf8FromUtf16(argv[i]));
  return nickgen::RunNickgen(args, stdout, stderr, shell::UseConsoleOutputEncoding);
}
#else
int main(int argc, char** argv) {
  return nickgen::RunNickgen(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
#endif
