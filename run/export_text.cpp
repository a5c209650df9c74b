#include "export_text.h"

#include <algorithm>

#include "text.h"

namespace nickname {

SharedExportText ExportText;

void SharedExportText::Clear() {
  std::string released;
  {
    std::lock_guard lock(mutex_);
    released.swap(text_);
  }
}

void SharedExportText::Append(std::string_view nickname) {
  std::lock_guard lock(mutex_);
  if (text_.empty()) {
    text_.assign(nickname);
    return;
  }
  // Grow first, geometrically, so a failure leaves the text as it was rather than ending in
  // a lone CR LF.
  std::size_t needed = text_.size() + kNicknameBreak.size() + nickname.size();
  if (needed > text_.capacity()) {
    text_.reserve(std::max(needed, std::min(2 * text_.capacity(), text_.max_size())));
  }
  text_.append(kNicknameBreak).append(nickname);
}

std::string SharedExportText::Copy() const {
  std::lock_guard lock(mutex_);
  return text_;
}

std::size_t SharedExportText::size() const {
  std::lock_guard lock(mutex_);
  return text_.size();
}

}  // namespace nickname
