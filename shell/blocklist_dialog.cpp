#include "blocklist_dialog.h"

#include <algorithm>

#include "characters.h"
#include "codec.h"
#include "codepage936.h"
#include "messages.h"
#include "resource.h"
#include "strings.h"

namespace shell {

Blocklist BlockedIn(std::wstring_view text) {
  // Each character marked once, without sorting the text: a list of megabytes counts in
  // milliseconds while the user types into it.
  std::vector<bool> seen(0x110000);
  std::vector<char32_t> han;
  for (char32_t c : platform::CodePointsOf(text)) {
    if (seen[c] || !nickname::IsHanCharacter(c)) continue;
    seen[c] = true;
    han.push_back(c);
  }
  std::sort(han.begin(), han.end());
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
      SendDlgItemMessageW(dialog, IDC_BLOCKLIST_TEXT, EM_SETLIMITTEXT, kBlocklistLimit, 0);
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, reinterpret_cast<std::wstring*>(lParam)->c_str());
      ShowCount(dialog);
      return TRUE;  // the focus to the box
    case kBlocklistCutMessage:
      Tell(dialog, Text(IDS_BLOCKLIST_CUT, {Number(kBlocklistLimit)}));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BLOCKLIST_TEXT:
          if (HIWORD(wParam) == EN_CHANGE) ShowCount(dialog);
          // The box has cut a paste or typing at its limit: never silently.
          if (HIWORD(wParam) == EN_MAXTEXT) PostMessageW(dialog, kBlocklistCutMessage, 0, 0);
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
