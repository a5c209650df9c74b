// Compiled with GBK literals. Nicknames from the list to the clipboard: one row, the whole
// list in order, and the large lists that are asked about or refused.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "layout.h"
#include "window_fixture.h"

namespace {

// Checks what copying from the list leaves on the system clipboard. Rows come either from a real
// run or straight from FillRows; CopyAllAnswering then copies them while a second thread answers a
// possible message box, and Clipboard reads the result back for comparison. The clipboard is
// shared with other processes, so reading and writing it both start with OpenTheClipboard and end
// by closing it.
class CopyTest : public WindowTest {
 protected:
  // Another process (Wine's X clipboard bridge) may hold the clipboard for a moment.
  static bool OpenTheClipboard() {
    // The sleeps add up to about five seconds (250 × 20 ms) before giving up.
    for (int i = 0; i < 250; ++i, Sleep(20)) {
      if (OpenClipboard(nullptr)) return true;
    }
    return false;
  }
  // Gives an empty string when the clipboard has no text, and a marker when it can't be opened, so
  // that a failed comparison shows the cause.
  static std::wstring Clipboard() {
    std::wstring text;
    if (!OpenTheClipboard()) return L"(clipboard held)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // The handle stays the clipboard's property, so the text is copied out before unlocking and
      // closing.
      text = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
  static void SetClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenTheClipboard());
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str());
    GlobalUnlock(memory);
    // On success the system owns the memory, which is why it isn't freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
  }
  // A trailing CR LF yields a last empty line, and empty text yields one empty line: "a\r\n" gives
  // "a" and "".
  static std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    for (std::size_t start = 0;;) {
      std::size_t end = text.find(L"\r\n", start);
      lines.push_back(text.substr(start, end - start));
      if (end == std::wstring::npos) return lines;
      start = end + 2;
    }
  }
  std::wstring Nickname(int row) { return platform::Utf16FromGbk(Cell(row, 1)); }

  // Rows straight into the list, faster than a run: nickname k is "昵称k".
  void FillRows(int count) {
    // Starts at the present row count, so a later call with a larger count only adds the missing
    // rows.
    for (int k = static_cast<int>(window.rows().size()); k < count; ++k) {
      int row = window.rows().AppendResultRow();
      window.rows().SetResultCell(row, 0, std::to_string(k + 1));
      window.rows().SetResultCell(row, 1, "昵称" + std::to_string(k + 1));
    }
    window.listView().Show(true);
    ASSERT_EQ(ListCount(), count);
  }

  // Copies the whole list while a user answers the message box it shows with answer; the
  // box's text, empty when none showed.
  std::string CopyAllAnswering(int answer) {
    std::string shown;
    std::atomic<bool> done{false};
    // A message box keeps this thread inside CopyAllNicknames until it is answered, so the answer
    // has to come from another thread.
    std::thread user([&] {
      std::wstring title = platform::Utf16FromGbk(shell::kMainWindow.title);
      while (!done) {
        HWND box = FindWindowW(L"#32770", title.c_str());
        // The owner check rules out a dialog of the same title that belongs to another window.
        if (box && GetWindow(box, GW_OWNER) == window.hwnd()) {
          wchar_t text[512] = {};
          GetDlgItemTextW(box, 0xFFFF, text, 512);
          shown = platform::GbkFromUtf16(text);
          PostMessageW(box, WM_COMMAND, answer, 0);
          return;
        }
        Sleep(20);
      }
    });
    window.listView().CopyAllNicknames(window.hwnd());
    // Ends the search when no box came up; otherwise join would wait forever. shown is read only
    // after the join, so it needs no lock.
    done = true;
    user.join();
    return shown;
  }
};

TEST_F(CopyTest, ARowOrTheWholeListReachesTheClipboardInOrder) {
  SetText(Id::编辑框_生成数, "10000");
  SetText(Id::编辑框_字数1, "2");
  SetText(Id::编辑框_字数2, "3");
  Click(Id::选择框_随机复姓);
  ASSERT_TRUE(Generate());
  ASSERT_EQ(ListCount(), 10000);

  EXPECT_EQ(CopyAllAnswering(IDOK), "") << "no question below the limit";
  std::vector<std::wstring> lines = Lines(Clipboard());
  ASSERT_EQ(lines.size(), 10000u);
  for (int row : {0, 1, 4999, 9999}) EXPECT_EQ(lines[row], Nickname(row)) << row;
  EXPECT_EQ(platform::GbkFromUtf16(Clipboard()), nickname::ExportText.Copy()) << "as the export has them";

  // Ctrl+C on the list copies the selected row.
  ListView_SetItemState(List(), 6, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetFocus(List());
  BYTE keys[256];
  GetKeyboardState(keys);
  // A sent WM_KEYDOWN carries no modifier state, so Ctrl is marked as down (high bit) in this
  // thread's key table and released afterwards.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(List(), WM_KEYDOWN, 'C', 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(Clipboard(), Nickname(6));
  SendMessageW(List(), WM_KEYDOWN, 'C', 0);
  EXPECT_EQ(Clipboard(), Nickname(6)) << "C alone copies nothing new";
  EXPECT_EQ(ListView_GetSelectedCount(List()), 1u) << "the list keeps its single selection";
}

TEST_F(CopyTest, EmptyNicknamesKeepTheirLines) {
  for (const char* nickname : {"", "", "司马", ""}) {
    int row = window.rows().AppendResultRow();
    window.rows().SetResultCell(row, 1, nickname);
  }
  window.listView().Show(true);
  CopyAllAnswering(IDOK);
  // Four rows make three separators: two before the name, one after it.
  EXPECT_EQ(Clipboard(), L"\r\n\r\n" + platform::Utf16FromGbk("司马") + L"\r\n");
}

TEST_F(CopyTest, ALargeListIsCopiedOnlyWhenTheUserAgreesAndAnOverlyLargeOneNever) {
  using View = shell::ResultListView;
  FillRows(View::kCopyAllAskAbove + 1);
  // A known text shows whether a refused copy left the clipboard untouched.
  SetClipboard(L"before");
  std::string question = CopyAllAnswering(IDCANCEL);
  EXPECT_NE(question.find(std::to_string(View::kCopyAllAskAbove + 1)), std::string::npos) << question;
  EXPECT_EQ(Clipboard(), L"before") << "cancelled";
  CopyAllAnswering(IDOK);
  std::vector<std::wstring> lines = Lines(Clipboard());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(View::kCopyAllAskAbove + 1));
  EXPECT_EQ(lines.back(), platform::Utf16FromGbk("昵称" + std::to_string(View::kCopyAllAskAbove + 1)));

  FillRows(View::kCopyAllLimit + 1);
  SetClipboard(L"before");
  // Answering OK shows that the refusal doesn't depend on the user's choice.
  std::string refusal = CopyAllAnswering(IDOK);
  EXPECT_NE(refusal.find(std::to_string(View::kCopyAllLimit + 1)), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("导出昵称"), std::string::npos) << refusal;
  EXPECT_EQ(Clipboard(), L"before");
}

}  // namespace
