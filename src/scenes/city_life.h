#pragma once
// The city level's life, built after the rest of the level from the city data's "life" section:
// the navigation mesh (loaded from its bake in the assets when that matches the city, else built
// at load with a warning), the herds' reference points, the animals' reactions and wandering,
// pools of shuttling people and wanderers on the mesh, vehicles on their routes and the trains.
// The objects it gives life to are the city's own (found by name under "City"); what it makes
// itself (pools, wanderers, herds, trains) goes under "CityLife".
#include <string>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "scenes/city_layout.h"

namespace ds {

/// Where the baked navigation mesh of the city is kept, in the asset folder.
inline constexpr const char* kCityNavMeshAsset = "city_navmesh.bin";

/// What the city's navigation mesh is made from, and how.
NavMeshSource CityNavMeshSource(const CityLayout& city);
NavMeshBuildSettings CityNavMeshSettings(const CityLayout& city);

/// The baked mesh's file for this city (fingerprint and mesh); false with `error` when Recast
/// refuses the city.
bool BakeCityNavMesh(const CityLayout& city, std::string& file, std::string& error);

/// Brings the level's city to life, and adds the cameras and radar that watch it
/// (scenes/level_cameras.h). A city without a "life" section stands still.
void BuildCityLife(Engine& engine, const CityLayout& city);

}  // namespace ds
