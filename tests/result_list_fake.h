// A result list for generation runs that keeps its rows like the list view's model; appends can
// be made to fail, and a hook runs between a row's append and its cells.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "generation.h"

class FakeResultList : public nickname::ResultList {
 public:
  std::vector<std::array<std::string, 2>> rows;
  std::vector<nickname::ReadingMark> marks;  // beside each row
  std::vector<std::string> log;
  bool failAppends = false;
  // Called after every append, with the index it returned.
  std::function<void(std::int32_t)> afterAppend;

  std::int32_t AppendResultRow() override {
    log.push_back("append");
    std::int32_t index = -1;
    if (!failAppends) {
      rows.push_back({});
      marks.emplace_back();
      index = static_cast<std::int32_t>(rows.size() - 1);
    }
    if (afterAppend) afterAppend(index);
    return index;
  }
  void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) override {
    log.push_back("cell " + std::to_string(row) + " " + std::to_string(column));
    if (row >= 0 && static_cast<std::size_t>(row) < rows.size() && column >= 0 && column < 2) {
      rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
    }
  }

  void SetResultReading(std::int32_t row, const nickname::ReadingMark& mark) override {
    if (row >= 0 && static_cast<std::size_t>(row) < marks.size()) marks[static_cast<std::size_t>(row)] = mark;
  }

  void Clear() {
    rows.clear();
    marks.clear();
  }

  std::vector<std::string> Nicknames() const {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row[1]);
    return names;
  }
};
