// Drives a real MainWindow in this process: the test thread is its user-interface thread.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "codepage936.h"
#include "export_text.h"
#include "main_window.h"

using Id = shell::ControlId;

class WindowTest : public ::testing::Test {
 protected:
  shell::MainWindow window;

  void SetUp() override {
    nickname::ExportText.Clear();  // as at program start
    ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr), SW_SHOWNORMAL));
    Pump(50);
  }
  void TearDown() override { window.StopRun(); }

  // Serves the window's messages for a while, or until done() holds; false on timeout.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
      MSG message;
      // Checked after every message: during a run the queue is seldom empty.
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!window.PreTranslateMessage(message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
        if (done && done()) return true;
      }
      if (done && done()) return true;
      if (GetTickCount64() > deadline) return !done;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
  void Pump(int ms) { PumpUntil(nullptr, ms); }

  HWND Control(Id id) { return window.Control(id); }
  void SetText(Id id, std::string_view gbkText) {
    SetWindowTextW(Control(id), platform::Utf16FromGbk(gbkText).c_str());
  }
  std::string Text(HWND control) {
    wchar_t buffer[512] = {};
    GetWindowTextW(control, buffer, 512);
    return platform::GbkFromUtf16(buffer);
  }
  void Click(Id id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
  bool Checked(Id id) { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  HWND List() { return Control(Id::超级列表框1); }
  int ListCount() { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
  std::string Cell(int row, int column) {
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(List(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return platform::GbkFromUtf16(buffer);
  }

  // Presses 一键 生成 and serves the window until the run has ended and the list shows it.
  bool Generate(int timeoutMs = 60000) {
    Click(Id::按钮_生成);
    return PumpUntil(
        [&] {
          return IsWindowEnabled(Control(Id::按钮_生成)) &&
                 ListCount() == static_cast<int>(window.rows().size());
        },
        timeoutMs);
  }
};
