// Models as data: the kit's shapes are closed and face outwards, the model files are checked with
// errors that name the file and the element, and the game's own data agrees with itself (every
// model a scene object or picture names exists, and each fits the body it stands for).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "level/CityTaskScript.h"
#include "menu/LevelMissionpage.h"
#include "platform/animation.h"
#include "platform/game_service.h"
#include "platform/model.h"
#include "platform/shape_kit.h"
#include "platform/ui.h"
#include "scenes/city_layout.h"
#include "scenes/game_setup.h"
#include "scenes/scene_models.h"

namespace ds {
namespace {

// Volume enclosed by a mesh (positive when every face winds counter-clockwise seen from outside),
// and the largest gap between a face's stored normal and the one its winding gives.
struct Closure {
  double volume = 0;
  float worstNormal = 0;
};

Closure Check(const MeshData& m) {
  Closure c;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &d = m.vertices[m.indices[i + 2]];
    c.volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0;
    const Vector3 n = glm::cross(b.position - a.position, d.position - a.position);
    if (glm::length(n) > 1e-6f) c.worstNormal = std::max(c.worstNormal, glm::length(glm::normalize(n) - a.normal));
  }
  return c;
}

TEST(ShapeKit, EveryShapeIsClosedFacesOutwardsAndHasItsVolume) {
  struct Case {
    const char* name;
    MeshData mesh;
    double volume, tolerance;
  };
  const std::vector<Vector2> lShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  const Case cases[] = {
      {"box", shapes::Box({2, 3, 4}), 24, 1e-3},
      // Each edge loses a prism of b²/2 along its cut length, each corner 5/6 of a cube of b.
      {"bevel box", shapes::BevelBox({2, 2, 2}, 0.3f), 8 - 12 * (0.09 / 2) * 1.4 - 8 * (5.0 / 6) * 0.027, 1e-3},
      {"taper", shapes::Taper({2, 1, 2}, {0.5f, 0.5f}), (4 + 1 + 2) / 3.0, 1e-3},
      {"cylinder", shapes::Cylinder(1, 2, 32), 2 * 3.14159 * 0.98, 0.1},
      {"cone", shapes::Cylinder(1, 3, 32, 0), 3.14159 * 0.98, 0.1},
      {"sphere", shapes::Sphere({2, 2, 2}, 1, 0, 1), 4.18879, 0.6},
      {"jittered sphere", shapes::Sphere({2, 2, 2}, 1, 0.2f, 9), 4.18879, 1.5},
      {"concave outline", shapes::Extrude(lShape, 0.5f), 3 * 0.5, 1e-3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Closure k = Check(c.mesh);
    EXPECT_NEAR(k.volume, c.volume, c.tolerance);
    EXPECT_LT(k.worstNormal, 1e-3f) << "a normal disagrees with its face's winding";
  }
}

// A plate is one face seen from +z: laid on a wall it shows the same front as a thin box would.
TEST(ShapeKit, APlateIsOneRectangleFacingPlusZ) {
  const MeshData plate = shapes::Plate({2, 3});
  ASSERT_EQ(plate.triangles(), 2u);
  double area = 0;
  for (std::size_t i = 0; i + 2 < plate.indices.size(); i += 3) {
    const Vector3 a = plate.vertices[plate.indices[i]].position, b = plate.vertices[plate.indices[i + 1]].position,
                  c = plate.vertices[plate.indices[i + 2]].position;
    const Vector3 n = glm::cross(b - a, c - a);
    EXPECT_GT(n.z, 0) << "a triangle winds away from +z";
    area += glm::length(n) / 2;
  }
  EXPECT_NEAR(area, 6, 1e-5);
  for (const MeshVertex& v : plate.vertices) {
    EXPECT_EQ(v.normal, Vector3(0, 0, 1));
    EXPECT_EQ(v.position.z, 0);
  }
}

TEST(ShapeKit, MirroringAndPlacingKeepTheShapeFacingOutwards) {
  MeshData placed;
  placed.Append(shapes::Box({1, 2, 3}), glm::scale(glm::mat4(1), {-1, 1, 1}), 0xff0000ffu, 3);
  MeshData mirrored = shapes::Taper({1, 2, 3}, {0.5f, 0.2f});
  mirrored.MirrorX();
  for (const MeshData* m : {&placed, &mirrored}) {
    EXPECT_GT(Check(*m).volume, 0);
    EXPECT_LT(Check(*m).worstNormal, 1e-3f);
  }
  EXPECT_EQ(placed.vertices[0].part, 3);
  EXPECT_EQ(placed.vertices[0].color, 0xff0000ffu);
}

TEST(ModelFiles, AFaultIsRefusedNamingTheFileAndTheElement) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{}", "m.json: has no \"models\" object"},
      {R"({"models": {"car": {"parts": []}}})", "m.json: car: has no \"parts\" list"},
      {R"({"models": {"car": {"parts": [{"name": "body", "shapes": [{"shape": "cube", "size": [1,1,1]}]}]}}})",
       "m.json: car: part body: shape 1: unknown shape \"cube\""},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "box", "size": [1,0,1]}]}]}}})",
       "m.json: car: part 1: shape 1: \"size\" must be more than 0 on every axis"},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "plate", "size": [1,1,1]}]}]}}})",
       "m.json: car: part 1: shape 1: \"size\" is not two numbers"},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "plate", "size": [1,-2]}]}]}}})",
       "m.json: car: part 1: shape 1: \"size\" must be more than 0 on both axes"},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "box", "size": [1,1,1], "color": "mauve"}]}]}}})",
       "m.json: car: part 1: shape 1: unknown colour \"mauve\""},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "box", "size": [1,1,1], "color": 7}]}]}}})",
       "m.json: car: part 1: shape 1: \"color\" is not a text"},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "taper", "size": [1,1,1], "top": [1, "x"]}]}]}}})",
       "m.json: car: part 1: shape 1: \"top\" is not two numbers"},
      {R"({"models": {"car": {"parts": [{"shapes": [{"shape": "extrude", "points": [[0,0], [1,0], [1]]}]}]}}})",
       "m.json: car: part 1: shape 1: a point is not [x, y]"},
      {R"({"models": {"car": {"parts": [{"pivot": [0, 0, true], "shapes": [{"shape": "box", "size": [1,1,1]}]}]}}})",
       "m.json: car: part 1: \"pivot\" is not three numbers"},
      {R"({"models": {"rex": {"clips": {"values": ["idle", "dance"]}, "parts": [{"shapes": [{"shape": "box", "size": [1,1,1]}]}]}}})",
       "m.json: rex: clips: unknown clip \"dance\""},
      {R"({"models": {"car": {"die": "explode", "parts": [{"shapes": [{"shape": "box", "size": [1,1,1]}]}]}}})",
       "m.json: car: \"die\" is not tip, flatten or none"},
      {"{not json", "m.json: not JSON"},
  };
  for (const Case& c : cases) {
    ModelLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.LoadFile("m.json", c.text, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(ModelFiles, APartWithAMirrorIsTwoPartsSwingingInTurn) {
  ModelLibrary lib;
  std::string error;
  ASSERT_TRUE(lib.LoadFile("m.json", R"({"models": {"walker": {"parts": [
      {"name": "body", "shapes": [{"shape": "box", "size": [1, 1, 2], "at": [0, 1.5, 0]}]},
      {"name": "leg", "pivot": [0.3, 1, 0], "swing": {"axis": [0, 1, 0], "amp": 30, "phase": 0}, "tuck": -20,
       "mirror": {"name": "leg_r", "phase": 0.5},
       "shapes": [{"shape": "box", "size": [0.2, 1, 0.2], "at": [0.3, 0.5, 0]}]}]}}})",
                           error))
      << error;
  const ModelDef* m = lib.Find("walker");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->parts.size(), 3u);
  EXPECT_EQ(m->parts[2].name, "leg_r");
  EXPECT_FLOAT_EQ(m->parts[2].pivot.x, -0.3f);
  EXPECT_FLOAT_EQ(m->parts[2].phase, 0.5f);
  // A turn about y seen in a mirror turns the other way.
  EXPECT_FLOAT_EQ(m->parts[2].axis.y, -1);
  EXPECT_NEAR(m->boundsMin.x, -0.5f, 1e-5f);
  EXPECT_NEAR(m->boundsMin.y, 0, 1e-5f);
}

