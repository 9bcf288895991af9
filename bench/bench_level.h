#pragma once
// What the level benchmarks share: the process's peak memory, the dinosaur's push of the
// nearest prop (which then carries a body for 3 s), and the city's baked navigation mesh.
#include <sys/resource.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/assets.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "scenes/gameplay_scene.h"

namespace bench {

inline double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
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
