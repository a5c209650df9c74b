// What the tests of the built-in list look for in a nickname: the first entry it holds.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "blocked_words.h"
#include "characters.h"
#include "clean_tables.h"
#include "text.h"

// The first entry of the built-in list a nickname (GBK) holds; empty when none. Its characters by
// code, its words through an automaton of their own, built once: a plain search of a million
// nicknames would take seconds under an emulated CPU.
inline std::string HeldCleanEntry(const std::string& nickname) {
  static const auto entries = [] {
    std::pair<std::set<std::uint16_t>, nickname::BlockedWords> built;
    for (const nickname::CleanCategory& category : nickname::kCleanList1) {
      for (std::string_view entry : category.entries) {
        if (entry.size() == 2) {
          built.first.insert(nickname::CodeAt(entry, 0));
        } else {
          built.second.Add(entry);
        }
      }
    }
    built.second.Finish();
    return built;
  }();
  for (std::uint16_t code : nickname::CodesOf(nickname)) {
    if (entries.first.count(code)) return nickname::CodeText(code);
  }
  return std::string(entries.second.FirstIn(nickname));
}
