/*
 * Spots a link by its reparse attribute, opens the path so that the system follows it, and asks
 * for the name of what was reached.
 */
#include "link_target.h"

#include <windows.h>

namespace platform {

LinkTarget ResolveLink(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return {LinkTarget::Kind::NotALink, path};
  }
  // Without FILE_FLAG_BACKUP_SEMANTICS a link to a folder would not open and would pass for
  // dangling.
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {LinkTarget::Kind::Dangling, path};
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  // When the buffer is too small the length returned counts the closing null; on success it does
  // not.
  if (length >= final.size()) {
    final.resize(length + 1);
    length = GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  CloseHandle(file);
  if (length == 0 || length >= final.size()) return {LinkTarget::Kind::Failed, path};
  final.resize(length);
  return {LinkTarget::Kind::Resolved, final};
}

}  // namespace platform
