// MainWindow's generation runs: the options read from the controls when a run starts, the worker
// that makes the nicknames, and the head boxes that steer it while it goes.
#include <algorithm>
#include <new>
#include <system_error>

#include "clean_tables.h"
#include "codepage936.h"
#include "main_window.h"
#include "messages.h"
#include "resource.h"
#include "strings.h"
#include "text.h"

namespace shell {

namespace {

// The head boxes, in the order the first selected one decides the head, with the head each gives.
constexpr std::pair<ControlId, nickname::HeadKind> kHeadBoxes[] = {
    {ControlId::选择框_随机姓氏, nickname::HeadKind::SingleSurname},
    {ControlId::选择框_随机复姓, nickname::HeadKind::CompoundSurname},
    {ControlId::选择框_常用复姓, nickname::HeadKind::CommonCompoundSurname},
    {ControlId::选择框_指定前缀, nickname::HeadKind::Prefix}};

}  // namespace

// A click on 一键 生成: the button goes grey, the list and ExportText are emptied, the options are
// read here on the user-interface thread, and a worker makes the nicknames. Its last act on the
// window is to enable the button again. The menu's choices can keep a run from starting: with any
// of them on, the options are read and checked first, and a refused run changes nothing.
void MainWindow::OnGenerateClicked() {
  HWND button = Control(ControlId::按钮_生成);
  EnableWindow(button, FALSE);
  // The previous run enabled the button as its last act: it has ended or is about to (it may
  // still wait for this thread to take note of the enabling).
  WaitForWorker();
  nickname::GenerationOptions options;
  std::unique_ptr<nickname::FingerprintSet> seen;
  if (choices_.CanRefuse()) {
    options = ReadGenerationOptions();
    if (!CanStart(options, seen)) {
      EnableWindow(button, TRUE);
      return;
    }
  }
  rows_.Clear();
  nickname::ExportText.Clear();
  if (!choices_.CanRefuse()) options = ReadGenerationOptions();
  head_ = options.Head;
  runCount_ = static_cast<std::uint64_t>(std::max(options.Count, 0));
  runEnd_ = {};
  listView_.ShowReadings(choices_.readings);
  try {
    runFinished_ = false;
    SetTimer(hwnd_, kRowsTimer, kRowsTimerMs, nullptr);
    worker_ =
        std::thread([this, window = hwnd_, button, options = std::move(options), seen = std::move(seen)] {
          // The user's input comes first: the run takes what the window leaves.
          SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
          runEnd_ =
              nickname::GenerateNicknames(options, head_, rows_, nickname::ExportText, stopRun_, seen.get());
          EnableWindow(button, TRUE);  // sent to the user-interface thread, which owns the button
          runFinished_ = true;
          PostMessageW(window, kRunFinishedMessage, 0, 0);  // fails harmlessly once the window is gone
        });
  } catch (const std::system_error&) {
    runFinished_ = true;
    KillTimer(hwnd_, kRowsTimer);
    EnableWindow(button, TRUE);  // no worker: nothing else would enable it again
  }
}

// Whether the options can give a run: if not, a message box says why. Without repeats, seen
// receives the set that remembers the run's nicknames.
bool MainWindow::CanStart(const nickname::GenerationOptions& options,
                          std::unique_ptr<nickname::FingerprintSet>& seen) {
  auto count = static_cast<std::uint64_t>(std::max(options.Count, 0));
  if (nickname::Shortfall shortfall = nickname::FindShortfall(options, count)) {
    Tell(hwnd_, Text(IDS_NOT_STARTED, {Why(shortfall, options.Head, count, false)}));
    return false;
  }
  if (!options.Unique || count == 0) return true;
  try {
    seen = std::make_unique<nickname::FingerprintSet>(count);
  } catch (const std::bad_alloc&) {
    std::wstring why = Text(IDS_WHY_NO_MEMORY, {Number(count), Number((count * 12 + (1 << 20) - 1) >> 20)});
    Tell(hwnd_, Text(IDS_NOT_STARTED, {why}));
    return false;
  }
  return true;
}

// Why a head cannot give what a run wants, in a sentence.
std::wstring MainWindow::Why(const nickname::Shortfall& shortfall, nickname::HeadKind head,
                             std::uint64_t wanted, bool running) const {
  using Kind = nickname::Shortfall::Kind;
  std::wstring character = platform::Utf16FromGbk(nickname::CodeText(shortfall.code));
  switch (shortfall.kind) {
    case Kind::PrefixExcluded:
    case Kind::SuffixExcluded:
    case Kind::PrefixBlocked:
    case Kind::SuffixBlocked: {
      const bool prefix = shortfall.kind == Kind::PrefixExcluded || shortfall.kind == Kind::PrefixBlocked;
      const bool word = shortfall.kind == Kind::PrefixBlocked || shortfall.kind == Kind::SuffixBlocked;
      const std::string entry = word ? shortfall.word : nickname::CodeText(shortfall.code);
      if (choices_.clean && nickname::CleanListHolds(entry))
        return Text(prefix ? IDS_WHY_PREFIX_CLEAN : IDS_WHY_SUFFIX_CLEAN, {platform::Utf16FromGbk(entry)});
      if (word)
        return Text(prefix ? IDS_WHY_PREFIX_WORD : IDS_WHY_SUFFIX_WORD, {platform::Utf16FromGbk(entry)});
      return Text(prefix ? IDS_WHY_PREFIX : IDS_WHY_SUFFIX, {character});
    }
    case Kind::Exhausted:
      return Text(IDS_WHY_EXHAUSTED, {Number(shortfall.distinct)});
    case Kind::NoBody:
      return Text(IDS_WHY_NO_BODY);
    case Kind::NoWords:
      return Text(IDS_WHY_NO_WORDS, {Number(static_cast<std::uint64_t>(shortfall.shortest)),
                                     Number(static_cast<std::uint64_t>(shortfall.longest))});
    case Kind::NoWordsLeft:
      return Text(IDS_WHY_NO_WORDS_LEFT);
    case Kind::NoHead:
      return Text(IDS_WHY_NO_HEAD, {HeadName(head)});
    case Kind::TooFew:
      if (running)
        return Text(IDS_WHY_TOO_FEW_LEFT, {HeadName(head), Number(shortfall.distinct), Number(wanted)});
      return Text(IDS_WHY_TOO_FEW, {Number(shortfall.distinct), Number(wanted)});
    case Kind::None:
      break;
  }
  return {};
}

// A head as the window names it: the text of its box.
std::wstring MainWindow::HeadName(nickname::HeadKind head) {
  for (auto [box, kind] : kHeadBoxes) {
    if (kind == head) return platform::Utf16FromGbk(EntryOf(box).text);
  }
  return Text(IDS_NO_HEAD_NAME);
}

// The options in the order a run reads them: the count, the prefix, the suffix box and, only
// when it is selected, the suffix, then the two length bounds; then the head boxes; then what the
// program menu chose.
nickname::GenerationOptions MainWindow::ReadGenerationOptions() const {
  nickname::GenerationOptions options;
  options.Count = nickname::TextToInt(EditText(ControlId::编辑框_生成数));
  options.PrefixText = EditText(ControlId::编辑框_指定前缀);
  if (IsChecked(ControlId::选择框_指定后缀)) options.SuffixText = EditText(ControlId::编辑框_指定后缀);
  options.LengthBound1 = nickname::TextToInt(EditText(ControlId::编辑框_字数1));
  options.LengthBound2 = nickname::TextToInt(EditText(ControlId::编辑框_字数2));
  options.Head = CheckedHead();
  options.Body = choices_.wordBodies ? nickname::BodyKind::Words : nickname::BodyKind::Characters;
  options.Pool = choices_.pool;
  options.Excluded = choices_.blocked;
  options.Words = choices_.words;
  options.Unique = choices_.unique;
  options.SurnameShares = choices_.surnameShares;
  return options;
}

nickname::HeadKind MainWindow::CheckedHead() const {
  for (auto [box, head] : kHeadBoxes) {
    if (IsChecked(box)) return head;
  }
  return nickname::HeadKind::None;
}

std::string MainWindow::EditText(ControlId edit) const {
  return platform::GbkFromUtf16(WindowText(Control(edit)));
}

bool MainWindow::IsChecked(ControlId box) const {
  return SendMessageW(Control(box), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A selected head box clears the others; a run that goes on takes the new head from its next
// nickname.
void MainWindow::OnHeadBoxClicked(ControlId clicked) {
  if (IsChecked(clicked)) {
    for (auto [box, head] : kHeadBoxes) {
      if (box != clicked) SendMessageW(Control(box), BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  head_ = CheckedHead();
}

void MainWindow::StopRun() {
  stopRun_ = true;
  WaitForWorker();
}

void MainWindow::WaitForWorker() {
  // The worker may be waiting for this thread to answer a message: keep answering until it
  // has finished.
  while (!runFinished_) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  if (worker_.joinable()) worker_.join();
}

}  // namespace shell
