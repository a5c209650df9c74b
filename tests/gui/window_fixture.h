// Drives a real MainWindow in this process: the test thread is its user-interface thread.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <string>
#include <vector>

#include "codepage936.h"
#include "export_text.h"
#include "main_window.h"
#include "picture.h"

using Id = shell::ControlId;

// What a PNG resource of the program shows, as COLORREFs, row by row.
inline std::vector<COLORREF> PicturePixels(std::string_view name) {
  std::string_view bytes = shell::ResourceBytes(name);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  std::vector<COLORREF> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
  return pixels;
}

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

  // What a control shows once it has painted, row by row.
  std::vector<COLORREF> Shown(HWND control) {
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(30);
    RECT area;
    GetClientRect(control, &area);
    HDC dc = GetDC(control);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < area.bottom; ++y) {
      for (int x = 0; x < area.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    ReleaseDC(control, dc);
    return pixels;
  }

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
    return AwaitRun(timeoutMs);
  }
  // Serves the window until the run has ended and the list shows it.
  bool AwaitRun(int timeoutMs = 60000) {
    return PumpUntil(
        [&] {
          return IsWindowEnabled(Control(Id::按钮_生成)) &&
                 ListCount() == static_cast<int>(window.rows().size());
        },
        timeoutMs);
  }
};
