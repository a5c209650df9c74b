// Start-up and the end of the program.
#pragma once

#include <windows.h>

namespace shell {

// Prepares the process, refuses to run from an archive tool's temporary folder, loads the
// window and runs the message loop until it is gone. Returns 0, or 1 when the system would not
// make the window (no display to show it on).
int ProgramMain(HINSTANCE instance, int show);

// Whether the program's folder lies inside an archive tool's temporary folder: whether
// "$Temp\" occurs in it, at a character boundary, with that exact case.
bool IsRunningFromArchiveTemp();

// Releases ExportText; registered once, runs once at the end. (The surname tables' entries are
// constant from their first use and go with the process.)
void ExitCleanup();

// The platform's exit routines: each registered at most once, all run once, in order, when
// the program ends (normally, or early through std::exit).
void RegisterExitRoutine(void (*routine)());

}  // namespace shell
