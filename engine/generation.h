// The generation run: reads the options from the window, makes the nicknames one by one,
// and hands each to the result list and to ExportText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export_text.h"

namespace nickname {

// The controls a run reads or changes, named as on the main window.
enum class Control {
  按钮_生成,
  编辑框_生成数,
  编辑框_指定前缀,
  编辑框_指定后缀,
  编辑框_字数1,
  编辑框_字数2,
  选择框_随机姓氏,
  选择框_随机复姓,
  选择框_常用复姓,
  选择框_指定前缀,
  选择框_指定后缀,
};

// What a run needs from the window. Every call comes from the worker thread.
class GenerationWindow {
 public:
  virtual ~GenerationWindow() = default;
  virtual std::string ReadEditText(Control edit) = 0;
  virtual bool IsChecked(Control checkBox) = 0;
  virtual void EnableControl(Control control, bool enabled) = 0;
  virtual void ClearResultList() = 0;
  // Appends an empty row; returns its 0-based index, or -1 when no row could be added.
  virtual std::int32_t AppendResultRow() = 0;
  // Sets one cell; a row or column that does not exist is ignored.
  virtual void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) = 0;
  // Asked before every nickname: true ends the run early, because the window is going away.
  virtual bool StopRequested() { return false; }
};

struct GenerationOptions {
  std::int32_t Count = 0;
  std::string PrefixText;
  std::string SuffixText;  // empty unless the suffix box was selected
  std::int32_t LengthBound1 = 0;
  std::int32_t LengthBound2 = 0;
};

enum class HeadKind { None, SingleSurname, CompoundSurname, CommonCompoundSurname, Prefix };

// Reads the options in the window's order: count, prefix, suffix box (and its text only
// when selected), then the two length bounds.
GenerationOptions ReadGenerationOptions(GenerationWindow& window);
// The first selected head box in the order single, compound, common, prefix.
HeadKind ReadHeadKind(GenerationWindow& window);
// head + RandomHanziText(RandomInRange(bound1, bound2)) + suffix; the length is drawn after
// the head, so it follows any re-seeding a compound pick did.
std::string MakeNickname(HeadKind head, const GenerationOptions& options);

// The whole body of a run's worker thread. A run that exhausts memory stops where it is,
// keeping its rows and ExportText, and enables the generate button again like any other; it
// stops at the next nickname once the process's memory reserve has been spent, so the rest of
// the program keeps room to work in.
void GenerateNicknames(GenerationWindow& window, SharedExportText& exportText = ExportText);

}  // namespace nickname
