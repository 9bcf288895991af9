#pragma once
// The designer data the city level is built from: the city layout (assets/city.json, made by
// tools/gen_city.py) and the dinosaur models (assets/dinosaurs.json). Each loader checks every
// entry and refuses the whole file with one error naming the file and the first bad entry, so a
// broken asset is found at once instead of as a half-built city.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace ds {

/// A child object every object of a kind carries (its effects: smoke, sparks, a lid...).
struct CityKindChild {
  std::string name;
  bool active = false;  ///< shown when the level starts
};

/// What all objects of one kind share.
struct CityKind {
  std::string tag;  ///< what collision scoring classifies the object by
  Vector3 size{1, 1, 1};  ///< collider edge lengths; the object stands on its base
  std::vector<CityKindChild> children;
};

struct CityObject {
  std::string kind;
  std::string name;
  Vector3 position{0, 0, 0};
  float heading = 0;  ///< degrees about +y
};

struct CityStartPoint {
  Vector3 position{0, 0, 0};
  float heading = 0;
};

struct CityLayout {
  /// The city spans -halfExtent..halfExtent on x and z.
  float halfExtent = 0;
  std::map<std::string, CityKind> kinds;
  std::vector<CityObject> objects;
  /// One per city level, in level order.
  std::vector<CityStartPoint> startPoints;
};

/// One start point per city level.
inline constexpr std::size_t kCityStartPoints = 20;

/// Reads and checks a city layout file. On any fault the result is empty and `error` says which
/// file and which entry.
std::optional<CityLayout> LoadCityLayout(const std::string& path, std::string& error);

/// A dinosaur model as the level shows it.
struct DinosaurModel {
  std::string name;   ///< the dinosaur's name, also its model object's name
  std::string model;  ///< the mesh asset
  Vector3 size{1, 1, 1};  ///< bounding box: width, height, length
};

/// The playable dinosaurs, in page order (the index saved under "SelectedDinoG").
inline constexpr std::size_t kDinosaurCount = 20;

/// Reads and checks the dinosaur list; exactly kDinosaurCount entries are accepted.
std::optional<std::vector<DinosaurModel>> LoadDinosaurModels(const std::string& path, std::string& error);

/// The price in coins of each dinosaur of the list, in page order, for the dinosaur page. Every
/// entry must carry one, a whole number of 0 or more: a dinosaur the file forgets to price is a
/// fault, not a free dinosaur.
std::optional<std::vector<int>> LoadDinosaurPrices(const std::string& path, std::string& error);

/// The game's own layout, dinosaurs and dinosaur prices, read from the asset folder once per run.
/// A file that fails its check gives an empty result and one error line.
const CityLayout& GameCityLayout();
const std::vector<DinosaurModel>& GameDinosaurModels();
const std::vector<int>& GameDinosaurPrices();

}  // namespace ds
