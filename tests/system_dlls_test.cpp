// Where the programs take their DLLs from: once restricted, a DLL beside the program is never
// loaded by name, and the system's own still are, by their full path.
#include "system_dlls.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

std::wstring Beside(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

TEST(SystemDlls, ADllBesideTheProgramIsNeverLoadedOnceRestricted) {
  // A copy of the planted DLL under a name no system has, so that only the program's folder can
  // hold it.
  const std::wstring name = L"nickname-probe-" + std::to_wstring(GetCurrentProcessId()) + L".dll";
  const std::wstring probe = Beside(name);
  ASSERT_TRUE(CopyFileW(Beside(L"planted.dll").c_str(), probe.c_str(), FALSE));

  // Unrestricted, a bare name is looked for in the program's folder: the fault the restriction
  // mends, shown on this machine first.
  HMODULE before = LoadLibraryW(name.c_str());
  ASSERT_NE(before, nullptr);
  FreeLibrary(before);

  EXPECT_TRUE(platform::LoadDllsFromSystemOnly());
  EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr);
  EXPECT_EQ(platform::LoadSystemDll(name.c_str()), nullptr);

  HMODULE bcrypt = platform::LoadSystemDll(L"bcrypt.dll");
  ASSERT_NE(bcrypt, nullptr);
  EXPECT_NE(GetProcAddress(bcrypt, "BCryptGenRandom"), nullptr);

  DeleteFileW(probe.c_str());
  DeleteFileW((probe + L".loaded").c_str());
}

}  // namespace