// A change of clip fades the parts over a quarter of a second from the clip shown so far; a clip
// player's own cross-fade shows as it runs; a clip player's clips are the motions their names hold.
TEST(ClipFading, AChangeOfClipFadesInsteadOfSnapping) {
  ClipFader fader;
  struct Step {
    double time;
    Clip now;
    ClipBlend shown;
  };
  const Step steps[] = {
      {0.0, Clip::Idle, {Clip::Idle, Clip::Idle, 0}},      // the first clip has nothing to fade from
      {0.5, Clip::Idle, {Clip::Idle, Clip::Idle, 1}},
      {1.0, Clip::Walk, {Clip::Idle, Clip::Walk, 0}},      // idle to walk starts
      {1.125, Clip::Walk, {Clip::Idle, Clip::Walk, 0.5}},
      {1.2, Clip::Run, {Clip::Walk, Clip::Run, 0}},        // a change mid-fade fades from the new clip's forerunner
      {1.5, Clip::Run, {Clip::Walk, Clip::Run, 1}},
      {9.0, Clip::Run, {Clip::Walk, Clip::Run, 1}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.time);
    const ClipBlend b = fader.Update(s.now, s.time);
    EXPECT_EQ(b.from, s.shown.from);
    EXPECT_EQ(b.to, s.shown.to);
    EXPECT_NEAR(b.weight, s.shown.weight, 1e-5);
  }

  // The renderer's way: told every frame what the object's clip player plays.
  Engine engine;
  auto* player = engine.CreateObject("stag")->AddComponent<AnimationPlayer>();
  player->AddClip("WalkNew", 1);
  player->AddClip("RunNew", 0.6f);
  ClipFader animal;
  auto frames = [&](int n) {
    ClipBlend b;
    for (int i = 0; i < n; ++i) {
      engine.Frame(1.0 / 60);
      b = animal.Update(*ClipPlayedAs(player->currentClip()), engine.time(), player);
    }
    return b;
  };
  ASSERT_TRUE(player->Play("WalkNew"));
  frames(30);
  ASSERT_TRUE(player->CrossFade("RunNew", 0.1f));
  const ClipBlend mid = frames(4);
  EXPECT_EQ(mid.from, Clip::Walk);
  EXPECT_EQ(mid.to, Clip::Run);
  EXPECT_NEAR(mid.weight, player->weight(), 1e-6);
  EXPECT_GT(mid.weight, 0.2f);
  EXPECT_LT(mid.weight, 0.8f);
  const ClipBlend after = frames(4);
  ASSERT_TRUE(player->fadingClip().empty());
  EXPECT_EQ(after.to, Clip::Run);
  EXPECT_EQ(after.weight, 1) << "the player's fade over, no second one of ours";

  for (auto [name, clip] : {std::pair<const char*, std::optional<Clip>>{"WalkNew", Clip::Walk}, {"RunNew", Clip::Run},
                            {"DieNew", Clip::Die}, {"Idle", Clip::Idle}, {"jump", Clip::Jump}, {"Drive", std::nullopt}})
    EXPECT_EQ(ClipPlayedAs(name), clip) << name;
}

