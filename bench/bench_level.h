#pragma once
// What the scene benchmarks share: a game set up on the saved progress a benchmark starts from,
// the timed load of its scene, the process's peak memory, a city level with the dinosaur running
// and pushing the nearest prop (which then carries a body for 3 s), and the city's baked
// navigation mesh.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "platform/assets.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"
#include "state/MyGameprefs.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;

inline double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// A game whose saved progress is set for one scene's benchmark, and that scene.
struct SceneBench {
  ds::Game game;
  ds::Engine& engine = game.engine();
  const char* scene;

  SceneBench(const char* sceneName, std::initializer_list<std::pair<const char*, int>> progress) : scene(sceneName) {
    for (const auto& [key, value] : progress) ds::PlayerPrefs::SetInt(key, value);
  }

  /// The scene built and its components through their first frame.
  void Load() {
    engine.LoadScene(scene);
    engine.ApplyPendingLoad();
    engine.Frame(kFrame);
  }
};

/// The scene's load, timed each time from "Loading" so that the last scene's teardown is not part
/// of it. The first load also reads the files later loads reuse; it is reported on its own.
inline void MeasureSceneLoads(benchmark::State& state, SceneBench& bench) {
  const auto coldStart = std::chrono::steady_clock::now();
  bench.Load();
  const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
  for (auto _ : state) {
    state.PauseTiming();
    bench.engine.LoadScene("Loading");
    bench.engine.ApplyPendingLoad();
    ds::LogCapture::Clear();
    state.ResumeTiming();
    bench.Load();
  }
  state.counters["first_load_ms"] = cold.count();
  state.counters["objects"] = static_cast<double>(bench.engine.objects().size());
  state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

inline const char* const kPushedTags[] = {"StreetLight", "busstation", "Hydrant", "Bench", "GarbageBag", "Box_Paper"};

/// The props a benchmark pushes the dinosaur into, looked up by tag once: a search of the whole
/// scene before every push is the benchmark's own work, and it would also leave the frame after
/// it with cold caches.
class PushableProps {
 public:
  explicit PushableProps(ds::Engine& engine) {
    for (const char* tag : kPushedTags)
      for (ds::GameObject* o : engine.FindGameObjectsWithTag(tag)) props_.push_back({o, tag});
  }
  void PushNearest(ds::Engine& engine) const {
    ds::GameObject* dino = ds::PlayerDinosaur();
    ds::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Prop& p : props_) {
      ds::GameObject* o = p.object.get();
      if (!o || o->destroyed() || !o->activeInHierarchy() || o->tag != p.tag) continue;
      const float d = glm::distance(dino->transform.position(), o->transform.position());
      if (d < best) best = d, nearest = o;
    }
    if (nearest) ds::PhysicsSystem::Ensure(engine).DeliverContact(dino, nearest);
  }

 private:
  struct Prop {
    ds::Ref<ds::GameObject> object;
    const char* tag;
  };
  std::vector<Prop> props_;
};

/// The "GamePlay" scene of a city level, on the progress a player has reaching it.
struct LevelBench : SceneBench {
  explicit LevelBench(int level)
      : SceneBench("GamePlay", {{ds::MyGameprefs::GameTheme, 1},
                                {ds::MyGameprefs::ShowControls, 1},
                                {ds::MyGameprefs::Current1Level, level}}) {}
};

/// A city level fully alive with the dinosaur running a wide circle at full speed under the stick
/// and, every half second, touching the nearest prop, which then carries a body for 3 s (about
/// six at a time). Set up through the level's preview and a first second of running and pushing,
/// so measured frames start with bodies alive.
struct RunningLevel : LevelBench {
  static constexpr int kFramesPerPush = 30;
  std::optional<PushableProps> props;

  explicit RunningLevel(int level) : LevelBench(level) {
    Load();
    engine.RunFrames(120, kFrame);
    ds::PlayArea::mYScript->removeMissionOut();
    props.emplace(engine);
    ds::InputSystem& input = ds::InputSystem::Ensure(engine);
    input.SetAxis("Vertical", 1);
    input.SetAxis("Horizontal", 0.3f);
    for (int i = 0; i < 60; ++i) {
      Prepare(i);
      Frame();
    }
  }

  /// The bench's stand-in for the dinosaur running into the nearest prop (the contact is handled
  /// in the next frame, as one Bullet finds), the countdown held off so the level does not end
  /// while it is measured, and the log kept from filling memory. Not game work: outside timing.
  void Push() {
    props->PushNearest(engine);
    ds::GameTimerHandler::myScript->mf_LevelCompleteTimer = 400;
    ds::LogCapture::Clear();
  }
  /// Before frame i: the push, when one is due.
  void Prepare(int i) {
    if (i % kFramesPerPush == 0) Push();
  }
  [[gnu::noinline]] void Frame() { engine.Frame(kFrame); }
};

/// The game's city through the asset folder the game would find.
struct City {
  ds::FolderAssets assets{ds::FindAssetFolder("", "levels.json")};
  City() { ds::Assets::Use(&assets); }
  ~City() { ds::Assets::Use(nullptr); }
  City(const City&) = delete;
  City& operator=(const City&) = delete;
  const ds::CityLayout& layout = ds::GameCityLayout();

  /// The baked mesh, as the level loads it.
  std::string BakedMesh() const {
    std::string error, mesh;
    std::uint64_t fingerprint = 0;
    if (auto file = ds::Assets::Read(ds::kCityNavMeshAsset, error)) ds::DecodeNavMeshFile(*file, fingerprint, mesh);
    return mesh;
  }
};

}  // namespace bench
