// windows.h comes first, through export.h.
#include "export.h"

// clang-format off
#include <commdlg.h>
// clang-format on

#include <algorithm>
#include <new>

#include "codepage936.h"
#include "filter_list.h"
#include "link_target.h"

namespace results {

std::wstring RunDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool ShowSaveFileDialog(HWND owner, FileDialogSettings& settings) {
  // Each zero byte of the list separates a label from a pattern; convert piece by piece.
  std::string list = BuildFilterList(settings.Filter);
  std::wstring filter;
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find('\0', start);
    filter += platform::Utf16FromGbk(std::string_view(list).substr(start, end - start));
    filter.push_back(L'\0');
    start = end + 1;
  }
  std::wstring extension = platform::Utf16FromGbk(settings.DefaultExtension);
  wchar_t file[MAX_PATH] = {};
  settings.FileName.copy(file, MAX_PATH - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = list.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = list.empty() ? 0 : static_cast<DWORD>(std::max(settings.InitialFilterIndex, 0) + 1);
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = settings.InitialDirectory.empty() ? nullptr : settings.InitialDirectory.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The must-exist switch is left out of a save dialog: where the platform honours it, no
  // new file could ever be created.
  dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
  if (settings.OverwritePrompt) dialog.Flags |= OFN_OVERWRITEPROMPT;
  if (settings.PathMustExist) dialog.Flags |= OFN_PATHMUSTEXIST;
  if (settings.CreatePrompt) dialog.Flags |= OFN_CREATEPROMPT;
  if (settings.KeepCurrentDirectory) dialog.Flags |= OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return false;
  settings.FileName = file;
  return true;
}

namespace {

// Every byte, in pieces a single write takes, then to the disk.
bool WriteAll(HANDLE file, std::string_view bytes) {
  bool ok = true;
  while (ok && !bytes.empty()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    ok = WriteFile(file, bytes.data(), chunk, &written, nullptr) && written == chunk;
    bytes.remove_prefix(chunk);
  }
  return FlushFileBuffers(file) && ok;
}

// Through a link to a file that does not exist yet: the bytes go straight into the new file
// the link names (there is no old file to keep), which is deleted again if they do not all fit.
bool WriteThroughLink(const std::wstring& link, std::string_view bytes) {
  HANDLE file = CreateFileW(link.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes);
  if (!ok) {
    FILE_DISPOSITION_INFO remove{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
  }
  return CloseHandle(file) && ok;
}

}  // namespace

bool WriteWholeFile(const std::wstring& given, std::string_view bytes) {
  if (given.empty()) return false;
  // A target reached through a link: the file it ends at is replaced, and the link stays.
  platform::LinkTarget target = platform::ResolveLink(given);
  if (target.kind == platform::LinkTarget::Kind::Dangling ||
      target.kind == platform::LinkTarget::Kind::Failed) {
    return WriteThroughLink(given, bytes);
  }
  const std::wstring& path = target.path;
  // Windows refuses to replace a read-only file; say so here too, where the system would not
  // (under Wine as root, say).
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  // The bytes go to a new file beside the target, which takes the target's place only once
  // every byte is written: a write that fails part-way (a full disk) leaves the old file.
  std::wstring temporary = path + L".export-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(GetTickCount64()) + L".tmp";
  HANDLE file =
      CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, bytes);
  ok = CloseHandle(file) && ok;
  ok = ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

void ExportNicknames(HWND owner, FileDialogSettings& settings, const nickname::SharedExportText& text) {
  settings.InitialDirectory = RunDirectory();
  settings.Filter = "*.txt";
  settings.DefaultExtension = "txt";
  if (!ShowSaveFileDialog(owner, settings)) return;
  std::wstring path = settings.FileName;
  try {
    std::string bytes = text.Copy();  // taken whole, after the dialog has closed
    WriteWholeFile(path, bytes);
  } catch (const std::bad_alloc&) {
    // No room for a copy (a run has just used up memory): write the shared text itself,
    // whole, holding its lock.
    text.Read([&](std::string_view bytes) { return WriteWholeFile(path, bytes); });
  }
}

}  // namespace results