class GameModels : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = std::make_unique<Game>(GameOptions{.assets = DINOSTOMP_ASSET_DIR, .prefsPath = {}, .seed = {}, .window = {}});
    ASSERT_TRUE(game_->ok()) << game_->error();
    std::string error;
    ASSERT_TRUE(lib_.Load(error)) << error;
  }
  std::unique_ptr<Game> game_;
  ModelLibrary lib_;
};

// What is seen is what is hit: each model is about as tall as the body it is drawn for and covers
// its footprint; a tree's crown or a lamp's arm may reach past a thin collider.
void ExpectFits(const ModelDef& m, const Vector3& size, float tolerance, float widerAllowed) {
  const Vector3 extent = m.boundsMax - m.boundsMin;
  SCOPED_TRACE(m.name);
  EXPECT_NEAR(extent.y, size.y, size.y * tolerance + 0.2f);
  const float foot = std::max(extent.x, extent.z), body = std::max(size.x, size.z);
  EXPECT_GE(foot, body * (1 - tolerance) - 0.2f);
  EXPECT_LE(foot, body * (1 + tolerance) * widerAllowed + 0.3f);
  EXPECT_GT(m.boundsMin.y, -0.6f) << "stands on its base";
}

TEST_F(GameModels, EveryCityKindAndDinosaurHasAModelOfItsSize) {
  const ModelChoice& choice = GameModelChoice();
  const CityLayout& city = GameCityLayout();
  ASSERT_FALSE(city.kinds.empty());
  for (const auto& [kind, def] : city.kinds) {
    auto it = choice.kinds.find(kind);
    ASSERT_NE(it, choice.kinds.end()) << "no model for the city kind " << kind;
    for (const std::string& name : it->second) {
      const ModelDef* m = lib_.Find(name);
      ASSERT_NE(m, nullptr) << kind << " names the missing model " << name;
      ExpectFits(*m, def.size, 0.45f, 3.5f);
    }
  }
  for (const char* name : {choice.ground.c_str(), choice.marker.c_str(), choice.arrow.c_str(), choice.pedestal.c_str(),
                           choice.backdrop.c_str()})
    EXPECT_NE(lib_.Find(name), nullptr) << name;
  const auto& dinos = GameDinosaurModels();
  ASSERT_EQ(dinos.size(), kDinosaurCount);
  std::set<std::pair<std::size_t, int>> shapes;
  for (const DinosaurModel& d : dinos) {
    const ModelDef* m = lib_.Find(d.model);
    ASSERT_NE(m, nullptr) << d.name << " names the missing model " << d.model;
    ExpectFits(*m, d.size, 0.35f, 1);
    EXPECT_FALSE(m->param.empty()) << d.name << ": the walk and run follow the animator";
    shapes.insert({m->mesh.vertices.size(), static_cast<int>((m->boundsMax - m->boundsMin).y * 100)});
  }
  EXPECT_EQ(shapes.size(), dinos.size()) << "every dinosaur is built differently";
}

