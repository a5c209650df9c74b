// Prints what a program file's properties show of its version resource, one "Name=value" line
// each, in UTF-8: the fixed file and product versions, then the strings of its first language,
// then "Manifest=" and the program's manifest on one line, when it has one.
// Exit code 1 when the file has no version resource.
// Usage: version_info FILE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::string Version(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: version_info FILE\n", stderr);
    return 2;
  }
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  if (size == 0) {
    std::fprintf(stderr, "no version resource (error %lu)\n", GetLastError());
    return 1;
  }
  std::vector<unsigned char> info(size);
  if (!GetFileVersionInfoW(argv[1], 0, size, info.data())) return 1;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return 1;
  std::printf("FixedFileVersion=%s\n", Version(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str());
  std::printf("FixedProductVersion=%s\n",
              Version(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());

  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < sizeof(Translation))
    return 1;
  wchar_t block[64];
  swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
  std::printf("Translation=%04x%04x\n", translation->language, translation->codePage);
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileDescription", L"FileVersion",
                              L"OriginalFilename", L"InternalName"}) {
    wchar_t* value = nullptr;
    std::wstring path = std::wstring(block) + name;
    if (VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value)
      std::printf("%s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
  }

  // The manifest (resource 1 of RT_MANIFEST), its lines joined by spaces.
  HMODULE file = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  HRSRC found = file ? FindResourceW(file, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)) : nullptr;
  HGLOBAL loaded = found ? LoadResource(file, found) : nullptr;
  if (loaded) {
    std::string manifest(static_cast<const char*>(LockResource(loaded)), SizeofResource(file, found));
    for (char& c : manifest)
      if (c == '\r' || c == '\n') c = ' ';
    std::printf("Manifest=%s\n", manifest.c_str());
  }
  if (file) FreeLibrary(file);
  return 0;
}
