// A window for generation runs that keeps its rows in the real ResultRows, as MainWindow does;
// its boxes hold fixed texts and check states.
#pragma once

#include <map>
#include <string>

#include "generation.h"
#include "result_rows.h"

// Keeps a reference to the rows, so the caller's ResultRows must outlive the window.
class RowsWindow : public nickname::GenerationWindow {
 public:
  using Control = nickname::Control;

  RowsWindow(results::ResultRows& rows, std::map<Control, std::string> texts,
             std::map<Control, bool> checks = {})
      : rows_(rows), texts_(std::move(texts)), checks_(std::move(checks)) {}

  // A control without a given text reads as empty. The map is const, so the lookup uses find;
  // operator[] would insert.
  std::string ReadEditText(Control edit) override {
    auto found = texts_.find(edit);
    return found == texts_.end() ? std::string() : found->second;
  }
  // A box missing from the map counts as unchecked.
  bool IsChecked(Control box) override {
    auto found = checks_.find(box);
    return found != checks_.end() && found->second;
  }
  // Remembers the state of this one button and ignores other controls.
  void EnableControl(Control control, bool enabled) override {
    if (control == Control::按钮_生成) generateEnabled_ = enabled;
  }
  void ClearResultList() override { rows_.Clear(); }
  // The position returned is the row that SetResultCell expects.
  std::int32_t AppendResultRow() override { return rows_.Append(); }
  void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) override {
    rows_.SetCell(row, column, text);
  }
  bool generateEnabled() const { return generateEnabled_; }

 private:
  results::ResultRows& rows_;
  const std::map<Control, std::string> texts_;
  const std::map<Control, bool> checks_;
  // Stays false until a run enables the button.
  bool generateEnabled_ = false;
};
