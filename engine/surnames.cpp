#include "surnames.h"

#include "random.h"
#include "surname_tables.h"
#include "text.h"

namespace nickname {

SurnameArray CompoundSurnames{CompoundSurnameText};
SurnameArray CommonCompoundSurnames{CommonCompoundSurnameText};

std::string SurnameArray::Pick() {
  std::lock_guard lock(mutex_);
  if (entries_.empty()) Fill(SplitText(table_, " "));
  SeedRandomFromClock();
  // An array of nothing but empty entries would otherwise draw forever.
  if (!hasNonEmptyEntry_) return {};
  for (;;) {
    std::int32_t count = static_cast<std::int32_t>(entries_.size());
    const std::string& entry = entries_[static_cast<std::size_t>(RandomInRange(1, count) - 1)];
    if (!entry.empty()) return entry;
  }
}

std::size_t SurnameArray::size() {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void SurnameArray::Release() {
  std::lock_guard lock(mutex_);
  Fill({});
}

void SurnameArray::Assign(std::vector<std::string> entries) {
  std::lock_guard lock(mutex_);
  Fill(std::move(entries));
}

void SurnameArray::Fill(std::vector<std::string> entries) {
  entries_ = std::move(entries);
  hasNonEmptyEntry_ = false;
  for (const auto& entry : entries_) hasNonEmptyEntry_ |= !entry.empty();
}

std::string PickSingleSurname() { return std::string(SingleSurnameFromDraw(ClockDraw())); }

std::string PickCompoundSurname() { return CompoundSurnames.Pick(); }
std::string PickCommonCompoundSurname() { return CommonCompoundSurnames.Pick(); }

}  // namespace nickname
