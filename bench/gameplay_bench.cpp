// The city level headless: loading the "GamePlay" scene (level 19, the busiest target table) and
// one frame of play with the dinosaur running in a wide circle under the stick while props are
// pushed (a contact every half second keeps several temporary bodies alive). Each reports the
// process's peak resident memory.
#include <benchmark/benchmark.h>

#include "bench_level.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "state/MyGameprefs.h"

namespace {

constexpr int kBenchLevel = 19;
using bench::kFrame;
// Every half second the dinosaur touches the nearest prop it has not hit, which then carries a
// body for 3 s: about six at a time.
constexpr int kFramesPerPush = 30;
// A wide circle through the streets at full running speed.
constexpr float kRunStick = 1, kCircleStick = 0.3f;

struct Game : bench::SceneBench {
  Game()
      : SceneBench("GamePlay", {{ds::MyGameprefs::GameTheme, 1},
                                {ds::MyGameprefs::ShowControls, 1},
                                {ds::MyGameprefs::Current1Level, kBenchLevel}}) {}

  void PushNearestProp() { bench::PushNearestProp(engine); }
};

// The first load also reads the city and dinosaur files, which later loads reuse.
void BM_GamePlaySceneLoad(benchmark::State& state) {
  Game game;
  bench::MeasureSceneLoads(state, game);
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_GamePlayFrameRunningAndPushing(benchmark::State& state) {
  Game game;
  game.Load();
  game.engine.RunFrames(120, kFrame);
  ds::PlayArea::mYScript->removeMissionOut();
  ds::InputSystem& input = ds::InputSystem::Ensure(game.engine);
  input.SetAxis("Vertical", kRunStick);
  input.SetAxis("Horizontal", kCircleStick);
  // The first second, so the measured frames run with bodies already alive.
  for (int i = 0; i < 60; ++i) {
    if (i % kFramesPerPush == 0) game.PushNearestProp();
    game.engine.Frame(kFrame);
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerPush == 0) {
      state.PauseTiming();
      game.PushNearestProp();
      // The countdown must not end the level while it is measured; nor the log fill memory.
      ds::GameTimerHandler::myScript->mf_LevelCompleteTimer = 400;
      ds::LogCapture::Clear();
      state.ResumeTiming();
    }
    game.engine.Frame(kFrame);
  }
  state.counters["bodies"] = static_cast<double>(game.engine.FindObjectsOfType<ds::Rigidbody>().size());
  state.counters["score"] = ds::DinoCollider::myScript->ScoreInGame;
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_GamePlayFrameRunningAndPushing)->Unit(benchmark::kMicrosecond);

}  // namespace
