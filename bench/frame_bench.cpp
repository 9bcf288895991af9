/*
 * Times engine frames over many objects whose component does one addition, so the engine's own
 * per-object cost dominates.
 */
#include <benchmark/benchmark.h>

#include "platform/engine.h"

namespace {

class Spinner final : public ds::Component {
  DS_COMPONENT(Spinner)
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * 0.016f; }
};

// The core per-frame cost: 10,000 objects with one every-frame component each, headless.
void BM_Frame10kObjects(benchmark::State& state) {
  ds::Engine engine;
  for (int i = 0; i < 10000; ++i) engine.CreateObject("obj")->AddComponent<Spinner>();
  // Runs untimed, keeping first-frame work out of the figures.
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  // The 10000 must match the creation loop's count, or items per second is wrong.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
