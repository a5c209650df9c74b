// The save dialog's filter list: no "|" is left, the list ends with an empty label, and
// every zero stands where a "|" stood in the trimmed filter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "filter_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string filter(reinterpret_cast<const char*>(data), size);
  std::string list = run::BuildFilterList(filter);
  if (list.find('|') != std::string::npos) std::abort();
  std::string trimmed = filter;
  while (!trimmed.empty() && std::string(" \t\n\v\f\r").find(trimmed.back()) != std::string::npos)
    trimmed.pop_back();
  if (trimmed.empty()) {
    if (!list.empty()) std::abort();
    return 0;
  }
  if (list.size() < 2 || list[list.size() - 1] != '\0' || list[list.size() - 2] != '\0') std::abort();
  std::string expected = trimmed.ends_with("||") ? trimmed : trimmed + "||";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if ((expected[i] == '|') != (list[i] == '\0') && filter.find('\0') == std::string::npos) std::abort();
  }
  return 0;
}
