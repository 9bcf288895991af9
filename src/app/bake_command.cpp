#include "app/bake_command.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "scenes/game_setup.h"

namespace ds {

int RunBakeNavMesh(const BakeOptions& options, std::ostream& out) {
  GameOptions setup;
  setup.assets = options.assets;
  Game game(setup);
  if (!game.ok()) {
    out << "dinostomp bake-navmesh: " << game.error() << '\n';
    return 2;
  }
  const CityLayout& city = GameCityLayout();
  if (!city.life) {
    out << "dinostomp bake-navmesh: the city data has no life section, so no navigation mesh\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  std::string file, error;
  if (!BakeCityNavMesh(city, file, error)) {
    out << "dinostomp bake-navmesh: " << error << '\n';
    return 2;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  const std::string path = options.out.empty() ? game.assetFolder() + "/" + kCityNavMeshAsset : options.out;
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(file.data(), static_cast<std::streamsize>(file.size()));
  stream.close();
  if (!stream) {
    out << "dinostomp bake-navmesh: cannot write " << path << '\n';
    return 2;
  }
  char took[32];
  std::snprintf(took, sizeof took, "%.0f", ms);
  out << "baked the city's navigation mesh in " << took << " ms: " << file.size() << " bytes to " << path << '\n';
  return 0;
}

}  // namespace ds
