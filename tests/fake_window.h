// A window for generation runs that records every call and keeps the rows like a list view.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "generation.h"

// Plays the window's part in a run without any real controls: a test fills texts and checks, the
// run reads them, and what it appends lands in rows. Calls go into log in the order they come,
// except StopRequested, which leaves no entry. The hooks let a test step in during a run, and an
// unset one is skipped.
class FakeWindow : public nickname::GenerationWindow {
 public:
  using Control = nickname::Control;

  std::map<Control, std::string> texts;
  std::map<Control, bool> checks;
  std::vector<std::array<std::string, 2>> rows;
  std::vector<std::string> log;
  bool generateEnabled = false;
  bool failAppends = false;
  // Called after every AppendResultRow, with the index it returned.
  std::function<void(std::int32_t)> afterAppend;
  std::function<bool()> stop;
  std::function<void(Control)> beforeRead;

  std::string ReadEditText(Control edit) override {
    log.push_back("text " + Name(edit));
    // Runs before the lookup, so the hook can still change the text this read returns; a control
    // with no text gives an empty string.
    if (beforeRead) beforeRead(edit);
    return texts[edit];
  }
  bool IsChecked(Control box) override {
    log.push_back("check " + Name(box));
    return checks[box];
  }
  void EnableControl(Control control, bool enabled) override {
    log.push_back("enable " + Name(control));
    if (control == Control::按钮_生成) generateEnabled = enabled;
  }
  void ClearResultList() override {
    log.push_back("clear");
    rows.clear();
  }
  std::int32_t AppendResultRow() override {
    log.push_back("append");
    // A failed append adds no row and returns -1, which afterAppend is given too.
    std::int32_t index = -1;
    if (!failAppends) {
      rows.push_back({});
      index = static_cast<std::int32_t>(rows.size() - 1);
    }
    if (afterAppend) afterAppend(index);
    return index;
  }
  void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) override {
    log.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
    // A cell outside the rows is logged but dropped; testing row >= 0 first keeps -1 from becoming
    // a huge index in the cast.
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size() && column >= 0 && column < 2) {
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
  }
  bool StopRequested() override { return stop && stop(); }

  std::vector<std::string> Nicknames() const {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row[1]);
    return names;
  }

  static std::string Name(Control control) {
    static const char* const names[] = {"生成",     "生成数",     "指定前缀",  "指定后缀",
                                        "字数1",    "字数2",      "随机姓氏",  "随机复姓",
                                        "常用复姓", "选指定前缀", "选指定后缀"};
    // Indexed by the enumerator's value, so names must keep the order of Control.
    return names[static_cast<int>(control)];
  }
};
