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
#include "formats.h"
#include "pinyin.h"
#include "resource.h"
#include "strings.h"
#include "utf8_encoder.h"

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
  std::string list = run::BuildFilterList(settings.Filter);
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
  dialog.nFilterIndex = list.empty() ? 0 : 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = settings.InitialDirectory.empty() ? nullptr : settings.InitialDirectory.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // A file that is there is replaced only when the user says so, in a folder that is there. The
  // must-exist switch is left out of a save dialog: where the platform honours it, no new file
  // could ever be created.
  dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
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

namespace {

// Every two-byte code of GBK: the CSV converts whatever the rows hold through one table.
std::vector<std::uint16_t> GbkCodes() {
  std::vector<std::uint16_t> codes;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail != 0x7F) codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
  return codes;
}

// Writes the first count rows as CSV through file, a slice at a time, so that a run going on is
// never kept waiting for the rows' lock for long; false when a write fails.
bool WriteCsv(results::FileReplacement& file, const run::ResultRows& rows, std::size_t count, bool readings) {
  const std::string header = platform::Utf8FromUtf16(Text(IDS_CSV_HEADER));
  const std::string headerWithReading = platform::Utf8FromUtf16(Text(IDS_CSV_HEADER_READING));
  const std::vector<std::uint16_t> codes = GbkCodes();
  results::Utf8Encoder encoder(codes);
  results::PinyinReader pinyin(results::PinyinStyle::Marks, false, codes);
  results::RowShape shape;
  shape.anyText = true;  // the list's rows hold what was typed, and nothing past their ends
  auto writer = results::MakeRowWriter(results::Format::Csv, shape, &encoder, readings ? &pinyin : nullptr,
                                       {header, headerWithReading, true});
  constexpr std::size_t kSlice = 65536;
  std::vector<std::array<std::string, run::ResultRows::kColumns>> slice;
  std::vector<nickname::ReadingMark> marks;
  std::vector<std::string_view> nicknames;
  std::string bytes;
  std::size_t first = 0;
  do {  // once at least, for the header
    std::size_t end = std::min(first + kSlice, count);
    slice.clear();
    if (first < end) slice = rows.Copy(first, end - 1, &marks);
    nicknames.clear();
    std::uint64_t size = 0;
    for (const auto& row : slice) size += nicknames.emplace_back(row[1]).size();
    bytes.resize(static_cast<std::size_t>(writer->Room(size, nicknames.size())));
    auto made = writer->Write({nicknames, marks.data(), first + 1}, bytes.data());
    if (!file.Write(made.bytes)) return false;
    first = end;
  } while (first < count);
  return file.Commit();
}

}  // namespace

void ExportCsv(HWND owner, FileDialogSettings& settings, const run::ResultRows& rows, std::size_t count,
               bool readings) {
  settings.InitialDirectory = RunDirectory();
  settings.Filter = "*.csv";
  settings.DefaultExtension = "csv";
  if (!ShowSaveFileDialog(owner, settings)) return;
  results::FileReplacement file{std::filesystem::path(settings.FileName)};
  bool written = false;
  try {
    written = file.ok() && WriteCsv(file, rows, count, readings);
  } catch (const std::bad_alloc&) {
    file.Abandon();
  }
  if (!written) {
    file.Abandon();
    std::wstring problem = file.problem().empty()
                               ? Text(IDS_NO_MEMORY)
                               : platform::Utf16FromCodePage(platform::kUtf8CodePage, file.problem());
    Tell(owner, Text(IDS_CSV_FAILED, {problem}));
  }
}

}  // namespace shell
