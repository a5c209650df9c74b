#include "generation.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "distinct.h"
#include "drawer.h"
#include "head_watch.h"
#include "memory_reserve.h"
#include "window_draws.h"

namespace nickname {

namespace {

// Room for the longest nickname of any head (the head may change during the run), and for what a
// draw writes past its end.
std::string NicknameBuffer(const NicknameDrawer& drawer) {
  std::uint64_t most = 0;
  for (HeadKind kind : kHeadKinds) {
    most = std::max(most, drawer.MaxBytes(kind) + NicknameDrawer::kOverrun);
  }
  // With 32-bit sizes a body of a billion characters does not fit: never let the size wrap.
  if (most > std::string().max_size()) throw std::bad_alloc();
  return std::string(static_cast<std::size_t>(most), '\0');
}

}  // namespace

RunEnd GenerateNicknames(const GenerationOptions& options, const std::atomic<HeadKind>& head,
                         ResultList& list, SharedExportText& exportText, const std::atomic<bool>& stop,
                         FingerprintSet* seen) {
  RenewMemoryReserve();  // after the last run's text is gone
  RunEnd end;
  if (options.Count <= 0) {
    SeedRandomFromClock();  // as every run does
    return end;
  }
  try {
    const NicknameDrawer drawer(options);
    const auto count = static_cast<std::uint64_t>(options.Count);
    HeadWatch watch(options, count);
    std::unique_ptr<FingerprintSet> own;
    if (options.Unique && !seen) seen = (own = std::make_unique<FingerprintSet>(count)).get();
    const std::uint64_t fruitless = MostFruitlessDraws(options);
    std::string buffer = NicknameBuffer(drawer);
    ReadingMark mark;
    auto draw = [&](HeadKind kind) {
      return std::string_view(
          buffer.data(),
          static_cast<std::size_t>(drawer.Draw(buffer.data(), kind, WindowDraws(), &mark) - buffer.data()));
    };
    SeedRandomFromClock();
    for (; end.made < count; ++end.made) {
      if (stop.load(std::memory_order_relaxed) || MemoryRanShort()) break;
      end.head = head.load(std::memory_order_relaxed);
      if ((end.shortfall = watch.Check(end.head, count - end.made))) break;
      std::string_view nickname = draw(end.head);
      auto acceptable = [&](std::string_view drawn) {
        return !drawer.Blocked(drawn) && (!seen || seen->Insert(Fingerprint(drawn)));
      };
      if (!acceptable(nickname)) {
        auto again = [&] { return nickname = draw(end.head); };
        auto stopped = [&] { return stop.load(std::memory_order_relaxed); };
        switch (DrawUntilAcceptable(fruitless, again, acceptable, stopped)) {
          case Redrawn::Acceptable:
            break;
          case Redrawn::Exhausted:
            end.shortfall = {Shortfall::Kind::Exhausted, 0, fruitless, {}};
            return end;
          case Redrawn::Stopped:
            return end;
        }
      }
      if (seen) watch.Made(nickname);
      exportText.Append(nickname);
      std::int32_t row = list.AppendResultRow();
      list.SetResultCell(row, 0, std::to_string(static_cast<std::int64_t>(row) + 1));
      list.SetResultCell(row, 1, nickname);
      list.SetResultReading(row, mark);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: what was made so far stays in the list and in ExportText.
  } catch (const std::length_error&) {
    // A text longer than a string can hold: the same.
  }
  return end;
}

}  // namespace nickname
