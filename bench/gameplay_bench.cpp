// The city level headless: loading the "GamePlay" scene (level 19, the busiest target table) and
// one frame of play with the dinosaur running in a wide circle under the stick while props are
// pushed (a contact every half second keeps several temporary bodies alive). Each reports the
// process's peak resident memory.
#include <benchmark/benchmark.h>

#include "bench_level.h"
#include "level/DinoCollider.h"
#include "platform/physics.h"

namespace {

constexpr int kBenchLevel = 19;

// The first load also reads the city and dinosaur files, which later loads reuse.
void BM_GamePlaySceneLoad(benchmark::State& state) {
  bench::LevelBench game(kBenchLevel);
  bench::MeasureSceneLoads(state, game);
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_GamePlayFrameRunningAndPushing(benchmark::State& state) {
  bench::RunningLevel level(kBenchLevel);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % bench::RunningLevel::kFramesPerPush == 0) {
      state.PauseTiming();
      level.Push();
      state.ResumeTiming();
    }
    level.Frame();
  }
  state.counters["bodies"] = static_cast<double>(level.engine.FindObjectsOfType<ds::Rigidbody>().size());
  state.counters["score"] = ds::DinoCollider::myScript->ScoreInGame;
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_GamePlayFrameRunningAndPushing)->Unit(benchmark::kMicrosecond);

}  // namespace
