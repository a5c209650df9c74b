#include "generation.h"

#include <new>

#include "hanzi.h"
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

namespace {
std::string MakeHead(HeadKind head, const std::string& prefix) {
  switch (head) {
    case HeadKind::SingleSurname: return PickSingleSurname();
    case HeadKind::CompoundSurname: return PickCompoundSurname();
    case HeadKind::CommonCompoundSurname: return PickCommonCompoundSurname();
    case HeadKind::Prefix: return prefix;
    case HeadKind::None: break;
  }
  return {};
}
}  // namespace

std::string MakeNickname(HeadKind head, const GenerationOptions& options) {
  std::string nickname = MakeHead(head, options.PrefixText);
  std::int32_t length = RandomInRange(options.LengthBound1, options.LengthBound2);
  nickname.reserve(nickname.size() + 2 * static_cast<std::size_t>(length) + options.SuffixText.size());
  for (std::int32_t i = 0; i < length; ++i) AppendRandomHanzi(nickname);
  nickname.append(options.SuffixText);
  return nickname;
}

void GenerateNicknames(GenerationWindow& window, SharedExportText& exportText) {
  window.ClearResultList();
  exportText.Clear();
  try {
    GenerationOptions options = ReadGenerationOptions(window);
    SeedRandomFromClock();
    for (std::int64_t i = 1; i <= options.Count; ++i) {
      if (window.StopRequested()) break;
      std::string nickname = MakeNickname(ReadHeadKind(window), options);
      exportText.Append(nickname);
      std::int32_t row = window.AppendResultRow();
      window.SetResultCell(row, 0, std::to_string(static_cast<std::int64_t>(row) + 1));
      window.SetResultCell(row, 1, nickname);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: what was made so far stays in the list and in ExportText.
  }
  window.EnableControl(Control::按钮_生成, true);
}

}  // namespace nickname
