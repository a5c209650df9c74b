/*
 * Splits the constant surname tables into entries and, for a picker, works out beforehand which
 * entries may not be drawn, so that a pick tests one flag instead of scanning the entry's
 * characters again.
 */
#include "surnames.h"

#include <algorithm>

#include "characters.h"
#include "text.h"

namespace nickname {

namespace {

std::vector<std::string> Characters(std::string_view table) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i + 1 < table.size(); i += 2) entries.emplace_back(table.substr(i, 2));
  return entries;
}

}  // namespace

std::span<const std::string> SurnameEntries(HeadKind head) {
  static const std::vector<std::string> single = Characters(SingleSurnameText);
  static const std::vector<std::string> compound = SplitText(CompoundSurnameText, " ");
  static const std::vector<std::string> common = SplitText(CommonCompoundSurnameText, " ");
  switch (head) {
    case HeadKind::SingleSurname:
      return single;
    case HeadKind::CompoundSurname:
      return compound;
    case HeadKind::CommonCompoundSurname:
      return common;
    default:
      return {};
  }
}

EntryPicker::EntryPicker(std::span<const std::string> entries, const std::vector<std::uint16_t>& excluded)
    : entries_(entries), index_(static_cast<std::uint32_t>(entries.size())) {
  std::vector<char> barred;
  for (const std::string& entry : entries) {
    bool bar = entry.empty() || FirstExcluded(entry, excluded);
    barred.push_back(bar);
    any_ = any_ || !bar;
    // Barred entries count too, so longest_ is an upper bound for what a pick can give.
    longest_ = std::max(longest_, entry.size());
  }
  // The flags are kept only when some entry is barred; otherwise barred_ stays empty and Pick
  // skips the lookup.
  if (std::find(barred.begin(), barred.end(), 1) != barred.end()) barred_ = std::move(barred);
}

}  // namespace nickname
