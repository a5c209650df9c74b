// Export through the real save dialog, driven from a second thread as a user would: find it,
// type a name, confirm.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "strings.h"
#include "window_fixture.h"
// clang-format off
#include <commdlg.h>
// clang-format on

namespace export_fixture {

namespace fs = std::filesystem;

inline constexpr int kFileNameBox = 0x47C;

struct DialogSearch {
  HWND owner, found;
};

inline BOOL CALLBACK MatchOwnedDialog(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<DialogSearch*>(data);
  wchar_t className[16] = {};
  GetClassNameW(hwnd, className, 16);
  if (std::wstring(className) == L"#32770" && GetWindow(hwnd, GW_OWNER) == search->owner &&
      IsWindowVisible(hwnd)) {
    search->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

inline HWND FindOwnedDialog(HWND owner, int timeoutMs) {
  DialogSearch search{owner, nullptr};
  for (int waited = 0; waited < timeoutMs && !search.found; waited += 20) {
    EnumWindows(MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found) Sleep(20);
  }
  return search.found;
}

inline BOOL CALLBACK MatchEdit(HWND hwnd, LPARAM data) {
  wchar_t name[32] = {};
  GetClassNameW(hwnd, name, 32);
  if (std::wstring(name) != L"Edit") return TRUE;
  *reinterpret_cast<HWND*>(data) = hwnd;
  return FALSE;
}

// The Edit inside the file-name box.
inline HWND FileNameEdit(HWND dialog) {
  HWND box = GetDlgItem(dialog, kFileNameBox);
  if (!box) return nullptr;
  HWND found = nullptr;
  if (MatchEdit(box, reinterpret_cast<LPARAM>(&found)))
    EnumChildWindows(box, MatchEdit, reinterpret_cast<LPARAM>(&found));
  return found;
}

using shell::WindowText;  // the whole text

// What the user does in the dialog: nothing (cancel) or a name and OK, answering Yes to a
// question and giving up when the dialog refuses the name.
struct DialogResult {
  bool shown = false;
  std::wstring initialName;    // the file-name box as the dialog opened
  std::wstring initialFolder;  // the folder it opened in
  bool asked = false;          // a question or complaint box came up
};

inline DialogResult DriveSaveDialog(HWND owner, const std::wstring* name) {
  DialogResult result;
  HWND dialog = FindOwnedDialog(owner, 60000);
  if (!dialog) return result;
  result.shown = true;
  HWND edit = nullptr;
  for (int i = 0; i < 100 && !edit; ++i, Sleep(20)) edit = FileNameEdit(dialog);
  if (edit) result.initialName = WindowText(edit);
  wchar_t folder[MAX_PATH] = {};
  SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  result.initialFolder = folder;
  if (!name) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return result;
  }
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name->c_str()));
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  // The waits only bound a hang: a loaded machine may take seconds to close a box or the dialog.
  for (int waited = 0; IsWindow(dialog) && waited < 60000; waited += 50) {
    if (HWND box = FindOwnedDialog(dialog, 50)) {
      result.asked = true;
      const bool question = GetDlgItem(box, IDYES) != nullptr;
      PostMessageW(box, WM_COMMAND, question ? IDYES : IDOK, 0);
      for (int i = 0; i < 3000 && IsWindow(box); ++i) Sleep(20);
      // Yes to the question lets the dialog close by itself; after a complaint it stays.
      if (!question && IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }
  if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return result;
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the file holds exactly TEXT, read a piece at a time: a 32-bit process whose memory has
// just run out may have no room for a second copy of a large export.
inline bool FileHolds(const fs::path& path, std::string_view text) {
  std::ifstream in(path, std::ios::binary);
  std::string piece(1 << 20, '\0');
  std::size_t at = 0;
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got > text.size() - at || text.substr(at, got) != std::string_view(piece.data(), got)) return false;
    at += got;
  }
  return at == text.size();
}

class ExportTest : public WindowTest {
 protected:
  fs::path folder;

  void SetUp() override {
    WindowTest::SetUp();
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = fs::path(temp) / (L"export-" + std::to_wstring(GetTickCount()) + L"-" +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(this) & 0xFFFF));
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) {
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    fs::remove_all(folder, ec);
    WindowTest::TearDown();
  }

  // Presses 导出昵称 and answers the dialog with name (or cancels it).
  DialogResult Export(const std::wstring* name) {
    DialogResult result;
    std::thread user([&] { result = DriveSaveDialog(window.hwnd(), name); });
    Click(Id::按钮_导出);
    user.join();
    Pump(50);
    return result;
  }
  DialogResult ExportTo(const fs::path& path) {
    std::wstring name = path.wstring();
    return Export(&name);
  }

  void MakeNicknames(const char* count) {
    SetText(Id::编辑框_生成数, count);
    SetText(Id::编辑框_字数1, "2");
    SetText(Id::编辑框_字数2, "3");
    ASSERT_TRUE(Generate());
  }
};

}  // namespace export_fixture
