// The menu headless: loading the "Menu" scene (its pages, the twenty display dinosaurs and the
// strips), one frame of the dinosaur page with the showcase turning and the scrollers running,
// and the switch a player makes from the level selection's play button through "Loading" to the
// first frame of "GamePlay". The switch reports the frames it took as well as its cost: on a phone
// each of those frames is also at least 1/60 s on the screen.
#include <benchmark/benchmark.h>

#include "bench_level.h"
#include "menu/MenuScript.h"
#include "menu/UpgardePage.h"
#include "platform/log.h"
#include "state/MyGameprefs.h"

namespace {

using bench::kFrame;
// Long enough for a page's entry animation to settle.
constexpr int kSettleFrames = 150;
constexpr int kSwitchFrameLimit = 60;

struct Menu : bench::SceneBench {
  Menu() : SceneBench("Menu", {{ds::MyGameprefs::UnLckLevels1, 20}, {ds::MyGameprefs::ShowControls, 1}}) {}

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

// The first load also reads the level, dinosaur and page files, which later loads reuse.
void BM_MenuSceneLoad(benchmark::State& state) {
  Menu menu;
  bench::MeasureSceneLoads(state, menu);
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
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_MenuToGamePlaySwitch)->Unit(benchmark::kMillisecond);

}  // namespace
