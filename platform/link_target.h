// Where a Windows link (a reparse point) ends: the file that opening the path through it reaches.
#pragma once

#include <string>

namespace platform {

struct LinkTarget {
  enum class Kind {
    NotALink,  // the path itself is the target (or it does not exist)
    Dangling,  // a link whose target does not exist: writing through it makes that file
    Resolved,  // path is the file the link ends at
    Failed,    // the system would not say where the link ends
  };
  Kind kind;
  std::wstring path;
};

LinkTarget ResolveLink(const std::wstring& path);

}  // namespace platform
