// A console as nickgen writes to it on Windows: as UTF-16 characters, whatever the console's own
// code page, which stays as the user set it.
#pragma once

#include <cstdio>
#include <string_view>

#include "codepage936.h"

namespace platform {

// Whether the stream is a console: one that GetConsoleMode accepts. A character device is not
// always one (NUL is one too, and takes bytes).
bool IsConsole(std::FILE* stream);

// Writes text, whose bytes are in the code page given, to the console behind the stream as
// UTF-16; false when the console refuses it.
bool WriteToConsole(std::FILE* stream, unsigned codePage, std::string_view text);

}  // namespace platform