// The names of the sprite file's pictures; a model picture must name a model that exists.
std::set<std::string> SpriteNames(const ModelLibrary& lib) {
  std::string error;
  auto text = Assets::Read("ui/sprites.json", error);
  EXPECT_TRUE(text) << error;
  if (!text) return {};
  const nlohmann::json doc = nlohmann::json::parse(*text);
  std::set<std::string> sprites;
  for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
    sprites.insert(it.key());
    if (it->value("draw", "") == "model") {
      EXPECT_NE(lib.Find(it->value("model", "")), nullptr) << it.key();
    }
  }
  return sprites;
}

TEST_F(GameModels, EveryPictureTheLevelShowsIsInTheSpriteFile) {
  const std::set<std::string> sprites = SpriteNames(lib_);
  Engine& e = game_->engine();
  e.LoadScene("GamePlay");
  e.ApplyPendingLoad();
  std::set<std::string> used;
  for (Image* image : e.FindObjectsOfType<Image>(true))
    if (!image->sprite.empty()) used.insert(image->sprite);
  // The target icons the pages set later.
  const LevelMissionpage* page = e.FindObjectOfType<LevelMissionpage>(true);
  ASSERT_NE(page, nullptr);
  for (const std::string* icon : {&page->Hydrant_image, &page->ElectrcBox_image, &page->Tree_image, &page->Boat_image,
                                  &page->HouseTrailer_image, &page->StreetLight_image, &page->People_image,
                                  &page->Dumpster_image, &page->Electricpole_image, &page->vehicle_image,
                                  &page->oilTank_image, &page->fan_image, &page->busstation_image, &page->school_image,
                                  &page->Stag_image, &page->Zebra_image, &page->sheep_image, &page->cow_image,
                                  &page->bear_image, &page->dino_image})
    used.insert(*icon);
  EXPECT_GT(used.size(), 30u);
  for (const std::string& name : used) EXPECT_TRUE(sprites.count(name)) << "no picture for " << name;
  for (MeshRenderer* look : e.FindObjectsOfType<MeshRenderer>(true))
    EXPECT_NE(lib_.Find(look->model), nullptr) << look->gameObject()->name << " names " << look->model;
}

