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

// --- the city's life (the optional "life" section) ----------------------------------------------

/// A box on the ground that gives the navigation mesh another area (water, ...).
struct CityArea {
  std::string name;
  Vector3 position{0, 0, 0};
  Vector3 size{1, 1, 1};
  float heading = 0;
  int area = 2;  ///< 2 to 15; 0 and 1 are the walkable ground and the cut-outs
};

struct CityNavigation {
  float cellSize = 0.5f;
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;
  /// Objects of these kinds are cut out of the walkable ground.
  std::vector<std::string> cutKinds;
  std::vector<CityArea> areas;
};

/// A herd's reference points: exactly kCityRefPoints of them.
struct CityRefPoints {
  std::string name;
  std::vector<Vector3> points;
};
inline constexpr std::size_t kCityRefPoints = 14;

struct CityPerson {
  Vector3 offset{0, 0, 0};  ///< from the pool's container, in its own space
  float heading = 0;        ///< relative to the container
};

/// A container of exactly kCityPoolPeople shuttling people.
struct CityPeoplePool {
  std::string name;
  Vector3 position{0, 0, 0};
  float heading = 0;
  std::vector<CityPerson> people;
};
inline constexpr std::size_t kCityPoolPeople = 11;

/// A person who wanders the navigation mesh.
struct CityWanderer {
  std::string name;
  Vector3 position{0, 0, 0};
};

/// How one animal of the city's objects reacts to the dinosaur.
struct CityAnimal {
  std::string object;
  float speed = 0;
  bool towardsDino = false;
  bool fixAngle = false;
  bool hunt = false;
  /// The herd whose reference points it wanders between; empty: it stays put.
  std::string refPoints;
};

enum class CityRouteLoop { None, Loop, PingPong };

struct CityRoute {
  std::string name;
  CityRouteLoop loop = CityRouteLoop::None;
  std::vector<Vector3> points;
};

struct CityStop {
  int at = 0;
  float seconds = 0;
};

/// One of the city's objects driving a route, from its waypoint `start` (where it stands).
struct CityVehicle {
  std::string object;
  std::string route;
  int start = 0;
  float speed = 1;
  /// Waypoints where its animator gets a new random speed (CarSpeedControoler.ChangeSpeed).
  std::vector<int> changeSpeedAt;
  std::vector<CityStop> stops;
};

/// An engine and its wagons under one parent, on a route from its first waypoint.
struct CityTrain {
  std::string name;
  std::string route;
  float speed = 1;
  std::string engineKind;
  std::string wagonKind;
  int wagons = 0;
  /// Distance between the centres of consecutive cars.
  float gap = 1;
};

struct CityLife {
  CityNavigation navigation;
  std::vector<CityRefPoints> refPoints;
  std::vector<CityPeoplePool> peoplePools;
  std::vector<CityWanderer> wanderers;
  std::vector<CityAnimal> animals;
  std::vector<CityRoute> routes;
  std::vector<CityVehicle> vehicles;
  std::vector<CityTrain> trains;

  const CityRoute* Route(const std::string& name) const;
  const CityRefPoints* RefPoints(const std::string& name) const;
};

struct CityLayout {
  /// The city spans -halfExtent..halfExtent on x and z.
  float halfExtent = 0;
  std::map<std::string, CityKind> kinds;
  std::vector<CityObject> objects;
  /// One per city level, in level order.
  std::vector<CityStartPoint> startPoints;
  /// People, animals, traffic and the navigation mesh; a city without it stands still.
  std::optional<CityLife> life;

  const CityObject* Object(const std::string& name) const;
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
