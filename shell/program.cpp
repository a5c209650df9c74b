#include "program.h"

#include <commctrl.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "codepage936.h"
#include "export_dialog.h"
#include "export_text.h"
#include "main_window.h"
#include "resource.h"
#include "strings.h"
#include "text.h"

namespace shell {

namespace {

constexpr std::string_view kArchiveMarker = "$Temp\\";

std::vector<void (*)()>& ExitRoutines() {
  static std::vector<void (*)()> routines;
  return routines;
}

void RunExitRoutines() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (auto routine : ExitRoutines()) routine();
  });
}

// The program's folder has to be known before loading; a refusal ends the process here.
void ProgramStart() {
  if (IsRunningFromArchiveTemp()) {
    MessageBoxW(nullptr, Text(IDS_ARCHIVE_MESSAGE).c_str(), Text(IDS_ARCHIVE_CAPTION).c_str(),
                MB_OK | MB_TASKMODAL);
    std::exit(0);
  }
}

}  // namespace

void RegisterExitRoutine(void (*routine)()) {
  auto& routines = ExitRoutines();
  for (auto known : routines) {
    if (known == routine) return;
  }
  if (routines.empty()) std::atexit(RunExitRoutines);
  routines.push_back(routine);
}

bool IsRunningFromArchiveTemp() {
  std::string directory = platform::GbkFromUtf16(RunDirectory());
  return nickname::ContainsAtCharacterBoundary(directory, kArchiveMarker);
}

void ExitCleanup() {
  OutputDebugStringA("nickname-generator: ExitCleanup\n");  // ASCII: seen by a debugger, or under Wine
  nickname::ExportText.Clear();
}

int ProgramMain(HINSTANCE instance, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterExitRoutine(ExitCleanup);
  ProgramStart();
  bool shown = false;
  {
    MainWindow window;
    if ((shown = window.Create(instance, show))) {
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.PreTranslateMessage(message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
    }
    // A run still going ends before anything it uses is released.
    window.StopRun();
  }
  // A window the system would not make (no display to make it on) is a failure, not an end.
  return shown ? 0 : 1;
}

}  // namespace shell
