// windows.h comes first, through export_dialog.h.
#include "export_dialog.h"

// clang-format off
#include <commdlg.h>
// clang-format on

#include <algorithm>
#include <new>

#include "codepage936.h"
#include "file_replacement.h"
#include "filter_list.h"

namespace shell {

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
  std::string list = results::BuildFilterList(settings.Filter);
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

void ExportNicknames(HWND owner, FileDialogSettings& settings, const nickname::SharedExportText& text) {
  settings.InitialDirectory = RunDirectory();
  settings.Filter = "*.txt";
  settings.DefaultExtension = "txt";
  if (!ShowSaveFileDialog(owner, settings)) return;
  std::filesystem::path path(settings.FileName);
  try {
    std::string bytes = text.Copy();  // taken whole, after the dialog has closed
    results::WriteWholeFile(path, bytes);
  } catch (const std::bad_alloc&) {
    // No room for a copy (a run has just used up memory): write the shared text itself,
    // whole, holding its lock.
    text.Read([&](std::string_view bytes) { return results::WriteWholeFile(path, bytes); });
  }
}

}  // namespace shell
