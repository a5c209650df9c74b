// The window program.
#include <windows.h>

#include "program.h"
#include "system_dlls.h"

// Runs LoadDllsFromSystemOnly before ProgramMain, whose result becomes the exit code.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  platform::LoadDllsFromSystemOnly();
  return shell::ProgramMain(instance, show);
}
