#include "generation.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "drawer.h"
#include "memory_reserve.h"
#include "random.h"

namespace nickname {

void GenerateNicknames(const GenerationOptions& options, const std::atomic<HeadKind>& head, ResultList& list,
                       SharedExportText& exportText, const std::atomic<bool>& stop) {
  RenewMemoryReserve();  // after the last run's text is gone
  try {
    const NicknameDrawer drawer(options);
    std::uint64_t most = 0;
    for (HeadKind kind : {HeadKind::None, HeadKind::SingleSurname, HeadKind::CompoundSurname,
                          HeadKind::CommonCompoundSurname, HeadKind::Prefix}) {
      most = std::max(most, drawer.MaxBytes(kind));
    }
    // With 32-bit sizes a body of a billion characters does not fit: never let the size wrap.
    if (options.Count > 0 && most > std::string().max_size()) throw std::bad_alloc();
    std::string nickname(options.Count > 0 ? static_cast<std::size_t>(most) : 0, '\0');
    WindowDraws draws;
    SeedRandomFromClock();
    for (std::int64_t i = 1; i <= options.Count; ++i) {
      if (stop.load(std::memory_order_relaxed) || MemoryRanShort()) break;
      char* end = drawer.Draw(nickname.data(), head.load(std::memory_order_relaxed), draws);
      std::string_view made(nickname.data(), static_cast<std::size_t>(end - nickname.data()));
      exportText.Append(made);
      std::int32_t row = list.AppendResultRow();
      list.SetResultCell(row, 0, std::to_string(static_cast<std::int64_t>(row) + 1));
      list.SetResultCell(row, 1, made);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: what was made so far stays in the list and in ExportText.
  } catch (const std::length_error&) {
    // A text longer than a string can hold: the same.
  }
}

}  // namespace nickname
