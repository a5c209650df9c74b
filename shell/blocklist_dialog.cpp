#include "blocklist_dialog.h"

#include <algorithm>

#include "characters.h"
#include "codec.h"
#include "codepage936.h"
#include "resource.h"
#include "strings.h"

namespace shell {

Blocklist BlockedIn(std::wstring_view text) {
  std::vector<char32_t> han;
  for (char32_t c : platform::CodePointsOf(text)) {
    if (nickname::IsHanCharacter(c)) han.push_back(c);
  }
  std::sort(han.begin(), han.end());
  han.erase(std::unique(han.begin(), han.end()), han.end());
  return {results::GbkCodesOf(han), han.size()};
}

bool BlocklistDialog::Show(HWND owner, std::wstring& text) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_BLOCKLIST), owner, Proc,
                         reinterpret_cast<LPARAM>(&text)) == IDOK;
}

INT_PTR CALLBACK BlocklistDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, reinterpret_cast<std::wstring*>(lParam)->c_str());
      ShowCount(dialog);
      return TRUE;  // the focus to the box
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BLOCKLIST_TEXT:
          if (HIWORD(wParam) == EN_CHANGE) ShowCount(dialog);
          return TRUE;
        case IDOK:
          *reinterpret_cast<std::wstring*>(GetWindowLongPtrW(dialog, DWLP_USER)) =
              WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_TEXT));
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

// The line under the box: how many characters it blocks.
void BlocklistDialog::ShowCount(HWND dialog) {
  std::size_t blocked = BlockedIn(WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_TEXT))).characters;
  SetDlgItemTextW(dialog, IDC_BLOCKLIST_COUNT, Text(IDS_BLOCKED_COUNT, {Number(blocked)}).c_str());
}

}  // namespace shell
