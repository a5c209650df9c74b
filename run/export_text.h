// ExportText: the nicknames of the latest run joined by CR LF, shared between the worker
// that extends it and the export that copies it.
#pragma once

#include <mutex>

#include <string>
#include <string_view>
#include "fair_mutex.h"

namespace nickname {

class SharedExportText {
 public:
  // Empties the text and gives its memory back.
  void Clear();
  // Appends CR LF and the nickname when the text is not empty, else becomes the nickname.
  // Amortised in the nickname's length; on exhausted memory it throws and stays whole.
  void Append(std::string_view nickname);
  // A whole copy: the text before or after any concurrent Append, never a part.
  std::string Copy() const;
  // Hands the whole text to reader while holding the lock, for when there is no room for a
  // copy; Append waits meanwhile.
  template <typename Reader>
  auto Read(Reader&& reader) const {
    std::lock_guard lock(mutex_);
    return reader(std::string_view(text_));
  }
  std::size_t size() const;

 private:
  mutable FairMutex mutex_;
  std::string text_;
};

extern SharedExportText ExportText;

}  // namespace nickname
