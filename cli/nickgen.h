// nickgen: the command-line front end on the nickname engine.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <cstdint>

namespace nickgen {

// When the progress display starts and how often it is redrawn, in milliseconds. (No
// <chrono> here: tests compiled with GBK literals include this header.)
struct ProgressTiming {
  std::int64_t delayMs = 1000;    // nothing is shown for a batch shorter than this
  std::int64_t intervalMs = 250;  // between redraws
};

// What RunNickgen returns when the reader of out went away: the program stops and says nothing,
// and main ends it as a closed pipe ends a filter (by SIGPIPE where there is one).
inline constexpr int kClosedPipeExitCode = 141;

// Runs nickgen with the arguments after the program name (UTF-8); nicknames go to out,
// errors (and the progress display, when err is a terminal) to err. Returns the exit code:
// 0, 1 when output cannot be written or memory runs out, 2 on bad input, kClosedPipeExitCode,
// or the interruption's code. No exception leaves it. Tests choose the progress display's timing.
int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               const ProgressTiming& progressTiming = {});

}  // namespace nickgen
