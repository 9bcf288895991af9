#pragma once
// Models as data: a model is a list of named rigid parts, each made of kit shapes (shape_kit.h)
// painted from a palette, and turning about its own pivot when the model moves. The files live in
// the asset folder: "models/index.json" lists the model files and the palette; each model file
// holds models by name. Every fault is refused with one error naming the file and the element
// ("models/dinosaurs.json: trex: part leg: shape 2: unknown shape \"cube\"").
//
// Motion (what the renderer does with the parts, every frame, from the model's clip):
// - a part with a swing turns about its pivot and axis by amplitude x sin(2 pi (f t + phase)),
//   where the clip decides how much of the amplitude is used and the frequency f: idle breathes,
//   walk and run swing faster and wider, jump holds each part at its `tuck` angle, die is still;
// - the whole model bobs in walk and run, and in die tips over on its side ("tip") or is pressed
//   flat ("flatten") over a short time and stays so.
// Which clip plays comes from the object: a clip player's current clip, else the animator's
// parameters as the model's "clips" table maps them, else how fast the object moves. A change of
// clip is never a snap: the parts swing from the old clip's pose to the new one's over the clip
// player's cross-fade, or over ClipFader::kFadeSeconds for any other change (ClipFader).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/shape_kit.h"

namespace ds {

enum class Clip : int { Idle = 0, Walk = 1, Run = 2, Jump = 3, Die = 4, Count = 5 };
/// "idle", "walk", "run", "jump", "die"; empty when the name is none of these.
std::optional<Clip> ClipFromName(const std::string& name);
/// A clip player's clip as the motion it is: the first of idle, walk, run, jump and die its name
/// holds, in any case ("WalkNew" walks, "DieNew" dies); empty when it holds none ("Drive").
std::optional<Clip> ClipPlayedAs(const std::string& clipName);

struct ModelPart {
  std::string name;
  Vector3 pivot{0, 0, 0};
  Vector3 axis{1, 0, 0};
  float amplitude = 0;  ///< degrees of full swing
  float phase = 0;      ///< fraction of a cycle
  float tuck = 0;       ///< degrees held while jumping
};

struct ModelDef {
  static constexpr int kMaxParts = 16;
  std::string name;
  std::vector<ModelPart> parts;
  MeshData mesh;
  Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  /// Cycles per second of the walk and the run.
  float walkRate = 1.2f, runRate = 2.2f;
  /// How high the body bobs while walking and running, in world units.
  float bob = 0;
  enum class DieStyle { Tip, Flatten, None } die = DieStyle::Tip;
  /// Clip by animator parameter: int parameter `param`'s value i plays values[i]; a trigger in
  /// `triggers` that was ever fired plays its clip (die wins over everything).
  std::string param;
  std::vector<Clip> values;
  std::map<std::string, Clip> triggers;
  /// Radius of a sphere round the model's origin holding the whole model.
  float radius() const;
};

/// Every model of the asset folder, by name. Loaded once; a fault fails the whole load.
class ModelLibrary {
 public:
  /// Reads "models/index.json" and the files it lists. False with `error` set on the first fault.
  bool Load(std::string& error);
  /// Parses one model file's text (exposed for tests); `file` names it in errors.
  bool LoadFile(const std::string& file, const std::string& text, std::string& error);
  bool LoadPalette(const std::string& file, const std::string& text, std::string& error);
  const ModelDef* Find(const std::string& name) const;
  const std::map<std::string, ModelDef, std::less<>>& models() const { return models_; }

 private:
  std::map<std::string, std::uint32_t, std::less<>> palette_;
  std::map<std::string, ModelDef, std::less<>> models_;
};

/// The clips a model's parts are posed from: `weight` of `to` (0..1), the rest of `from`.
struct ClipBlend {
  Clip from = Clip::Idle, to = Clip::Idle;
  float weight = 1;
  bool operator==(const ClipBlend&) const = default;
};

class AnimationPlayer;

/// Fades one object's parts between clips as its clip changes. Each frame it is told the clip the
/// object plays now (and its clip player, if any): a change starts a fade from the clip shown so
/// far, over kFadeSeconds; while the clip player cross-fades, its own fade (the clip fading out
/// and the current clip's weight) is what shows.
class ClipFader {
 public:
  static constexpr double kFadeSeconds = 0.25;
  ClipBlend Update(Clip now, double time, const AnimationPlayer* player = nullptr);

 private:
  bool started_ = false;
  Clip shown_ = Clip::Idle, from_ = Clip::Idle;
  double since_ = 0;
};

/// What a scene object looks like: the name of its model (in the model library) and a tint.
/// Headless, nothing reads it; the window's renderer draws every active one.
class MeshRenderer final : public Component {
  DS_COMPONENT(MeshRenderer)
 public:
  std::string model;
  /// Multiplies the model's colours (alpha unused).
  Vector3 tint{1, 1, 1};
  /// Whether it casts a shadow (a stand-in box of its bounds in the shadow map, or a blob).
  bool castShadows = true;
  MeshRenderer();
  static void Reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace ds