// A name the sprite file lacks is drawn as the magenta "missing" plate. Every page file counts,
// also those of the outside services' stand-ins that no scene builds, and so do the icons the
// game service's achievements screen sets from its own file.
TEST_F(GameModels, EveryPictureAPageFileOrTheGameServiceNamesIsInTheSpriteFile) {
  const std::set<std::string> sprites = SpriteNames(lib_);
  std::vector<std::pair<std::string, std::string>> used;  // (where, picture)
  std::function<void(const std::string&, const nlohmann::json&)> walk = [&](const std::string& file,
                                                                            const nlohmann::json& element) {
    if (const std::string sprite = element.value("sprite", std::string()); !sprite.empty())
      used.emplace_back(file + ": " + element.value("name", std::string()), sprite);
    for (const nlohmann::json& child : element.value("children", nlohmann::json::array())) walk(file, child);
  };
  for (const auto& entry : std::filesystem::directory_iterator(std::string(DINOSTOMP_ASSET_DIR) + "/pages")) {
    std::ifstream in(entry.path());
    walk(entry.path().filename().string(), nlohmann::json::parse(in)["root"]);
  }
  std::string error;
  const std::optional<GameServiceDefinition> service = GameServiceDefinition::Load(error);
  ASSERT_TRUE(service) << error;
  for (const GameServiceEntry& a : service->achievements) used.emplace_back("game_service.json: " + a.id, a.icon);
  EXPECT_GT(used.size(), 60u);
  for (const auto& [where, picture] : used) EXPECT_TRUE(sprites.count(picture)) << where << " names no picture of " << picture;
}

TEST(ModelChoiceFile, AFaultIsRefusedNamingTheEntry) {
  std::string error;
  EXPECT_FALSE(ParseModelChoice("c.json", R"({"ground": "g", "marker": "m", "arrow": "a", "pedestal": "p", "backdrop": "b", "kinds": {"House": 3}})", error));
  EXPECT_NE(error.find("c.json: kinds: House: is neither a model name nor a list of them"), std::string::npos) << error;
  EXPECT_FALSE(ParseModelChoice("c.json", R"({"marker": "m", "arrow": "a", "kinds": {}})", error));
  EXPECT_NE(error.find("c.json: \"ground\" does not name a model"), std::string::npos) << error;
  auto ok = ParseModelChoice("c.json", R"({"ground": "g", "marker": "m", "arrow": "a", "pedestal": "p", "backdrop": "b", "kinds": {"House": ["a", "b"]}})", error);
  ASSERT_TRUE(ok);
  // Variants by name: the same name always picks the same one, and both are used.
  std::set<std::string> picked;
  for (int i = 0; i < 20; ++i) picked.insert(ok->For("House", "House_" + std::to_string(i)));
  EXPECT_EQ(picked.size(), 2u);
  EXPECT_EQ(ok->For("House", "House_7"), ok->For("House", "House_7"));
  EXPECT_EQ(ok->For("Boat", "x"), "");
}

}  // namespace
}  // namespace ds
