// Engine benchmarks: random characters, the three pickers, whole generation runs against a
// window that does nothing, and ExportText growth.
#include <benchmark/benchmark.h>

#include "generation.h"
#include "hanzi.h"
#include "random.h"
#include "surnames.h"

namespace {

using namespace nickname;

void BM_RandomHanziText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RandomHanziText(static_cast<std::int32_t>(state.range(0))));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RandomHanziText)->Arg(1)->Arg(3)->Arg(100);

void BM_PickSingleSurname(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PickSingleSurname());
}
BENCHMARK(BM_PickSingleSurname);

void BM_PickCompoundSurname(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PickCompoundSurname());
}
BENCHMARK(BM_PickCompoundSurname);

void BM_PickCommonCompoundSurname(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PickCommonCompoundSurname());
}
BENCHMARK(BM_PickCommonCompoundSurname);

// Answers like a window with a count typed in, single surnames on and bounds 2 and 3.
class NullWindow : public GenerationWindow {
 public:
  explicit NullWindow(std::int64_t count) : count_(std::to_string(count)) {}
  std::string ReadEditText(Control edit) override {
    switch (edit) {
      case Control::编辑框_生成数:
        return count_;
      case Control::编辑框_字数1:
        return "2";
      case Control::编辑框_字数2:
        return "3";
      default:
        return {};
    }
  }
  bool IsChecked(Control box) override { return box == Control::选择框_随机姓氏; }
  void EnableControl(Control, bool) override {}
  void ClearResultList() override { rows_ = 0; }
  std::int32_t AppendResultRow() override { return rows_++; }
  void SetResultCell(std::int32_t, std::int32_t, std::string_view text) override {
    benchmark::DoNotOptimize(text.data());
  }

 private:
  std::string count_;
  std::int32_t rows_ = 0;
};

// 100,000 and 1,000,000 nicknames: the time per nickname should not grow with the run.
void BM_GenerateNicknames(benchmark::State& state) {
  NullWindow window(state.range(0));
  for (auto _ : state) GenerateNicknames(window);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateNicknames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
