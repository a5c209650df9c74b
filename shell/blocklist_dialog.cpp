/*
 * Turns the text of the two boxes into a blocklist and runs the dialog that edits it. One reading
 * routine serves the count under the boxes, the check on confirming and the full list. The dialog
 * reaches the caller's texts through a pointer kept in its window data and replaces them only once
 * the words have passed the check.
 */
#include "blocklist_dialog.h"

#include "clean_tables.h"
#include "codepage936.h"
#include "messages.h"
#include "resource.h"
#include "strings.h"

namespace shell {

Blocklist BlockedIn(const BlocklistTexts& texts, bool countsOnly, bool clean) {
  using results::BlocklistReader;
  BlocklistReader reader(countsOnly ? BlocklistReader::Purpose::Count : BlocklistReader::Purpose::Block);
  // Each box's text as UTF-8, in one conversion: a list of megabytes counts in milliseconds
  // while the user types into it.
  reader.StartCharacters(false);
  reader.Feed(platform::Utf8FromUtf16(texts.characters));
  reader.End();
  reader.StartWords();
  // End is asked only when Feed took everything; either one failing makes the reader's problem
  // line the answer.
  const bool whole = reader.Feed(platform::Utf8FromUtf16(texts.words)) && reader.End();
  Blocklist blocked;
  blocked.tooLongLine = whole ? 0 : reader.problemLine();
  if (clean) reader.AddCleanList();
  // Assigns the base part alone, so the tooLongLine set above survives.
  static_cast<results::Blocklist&>(blocked) = reader.Finish();
  return blocked;
}

bool BlocklistDialog::Show(HWND owner, BlocklistTexts& texts, bool clean) {
  Shown shown{&texts, clean};
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_BLOCKLIST), owner, Proc,
                         reinterpret_cast<LPARAM>(&shown)) == IDOK;
}

INT_PTR CALLBACK BlocklistDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Points at the Shown on Show's stack, which outlives the dialog because DialogBoxParamW
      // returns only after it has ended.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      const auto& shown = *reinterpret_cast<Shown*>(lParam);
      const BlocklistTexts& texts = *shown.texts;
      if (shown.clean)
        SetDlgItemTextW(dialog, IDC_BLOCKLIST_CLEAN,
                        Text(IDS_CLEAN_COUNT, {Number(nickname::CleanListSize())}).c_str());
      for (int box : {IDC_BLOCKLIST_TEXT, IDC_BLOCKLIST_WORDS})
        SendDlgItemMessageW(dialog, box, EM_SETLIMITTEXT, kBlocklistLimit, 0);
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_TEXT, texts.characters.c_str());
      SetDlgItemTextW(dialog, IDC_BLOCKLIST_WORDS, texts.words.c_str());
      // A multi-line edit control sends no EN_CHANGE for text set by WM_SETTEXT, so the first
      // count is asked for here.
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
          // Each change reads both boxes again from the start, so the count never depends on an
          // earlier one.
          if (HIWORD(wParam) == EN_CHANGE) ShowCount(dialog);
          // A box has cut a paste or typing at its limit: never silently.
          if (HIWORD(wParam) == EN_MAXTEXT) PostMessageW(dialog, kBlocklistCutMessage, 0, 0);
          return TRUE;
        case IDOK: {
          BlocklistTexts typed = Typed(dialog);
          // Zero means no line refused the words. If the third line is too long, line is 3, the
          // message names it, and returning without EndDialog keeps the dialog open with the text
          // as typed.
          if (std::size_t line = BlockedIn(typed, true).tooLongLine) {
            Tell(dialog,
                 Text(IDS_WORD_TOO_LONG, {Number(line), Number(nickname::BlockedWords::kLongestWord)}));
            return TRUE;
          }
          *reinterpret_cast<Shown*>(GetWindowLongPtrW(dialog, DWLP_USER))->texts = std::move(typed);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          // The caller's texts have not been touched up to here, so cancelling needs no undoing.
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
  // Leaves clean at false, so the built-in list is not in these numbers.
  Blocklist counted = BlockedIn(Typed(dialog), true);
  SetDlgItemTextW(dialog, IDC_BLOCKLIST_COUNT,
                  Text(IDS_BLOCKED_COUNT, {Number(counted.characters), Number(counted.wordCount)}).c_str());
}

}  // namespace shell
