// The window's generation run: makes the nicknames one by one on a worker thread and hands each
// to the result list and to ExportText.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "distinct.h"
#include "export_text.h"
#include "fingerprint_set.h"
#include "reading_mark.h"
#include "recipe.h"

namespace nickname {

// What a run reads from the window when it starts: the batch and how many to make. Its Head is
// the head at the start; the window may change the head while the run goes.
struct GenerationOptions : Recipe {
  std::int32_t Count = 0;
};

// How a run ended: how many nicknames it made, and the head that could not give the rest when
// the user changed to it during the run, or the draws that ran out (shortfall says why; kind
// None when the run ended otherwise: all made, the window going away, memory running out).
struct RunEnd {
  std::uint64_t made = 0;
  Shortfall shortfall;
  HeadKind head = HeadKind::None;
};

// The result list as a run fills it: the list operations a nickname takes.
class ResultList {
 public:
  virtual ~ResultList() = default;
  // Appends an empty row; returns its 0-based index, or -1 when no row could be added.
  virtual std::int32_t AppendResultRow() = 0;
  // Sets one cell; a row or column that does not exist is ignored.
  virtual void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) = 0;
  // Notes how the row's nickname is read: a table surname as a surname, a body of words word by
  // word; a row that does not exist is ignored.
  virtual void SetResultReading(std::int32_t row, const ReadingMark& mark) = 0;
};

// The whole body of a run's worker thread, once the window has emptied the list and exportText
// and read the options: seeds the calling thread's generator, then makes options.Count
// nicknames, the head of each as head holds it at that moment. Each goes to exportText, then to
// a new row of list numbered from the row's index. Without repeats (options.Unique) a nickname
// made before is drawn again; seen, when given, is the set for it, with room for Count.
// The run stops early when stop is set (the window is going away), when the head changes to one
// that cannot give the rest (checked before every nickname, so no redraw goes on for ever), or
// when memory runs out: it keeps its rows and exportText, and stops at the next nickname once
// the process's memory reserve has been spent, so the rest of the program keeps room to work in.
RunEnd GenerateNicknames(const GenerationOptions& options, const std::atomic<HeadKind>& head,
                         ResultList& list, SharedExportText& exportText, const std::atomic<bool>& stop,
                         FingerprintSet* seen = nullptr);

}  // namespace nickname
