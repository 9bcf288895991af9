#pragma once
// What the scene benchmarks share: a game set up on the saved progress a benchmark starts from,
// the timed load of its scene, the process's peak memory, the dinosaur's push of the nearest prop
// (which then carries a body for 3 s), and the city's baked navigation mesh.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>
#include <utility>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"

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

inline void PushNearestProp(ds::Engine& engine) {
  ds::GameObject* dino = ds::PlayerDinosaur();
  ds::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const char* tag : kPushedTags)
    for (ds::GameObject* o : engine.FindGameObjectsWithTag(tag)) {
      const float d = glm::distance(dino->transform.position(), o->transform.position());
      if (d < best) best = d, nearest = o;
    }
  if (nearest) ds::PhysicsSystem::Ensure(engine).DeliverContact(dino, nearest);
}

/// The props a benchmark pushes the dinosaur into, looked up by tag once: a search of the whole
/// scene before every push is the benchmark's own work, and it would also leave the frame after
/// it with cold caches. Pushes the same prop PushNearestProp would.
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
