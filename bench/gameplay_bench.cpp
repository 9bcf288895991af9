// The city level headless: loading the "GamePlay" scene (level 19, the busiest target table) and
// one frame of play with the dinosaur running in a wide circle under the stick while props are
// pushed (a contact every half second keeps several temporary bodies alive). Each reports the
// process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>

#include "bench_level.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"
#include "state/MyGameprefs.h"

namespace {

constexpr int kBenchLevel = 19;
constexpr double kFrame = 1.0 / 60.0;
// Every half second the dinosaur touches the nearest prop it has not hit, which then carries a
// body for 3 s: about six at a time.
constexpr int kFramesPerPush = 30;
// A wide circle through the streets at full running speed.
constexpr float kRunStick = 1, kCircleStick = 0.3f;
struct Game {
  ds::Game game;
  ds::Engine& engine = game.engine();

  Game() {
    ds::PlayerPrefs::SetInt(ds::MyGameprefs::GameTheme, 1);
    ds::PlayerPrefs::SetInt(ds::MyGameprefs::ShowControls, 1);
    ds::PlayerPrefs::SetInt(ds::MyGameprefs::Current1Level, kBenchLevel);
  }

  /// The scene built and its components through their first frame.
  void LoadLevel() {
    engine.LoadScene("GamePlay");
    engine.ApplyPendingLoad();
    engine.Frame(kFrame);
  }

  void PushNearestProp() { bench::PushNearestProp(engine); }
};

void BM_GamePlaySceneLoad(benchmark::State& state) {
  Game game;
  // The first load also reads the city and dinosaur files, which later loads reuse.
  const auto coldStart = std::chrono::steady_clock::now();
  game.LoadLevel();
  const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
  for (auto _ : state) {
    state.PauseTiming();
    game.engine.LoadScene("Loading");  // the last level's teardown is not part of this load
    game.engine.ApplyPendingLoad();
    ds::LogCapture::Clear();
    state.ResumeTiming();
    game.LoadLevel();
  }
  state.counters["first_load_ms"] = cold.count();
  state.counters["objects"] = static_cast<double>(game.engine.objects().size());
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

void BM_GamePlayFrameRunningAndPushing(benchmark::State& state) {
  Game game;
  game.LoadLevel();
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
