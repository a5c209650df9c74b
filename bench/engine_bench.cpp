// Engine benchmarks: whole generation runs into a list that keeps nothing, and ExportText growth.
#include <benchmark/benchmark.h>

#include "generation.h"

namespace {

using namespace nickname;

// A result list that keeps nothing.
class NullList : public ResultList {
 public:
  std::int32_t AppendResultRow() override { return rows_++; }
  void SetResultCell(std::int32_t, std::int32_t, std::string_view text) override {
    benchmark::DoNotOptimize(text.data());
  }
  void SetResultReading(std::int32_t, const nickname::ReadingMark&) override {}

 private:
  std::int32_t rows_ = 0;
};

// 100,000 and 1,000,000 nicknames with single surnames and 2 to 3 characters: the time per
// nickname should not grow with the run.
// Runs of state.range(0) nicknames with single surnames and the options' bodies.
void Generate(benchmark::State& state, GenerationOptions options) {
  options.Count = static_cast<std::int32_t>(state.range(0));
  std::atomic<HeadKind> head{HeadKind::SingleSurname};
  std::atomic<bool> stop{false};
  for (auto _ : state) {
    NullList list;
    ExportText.Clear();
    GenerateNicknames(options, head, list, ExportText, stop);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GenerateNicknames(benchmark::State& state) {
  GenerationOptions options;
  options.LengthBound1 = 2;
  options.LengthBound2 = 3;
  Generate(state, options);
}
BENCHMARK(BM_GenerateNicknames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 1,000,000 nicknames of a surname by population share and one or two characters of men's given
// names: against BM_GenerateNicknames/1000000, what the weighted draws cost.
void BM_GenerateNames(benchmark::State& state) {
  GenerationOptions options;
  options.LengthBound1 = 1;
  options.LengthBound2 = 2;
  options.Pool = CharPool::MaleNames;
  options.SurnameShares = true;
  Generate(state, options);
}
BENCHMARK(BM_GenerateNames)->Arg(1000000)->Unit(benchmark::kMillisecond);

// 1,000,000 nicknames of a single surname and a body of words of 2 to 6 characters: against
// BM_GenerateNicknames/1000000, what a body of words costs the window's run.
void BM_GenerateWordBodies(benchmark::State& state) {
  GenerationOptions options;
  options.Body = BodyKind::Words;
  options.LengthBound1 = 2;
  options.LengthBound2 = 6;
  Generate(state, options);
}
BENCHMARK(BM_GenerateWordBodies)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExportTextAppend(benchmark::State& state) {
  for (auto _ : state) {
    SharedExportText text;
    for (std::int64_t i = 0; i < state.range(0); ++i) text.Append("\xD5\xD4\xB0\xB0\xB0\xB0");
    benchmark::DoNotOptimize(text.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExportTextAppend)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
