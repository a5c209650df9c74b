// A DLL as a web page could leave in a Downloads folder, named like a system DLL the programs
// might look for beside themselves (copied as msimg32.dll and as bcrypt.dll). When any process
// loads it, it leaves a file beside itself, its own name with ".loaded" added, and then serves
// the calls it stands in for, so that a program that took it goes on to be seen doing so.
#define AlphaBlend DeclaredAlphaBlend  // the header's import, out of the way of the export below
#include <windows.h>
#undef AlphaBlend

#include <string>

extern "C" {

__declspec(dllexport) BOOL WINAPI
    AlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
               int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
  return GdiAlphaBlend(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                       blend);
}

__declspec(dllexport) LONG WINAPI BCryptGenRandom(void*, unsigned char* bytes, ULONG count, ULONG) {
  for (ULONG i = 0; i < count; ++i) bytes[i] = 0x5a;
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  std::wstring marker = std::wstring(path, length) + L".loaded";
  HANDLE file =
      CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}

}  // extern "C"
