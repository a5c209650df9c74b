// Console set-up for nickgen on Windows.
#pragma once

#include "codepage936.h"

namespace platform {

// When standard output is a console, shows what nickgen prints in the chosen encoding.
void UseConsoleOutputEncoding(bool gbk);

}  // namespace platform
