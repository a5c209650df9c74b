// Where the programs take their DLLs from: the system folder, never the folder they were unpacked
// into (a Downloads folder, where any web page can leave a file named like a system DLL).
#pragma once

#include <windows.h>

namespace platform {

// Restricts every later DLL load of the process to the system folder. The first call of each
// program, before the common controls, a dialog or anything else can load a DLL. Where the
// system lacks SetDefaultDllDirectories (Windows 7 without its update KB2533623), takes the
// current folder out of the search instead, and returns false.
bool LoadDllsFromSystemOnly();

// Loads a DLL of the system by its full path in the system folder; null when it is not there.
HMODULE LoadSystemDll(const wchar_t* name);

// The function NAME of a module, as the pointer type Function; null without the module or where
// the system lacks the call (the programs also run on systems older than some they use).
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
  return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace platform
