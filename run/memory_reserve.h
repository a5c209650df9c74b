// Memory held back for the moment the process runs out of it. The first allocation that
// fails gives the reserve back and tries again, so whichever thread ran out, and every other
// one (the user-interface thread above all), can still finish what it is doing; the shortage
// is flagged, so that a long run stops at its next nickname instead of eating the rest.
#pragma once

#include <cstddef>

namespace nickname {

inline constexpr std::size_t kMemoryReserveBytes = std::size_t{16} << 20;

// Installs the new-handler (once) and sets a reserve aside when none is held; clears the
// shortage flag. False when the reserve could not be had, memory being short already.
bool RenewMemoryReserve(std::size_t bytes = kMemoryReserveBytes);
// True from the moment an allocation failed, until the next RenewMemoryReserve.
bool MemoryRanShort();

}  // namespace nickname
