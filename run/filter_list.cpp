/*
 * Builds the list in one string; trimming comes first so that "*.txt|| " does not get a second
 * "||".
 */
#include "filter_list.h"

namespace run {

std::string BuildFilterList(std::string_view filter) {
  std::string list(filter);
  while (!list.empty() && (list.back() == ' ' || (list.back() >= '\t' && list.back() <= '\r')))
    list.pop_back();
  if (!list.empty() && !list.ends_with("||")) list += "||";
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  return list;
}

}  // namespace run
