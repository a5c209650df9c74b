#include "generation.h"

#include <new>
#include <stdexcept>

#include "hanzi.h"
#include "memory_reserve.h"
#include "random.h"
#include "surnames.h"
#include "text.h"

namespace nickname {

GenerationOptions ReadGenerationOptions(GenerationWindow& window) {
  GenerationOptions options;
  options.Count = TextToInt(window.ReadEditText(Control::编辑框_生成数));
  options.PrefixText = window.ReadEditText(Control::编辑框_指定前缀);
  if (window.IsChecked(Control::选择框_指定后缀)) {
    options.SuffixText = window.ReadEditText(Control::编辑框_指定后缀);
  }
  options.LengthBound1 = TextToInt(window.ReadEditText(Control::编辑框_字数1));
  options.LengthBound2 = TextToInt(window.ReadEditText(Control::编辑框_字数2));
  return options;
}

HeadKind ReadHeadKind(GenerationWindow& window) {
  if (window.IsChecked(Control::选择框_随机姓氏)) return HeadKind::SingleSurname;
  if (window.IsChecked(Control::选择框_随机复姓)) return HeadKind::CompoundSurname;
  if (window.IsChecked(Control::选择框_常用复姓)) return HeadKind::CommonCompoundSurname;
  if (window.IsChecked(Control::选择框_指定前缀)) return HeadKind::Prefix;
  return HeadKind::None;
}

std::string MakeNickname(HeadKind head, const GenerationOptions& options) {
  std::string text;
  switch (head) {
    case HeadKind::SingleSurname:
      text = PickSingleSurname();
      break;
    case HeadKind::CompoundSurname:
      text.append(PickCompoundSurname());
      break;
    case HeadKind::CommonCompoundSurname:
      text.append(PickCommonCompoundSurname());
      break;
    case HeadKind::Prefix:
      text.append(options.PrefixText);
      break;
    case HeadKind::None:
      break;
  }
  std::int32_t length = RandomInRange(options.LengthBound1, options.LengthBound2);
  std::size_t bodyStart = text.size();
  std::size_t bodySize = 2 * static_cast<std::size_t>(length);
  // With 32-bit sizes a body of two billion characters does not fit: never let it wrap.
  if (bodySize / 2 != static_cast<std::size_t>(length) || bodySize > text.max_size() - bodyStart) {
    throw std::bad_alloc();
  }
  text.resize(bodyStart + bodySize);
  FillRandomHanzi(text.data() + bodyStart, length);
  text.append(options.SuffixText);
  return text;
}

void GenerateNicknames(GenerationWindow& window, SharedExportText& exportText) {
  window.ClearResultList();
  exportText.Clear();
  RenewMemoryReserve();  // after the last run's text is gone
  try {
    GenerationOptions options = ReadGenerationOptions(window);
    SeedRandomFromClock();
    for (std::int64_t i = 1; i <= options.Count; ++i) {
      if (window.StopRequested() || MemoryRanShort()) break;
      std::string nickname = MakeNickname(ReadHeadKind(window), options);
      exportText.Append(nickname);
      std::int32_t row = window.AppendResultRow();
      window.SetResultCell(row, 0, std::to_string(static_cast<std::int64_t>(row) + 1));
      window.SetResultCell(row, 1, nickname);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: what was made so far stays in the list and in ExportText.
  } catch (const std::length_error&) {
    // A text longer than a string can hold: the same.
  }
  window.EnableControl(Control::按钮_生成, true);
}

}  // namespace nickname
