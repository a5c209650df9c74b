// What a generation run sees of MainWindow, from its worker thread.
#pragma once

#include <windows.h>

#include <atomic>

#include "generation.h"
#include "layout.h"
#include "result_rows.h"

namespace shell {

class MainWindow;

// The window's control a run addresses.
ControlId IdOf(nickname::Control control);
// The check-mirror bit of a check box.
constexpr std::uint32_t MirrorBit(nickname::Control box) { return 1u << static_cast<unsigned>(box); }

class RunWindow : public nickname::GenerationWindow {
 public:
  RunWindow(MainWindow& window, const std::atomic<bool>& stop) : window_(window), stop_(stop) {}

  // Edit boxes are read from the controls; check boxes from the mirror the window keeps.
  std::string ReadEditText(nickname::Control edit) override;
  bool IsChecked(nickname::Control box) override;
  void EnableControl(nickname::Control control, bool enabled) override;
  void ClearResultList() override;
  std::int32_t AppendResultRow() override;
  void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) override;
  bool StopRequested() override { return stop_.load(std::memory_order_relaxed); }

 private:
  MainWindow& window_;
  const std::atomic<bool>& stop_;
};

}  // namespace shell
