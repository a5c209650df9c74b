#include "blocklist_dialog.h"

#include <algorithm>

#include "characters.h"
#include "codec.h"
#include "codepage936.h"
#include "messages.h"
#include "resource.h"
#include "strings.h"

namespace shell {

namespace {

// Each character marked once, without sorting the text: a list of megabytes counts in
// milliseconds while the user types into it.
class HanSet {
 public:
  void Take(char32_t c) {
    if (seen_[c] || !nickname::IsHanCharacter(c)) return;
    seen_[c] = true;
    han_.push_back(c);
  }
  std::vector<char32_t> Sorted() {
    std::sort(han_.begin(), han_.end());
    return han_;
  }

 private:
  std::vector<bool> seen_ = std::vector<bool>(0x110000);
  std::vector<char32_t> han_;
};

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r'; }

}  // namespace

Blocklist BlockedIn(const BlocklistTexts& texts, bool countsOnly) {
  Blocklist blocked;
  HanSet han;
  for (char32_t c : platform::CodePointsOf(texts.characters)) han.Take(c);
  auto words = countsOnly ? nullptr : std::make_shared<nickname::BlockedWords>();
  std::wstring_view all = texts.words;
  std::size_t number = 0;
  for (std::size_t start = 0; start <= all.size(); ++number) {
    std::size_t end = std::min(all.find(L'\n', start), all.size());
    std::wstring_view line = all.substr(start, end - start);
    start = end + 1;
    // Spaces, tabs and a CR are one UTF-16 unit each.
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    const std::u32string characters = platform::CodePointsOf(line);
    if (characters.size() == 1) han.Take(characters[0]);
    if (characters.size() < 2) continue;
    ++blocked.wordCount;
    if (characters.size() > nickname::BlockedWords::kLongestWord) {
      if (!blocked.tooLongLine) blocked.tooLongLine = number + 1;
    } else if (words) {
      if (auto gbk = platform::ExactCodePageFromUtf16(platform::kGbkCodePage, line)) words->Add(*gbk);
    }
  }
  const std::vector<char32_t> sorted = han.Sorted();
  blocked.characters = sorted.size();
  if (!countsOnly) blocked.codes = results::GbkCodesOf(sorted);
  if (words && blocked.wordCount > 0) {
    words->Finish();
    if (!words->empty()) blocked.words = std::move(words);
  }
  return blocked;
}

bool BlocklistDialog::Show(HWND owner, BlocklistTexts& texts) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_BLOCKLIST), owner, Proc,
                         reinterpret_cast<LPARAM>(&texts)) == IDOK;
}

INT_PTR CALLBACK BlocklistDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      const auto& texts = *reinterpret_cast<BlocklistTexts*>(lParam);
      for (int box : {IDC_BLOCKLIST_TEXT, IDC_BLOCKLIST_WORDS})
        SendDlgItemMessageW(dialog, box, EM_SETLIMITTEXT, kBlocklistLimit, 0);
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, texts.characters.c_str());
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_WORDS, texts.words.c_str());
      ShowCount(dialog);
      return TRUE;  // the focus to the first box
    }
    case kBlocklistCutMessage:
      Tell(dialog, Text(IDS_BLOCKLIST_CUT, {Number(kBlocklistLimit)}));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_BLOCKLIST_TEXT:
        case IDC_BLOCKLIST_WORDS:
          if (HIWORD(wParam) == EN_CHANGE) ShowCount(dialog);
          // A box has cut a paste or typing at its limit: never silently.
          if (HIWORD(wParam) == EN_MAXTEXT) PostMessageW(dialog, kBlocklistCutMessage, 0, 0);
          return TRUE;
        case IDOK: {
          BlocklistTexts typed = Typed(dialog);
          if (std::size_t line = BlockedIn(typed, true).tooLongLine) {
            Tell(dialog,
                 Text(IDS_WORD_TOO_LONG, {Number(line), Number(nickname::BlockedWords::kLongestWord)}));
            return TRUE;
          }
          *reinterpret_cast<BlocklistTexts*>(GetWindowLongPtrW(dialog, DWLP_USER)) = std::move(typed);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

BlocklistTexts BlocklistDialog::Typed(HWND dialog) {
  return {WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_TEXT)),
          WindowText(GetDlgItem(dialog, IDC_BLOCKLIST_WORDS))};
}

// The line under the boxes: how many characters and words they block.
void BlocklistDialog::ShowCount(HWND dialog) {
  Blocklist counted = BlockedIn(Typed(dialog), true);
  SetDlgItemTextW(dialog, IDC_BLOCKLIST_COUNT,
                  Text(IDS_BLOCKED_COUNT, {Number(counted.characters), Number(counted.wordCount)}).c_str());
}

}  // namespace shell
