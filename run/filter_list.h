// The save dialog's list of label/pattern pairs, made from a filter text such as "*.txt".
#pragma once

#include <string>
#include <string_view>

namespace run {

// Trailing white space goes, "||" is added unless the text is empty or already ends with it,
// and every "|" becomes a zero byte. The result keeps its own terminating zero, so it ends
// with an empty label: "*.txt" gives "*.txt\0\0" plus the terminator.
std::string BuildFilterList(std::string_view filter);

}  // namespace run
