// The export button's save dialog and the file that receives ExportText.
#pragma once

#include <windows.h>

#include <string>

#include "export_text.h"
#include "result_rows.h"

namespace shell {

// The settings of the window's file dialog; they live as long as the window, so FileName
// carries from one export to the next. Paths stay UTF-16 from the dialog to the file.
struct FileDialogSettings {
  std::wstring FileName;
  std::string Filter;  // GBK
  std::wstring InitialDirectory;
  std::string DefaultExtension;  // GBK
};

// The folder that holds the program file, without a trailing backslash.
std::wstring RunDirectory();

// Shows a modal save dialog; true with FileName set to the full path when the user confirmed.
bool ShowSaveFileDialog(HWND owner, FileDialogSettings& settings);

// The export button's handler: asks for a file in the program's folder and writes a whole copy
// of text to it, replacing the file only once the bytes are whole.
void ExportNicknames(HWND owner, FileDialogSettings& settings, const nickname::SharedExportText& text);

// 导出为 CSV: asks for a .csv file in the program's folder and writes the rows the list shows,
// UTF-8 with a byte order mark, a header row, and readings when the rows have them, replacing the
// file only once the bytes are whole. What goes wrong is said in a message box.
void ExportCsv(HWND owner, FileDialogSettings& settings, const run::ResultRows& rows, std::size_t count,
               bool readings);

}  // namespace shell
