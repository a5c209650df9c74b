// nickgen: the command-line front end on the nickname engine.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace nickgen {

// Runs nickgen with the arguments after the program name (UTF-8); nicknames go to out,
// errors to err. Returns the exit code: 0, 1 when output cannot be written, 2 on bad input.
// prepareOutput, when given, is called before the first nickname goes to out.
int RunNickgen(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
               void (*prepareOutput)(bool gbk) = nullptr);

}  // namespace nickgen
