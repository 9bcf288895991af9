// The window's frame: level 19 at 1280 x 720 through the real renderer (SDL's offscreen driver
// where there is no display), each iteration one whole frame of the game, drawn and finished.
// Three moments: the mission preview over the level (a page dimming the whole screen), play
// standing at the start, and play running in a wide circle through the streets; each with the
// shadow map or blob shadows. Pin it as the window would run (`taskset -c 0,1` for the blob
// shadows of a two-core phone); the counters give the draws and triangles of the last frame and
// the peak memory.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_level.h"
#include "level/GameTimerHandler.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "scenes/game_setup.h"
#include "state/MyGameprefs.h"

namespace {

constexpr int kBenchLevel = 19;
constexpr double kFrame = 1.0 / 60.0;
enum Moment { kPreview = 0, kStanding = 1, kRunning = 2 };

// A tap on a shown button through the window's own mouse, as a player's; false when none shows.
bool Tap(ds::Engine& engine, ds::GameWindow& window, const char* name) {
  ds::GameObject* o = engine.Find(name);
  const ds::Widget* w = o ? o->GetComponent<ds::Widget>() : nullptr;
  if (!w) return false;
  const ds::Rect r = w->ScreenRect();
  const ds::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
  window.PushMouseButton(at, true);
  engine.RunFrames(2, kFrame);
  window.PushMouseButton(at, false);
  engine.RunFrames(30, kFrame);
  return true;
}

void BM_WindowFrame(benchmark::State& state) {
  ds::WindowOptions window;
  window.vsync = false;
  window.sound = false;
  window.resizable = false;
  window.shadows = state.range(1) ? ds::WindowOptions::Shadows::On : ds::WindowOptions::Shadows::Off;
  ds::Game game({.assets = {}, .prefsPath = {}, .seed = {}, .window = window});
  if (!game.ok() || !game.window()) {
    state.SkipWithError(game.ok() ? game.windowError().c_str() : game.error().c_str());
    return;
  }
  ds::Engine& engine = game.engine();
  ds::PlayerPrefs::SetInt(ds::MyGameprefs::GameTheme, 1);
  ds::PlayerPrefs::SetInt(ds::MyGameprefs::ShowControls, 1);
  ds::PlayerPrefs::SetInt(ds::MyGameprefs::Current1Level, kBenchLevel);
  engine.LoadScene("GamePlay");
  engine.ApplyPendingLoad();
  engine.RunFrames(120, kFrame);  // the preview's entry animation is over
  ds::GameWindow& win = *game.window();
  const auto moment = static_cast<Moment>(state.range(0));
  if (moment != kPreview) {
    if (!Tap(engine, win, "MissionContinue")) {
      state.SkipWithError("no MissionContinue button to start the level with");
      return;
    }
    Tap(engine, win, "ControlsContinue");
    engine.RunFrames(60, kFrame);
  }
  if (moment == kRunning) {
    ds::InputSystem& input = ds::InputSystem::Ensure(engine);
    input.SetAxis("Vertical", 1);
    input.SetAxis("Horizontal", 0.3f);
    engine.RunFrames(60, kFrame);
  }
  win.ResetStats();
  for (auto _ : state) {
    engine.Frame(kFrame);
    if (ds::GameTimerHandler::myScript) ds::GameTimerHandler::myScript->mf_LevelCompleteTimer = 400;
    ds::LogCapture::Clear();
  }
  const ds::RenderStats& stats = win.stats();
  state.counters["p50_ms"] = stats.Percentile(0.5);
  state.counters["p99_ms"] = stats.Percentile(0.99);
  state.counters["draws"] = stats.draws;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
  state.SetLabel(win.shadows() ? "shadow map" : "blob shadows");
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"moment", "shadows"})
    ->ArgsProduct({{kPreview, kStanding, kRunning}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

}  // namespace
