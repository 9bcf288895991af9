// The menu headless: loading the "Menu" scene (its pages, the twenty display dinosaurs and the
// strips), one frame of the dinosaur page with the showcase turning and the scrollers running,
// and the switch a player makes from the level selection's play button through "Loading" to the
// first frame of "GamePlay". The switch reports the frames it took as well as its cost: on a phone
// each of those frames is also at least 1/60 s on the screen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "menu/MenuScript.h"
#include "menu/UpgardePage.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "scenes/game_setup.h"
#include "state/MyGameprefs.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Long enough for a page's entry animation to settle.
constexpr int kSettleFrames = 150;
constexpr int kSwitchFrameLimit = 60;

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Menu {
  ds::Game game;
  ds::Engine& engine = game.engine();

  Menu() {
    ds::PlayerPrefs::SetInt(ds::MyGameprefs::UnLckLevels1, 20);
    ds::PlayerPrefs::SetInt(ds::MyGameprefs::ShowControls, 1);
  }

  /// The scene built and its components through their first frame.
  void Load() {
    engine.LoadScene("Menu");
    engine.ApplyPendingLoad();
    engine.Frame(kFrame);
  }

  /// From the landing page to the dinosaur page, settled.
  void OpenDinosaurPage() {
    ds::MenuScript* menu = ds::MenuScript::myScript;
    menu->BUttonClick(engine.Find("MenuPlay"));
    engine.RunFrames(kSettleFrames, kFrame);
  }

  /// From the dinosaur page to the level selection, settled.
  void OpenLevelSelection() {
    ds::MenuScript::myScript->BUttonClick(engine.Find("DinoPlay"));
    engine.RunFrames(kSettleFrames, kFrame);
  }
};

void BM_MenuSceneLoad(benchmark::State& state) {
  Menu menu;
  // The first load also reads the level, dinosaur and page files, which later loads reuse.
  const auto coldStart = std::chrono::steady_clock::now();
  menu.Load();
  const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
  for (auto _ : state) {
    state.PauseTiming();
    menu.engine.LoadScene("Loading");  // the last menu's teardown is not part of this load
    menu.engine.ApplyPendingLoad();
    ds::LogCapture::Clear();
    state.ResumeTiming();
    menu.Load();
  }
  state.counters["first_load_ms"] = cold.count();
  state.counters["objects"] = static_cast<double>(menu.engine.objects().size());
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

void BM_MenuFrameOnTheDinosaurPage(benchmark::State& state) {
  Menu menu;
  menu.Load();
  menu.engine.RunFrames(kSettleFrames, kFrame);
  menu.OpenDinosaurPage();
  int frame = 0;
  for (auto _ : state) {
    menu.engine.Frame(kFrame);
    if (++frame % 600 == 0) {
      state.PauseTiming();
      ds::LogCapture::Clear();
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = static_cast<double>(menu.engine.objects().size());
}
BENCHMARK(BM_MenuFrameOnTheDinosaurPage)->Unit(benchmark::kMicrosecond);

void BM_MenuToGamePlaySwitch(benchmark::State& state) {
  Menu menu;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    menu.Load();
    menu.engine.RunFrames(kSettleFrames, kFrame);
    menu.OpenDinosaurPage();
    menu.OpenLevelSelection();
    ds::LogCapture::Clear();
    state.ResumeTiming();

    // The press, then frames until the level scene is in and its components have started.
    ds::MenuScript::myScript->BUttonClick(menu.engine.Find("LevelPlay"));
    frames = 0;
    while (menu.engine.activeScene().name != "GamePlay" && frames < kSwitchFrameLimit) {
      menu.engine.Frame(kFrame);
      ++frames;
    }
    menu.engine.Frame(kFrame);
    ++frames;
  }
  state.counters["frames"] = frames;
  state.counters["frames_s"] = frames * kFrame;
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_MenuToGamePlaySwitch)->Unit(benchmark::kMillisecond);

}  // namespace
