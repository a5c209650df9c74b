// The window's generation run: makes the nicknames one by one on a worker thread and hands each
// to the result list and to ExportText.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "export_text.h"
#include "recipe.h"

namespace nickname {

// What a run reads from the window when it starts: the batch and how many to make. Its Head is
// the head at the start; the window may change the head while the run goes.
struct GenerationOptions : Recipe {
  std::int32_t Count = 0;
};

// The result list as a run fills it: the two list operations a nickname takes.
class ResultList {
 public:
  virtual ~ResultList() = default;
  // Appends an empty row; returns its 0-based index, or -1 when no row could be added.
  virtual std::int32_t AppendResultRow() = 0;
  // Sets one cell; a row or column that does not exist is ignored.
  virtual void SetResultCell(std::int32_t row, std::int32_t column, std::string_view text) = 0;
};

// The whole body of a run's worker thread, once the window has emptied the list and exportText
// and read the options: seeds the calling thread's generator, then makes options.Count
// nicknames, the head of each as head holds it at that moment. Each goes to exportText, then to
// a new row of list numbered from the row's index. It stops early when stop is set (the window
// is going away). A run that exhausts memory stops where it is, keeping its rows and
// exportText; it stops at the next nickname once the process's memory reserve has been spent,
// so the rest of the program keeps room to work in.
void GenerateNicknames(const GenerationOptions& options, const std::atomic<HeadKind>& head, ResultList& list,
                       SharedExportText& exportText, const std::atomic<bool>& stop);

}  // namespace nickname
