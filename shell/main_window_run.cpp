// MainWindow's generation runs: the options read from the controls when a run starts, the worker
// that makes the nicknames, and the head boxes that steer it while it goes.
// Compiled with -fexec-charset=GBK.
#include <new>
#include <system_error>

#include "codepage936.h"
#include "main_window.h"
#include "messages.h"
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
// window is to enable the button again.
void MainWindow::OnGenerateClicked() {
  HWND button = Control(ControlId::按钮_生成);
  EnableWindow(button, FALSE);
  // The previous run enabled the button as its last act: it has ended or is about to (it may
  // still wait for this thread to take note of the enabling).
  WaitForWorker();
  rows_.Clear();
  nickname::ExportText.Clear();
  nickname::GenerationOptions options = ReadGenerationOptions();
  head_ = options.Head;
  try {
    runFinished_ = false;
    SetTimer(hwnd_, kRowsTimer, kRowsTimerMs, nullptr);
    worker_ = std::thread([this, window = hwnd_, button, options = std::move(options)] {
      // The user's input comes first: the run takes what the window leaves.
      SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
      nickname::GenerateNicknames(options, head_, rows_, nickname::ExportText, stopRun_);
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

// The options in the order a run reads them: the count, the prefix, the suffix box and, only
// when it is selected, the suffix, then the two length bounds; then the head boxes.
nickname::GenerationOptions MainWindow::ReadGenerationOptions() const {
  nickname::GenerationOptions options;
  options.Count = nickname::TextToInt(EditText(ControlId::编辑框_生成数));
  options.PrefixText = EditText(ControlId::编辑框_指定前缀);
  if (IsChecked(ControlId::选择框_指定后缀)) options.SuffixText = EditText(ControlId::编辑框_指定后缀);
  options.LengthBound1 = nickname::TextToInt(EditText(ControlId::编辑框_字数1));
  options.LengthBound2 = nickname::TextToInt(EditText(ControlId::编辑框_字数2));
  options.Head = CheckedHead();
  return options;
}

nickname::HeadKind MainWindow::CheckedHead() const {
  for (auto [box, head] : kHeadBoxes) {
    if (IsChecked(box)) return head;
  }
  return nickname::HeadKind::None;
}

std::string MainWindow::EditText(ControlId edit) const {
  HWND box = Control(edit);
  std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(box), 0)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
  return platform::GbkFromUtf16(text);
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
