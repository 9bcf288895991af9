/*
 * Turns JSON text from the asset folder into ModelDef values and works out which motion clips an
 * object blends. Load reads the index, then the palette, then each model file in turn, because a
 * shape's colour is looked up in palette_ while its model is parsed and is baked into the
 * vertices. Helpers report a bad element by throwing, and ReadJson turns the throw into false plus
 * an error text, so no BadModel leaves the loaders. Each part's shapes are merged into one mesh
 * per model, whose vertices carry the index of their part. ClipFader stands apart from loading: it
 * keeps the clip last shown and must be updated every frame.
 */
#include "platform/model.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/assets.h"

namespace ds {
namespace {

using Json = nlohmann::json;

// A type of its own lets ReadJson tell these faults, whose text already names file and element,
// from the JSON library's exceptions, which still need the file name put in front.
struct BadModel : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn matters: checks can use the value right after a failed test has called this, and
// ShapeMesh can end on it without a return.
[[noreturn]] void Bad(const std::string& where, const std::string& why) { throw BadModel(where + ": " + why); }

// The pointer leads into the parsed document, so it lives no longer than that document. A key
// holding null counts as present: "bob": null is refused as not a number, it does not take the
// fallback.
const Json* Opt(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

float Number(const Json& obj, const char* key, const std::string& where, float fallback) {
  const Json* v = Opt(obj, key);
  if (!v) return fallback;
  if (!v->is_number()) Bad(where, std::string("\"") + key + "\" is not a number");
  const float f = v->get<float>();
  // The test comes after narrowing to float, so 1e39, which a double can hold, is refused here
  // too.
  if (!std::isfinite(f)) Bad(where, std::string("\"") + key + "\" is not finite");
  return f;
}

// The fallback passes through the same test, so a default of 0 or less would refuse each model
// that leaves the key out.
float Positive(const Json& obj, const char* key, const std::string& where, float fallback) {
  const float f = Number(obj, key, where, fallback);
  if (!(f > 0)) Bad(where, std::string("\"") + key + "\" must be more than 0");
  return f;
}

// A list of exactly `n` numbers.
bool Numbers(const Json& v, std::size_t n) {
  // The size test guards the unchecked indexing that PairOf and Vec3Of do afterwards.
  if (!v.is_array() || v.size() != n) return false;
  for (const Json& x : v)
    if (!x.is_number()) return false;
  return true;
}

// Call only after Numbers(v, 2) has passed: indexing a constant JSON list beyond its end is
// undefined.
Vector2 PairOf(const Json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

Vector3 Vec3Of(const Json& obj, const char* key, const std::string& where, Vector3 fallback) {
  const Json* v = Opt(obj, key);
  if (!v) return fallback;
  if (!Numbers(*v, 3)) Bad(where, std::string("\"") + key + "\" is not three numbers");
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// The text at `key`, when there is one.
std::optional<std::string> TextOf(const Json& obj, const char* key, const std::string& where) {
  const Json* v = Opt(obj, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) Bad(where, std::string("\"") + key + "\" is not a text");
  return v->get<std::string>();
}

Vector3 Size(const Json& obj, const std::string& where) {
  // Tested first because Vec3Of would quietly hand back its fallback, and a shape without a size
  // would become a unit cube.
  if (!Opt(obj, "size")) Bad(where, "has no \"size\"");
  const Vector3 s = Vec3Of(obj, "size", where, {1, 1, 1});
  if (!(s.x > 0 && s.y > 0 && s.z > 0)) Bad(where, "\"size\" must be more than 0 on every axis");
  return s;
}

// Runs `read` on the JSON document in `text`; text that is no JSON, or a fault `read` finds, is
// refused into `error` naming `file`.
template <class Read>
bool ReadJson(const std::string& file, const std::string& text, std::string& error, Read read) {
  try {
    // The document is a temporary that dies when this statement ends, so `read` must copy out what
    // it wants to keep and hold no pointer from Opt.
    read(Json::parse(text));
  } catch (const Json::exception& e) {
    error = file + ": not JSON: " + e.what();
    return false;
  } catch (const BadModel& e) {
    error = e.what();
    return false;
  }
  return true;
}

Clip ClipNamed(const Json& v, const std::string& where) {
  if (!v.is_string()) Bad(where, "a clip is not a text");
  auto clip = ClipFromName(v.get<std::string>());
  if (!clip) Bad(where, "unknown clip \"" + v.get<std::string>() + "\" (idle, walk, run, jump or die)");
  return *clip;
}

}  // namespace

// The whole name must match in lower case: "Walk" and "walknew" both give nothing. Model files go
// through this strict form; names from a clip player go through ClipPlayedAs.
std::optional<Clip> ClipFromName(const std::string& name) {
  static const std::pair<const char*, Clip> names[] = {
      {"idle", Clip::Idle}, {"walk", Clip::Walk}, {"run", Clip::Run}, {"jump", Clip::Jump}, {"die", Clip::Die}};
  for (auto [n, c] : names)
    if (name == n) return c;
  return std::nullopt;
}

std::optional<Clip> ClipPlayedAs(const std::string& clipName) {
  std::string lower = clipName;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, Clip> names[] = {
      {"idle", Clip::Idle}, {"walk", Clip::Walk}, {"run", Clip::Run}, {"jump", Clip::Jump}, {"die", Clip::Die}};
  // The table's order decides, not the position in the name: "JumpRun" gives Run, since "run" is
  // tried before "jump".
  for (auto [n, c] : names)
    if (lower.find(n) != std::string::npos) return c;
  return std::nullopt;
}

// Returns the blend for this frame and remembers the change. If Idle becomes Walk at time 10, the
// call at 10.1 gives {Idle, Walk, 0.4}, and from 10.25 on the weight is 1. The first call has no
// earlier clip, so it blends the clip with itself and no fade shows.
ClipBlend ClipFader::Update(Clip now, double time, const AnimationPlayer* player) {
  if (!started_ || now != shown_) {
    // Must run before shown_ is overwritten, as the old shown_ is the clip to fade from.
    from_ = started_ ? shown_ : now;
    shown_ = now;
    since_ = time;
    started_ = true;
  }
  if (player && !player->fadingClip().empty()) {
    // A fading clip whose name holds no known motion, such as "Drive", is passed over, and the
    // fader's own timing below applies.
    const std::optional<Clip> out = ClipPlayedAs(player->fadingClip());
    if (out) {
      since_ = time - kFadeSeconds;  // the player's fade is the one: none of ours follows it
      return {*out, now, std::clamp(player->weight(), 0.0f, 1.0f)};
    }
  }
  // The clamp keeps the finished fade at 1, and holds the weight at 0 if the time passed in is
  // earlier than the start of the fade.
  const double k = std::clamp((time - since_) / kFadeSeconds, 0.0, 1.0);
  return {from_, shown_, static_cast<float>(k)};
}

float ModelDef::radius() const {
  return std::max(glm::length(boundsMin), glm::length(boundsMax));
}

bool ModelLibrary::LoadPalette(const std::string& file, const std::string& text, std::string& error) {
  return ReadJson(file, text, error, [&](const Json& doc) {
    const Json* colors = doc.is_object() ? Opt(doc, "colors") : nullptr;
    if (!colors || !colors->is_object()) Bad(file, "has no \"colors\" object");
    for (auto it = colors->begin(); it != colors->end(); ++it) {
      std::uint32_t c = 0;
      if (!it->is_string() || !ParseVertexColor(it->get<std::string>().c_str(), c))
        Bad(file + ": colour " + it.key(), "is not \"#RRGGBB\" or \"#RRGGBBAA\"");
      // A name that is already known is overwritten. Models loaded earlier keep their old colour,
      // since it is stored in their vertices and not looked up again.
      palette_[it.key()] = c;
    }
  });
}

namespace {

// Builds one shape in its own space; place and colour are added by LoadFile. A new shape kind
// needs a branch here and its name in the closing error text.
MeshData ShapeMesh(const Json& s, const std::string& where) {
  const Json* kind = Opt(s, "shape");
  if (!kind || !kind->is_string()) Bad(where, "has no \"shape\" text");
  const std::string k = kind->get<std::string>();
  if (k == "box") return shapes::Box(Size(s, where));
  if (k == "plate") {
    const Json* size = Opt(s, "size");
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
      Bad(where, "\"size\" is not two numbers");
    const Vector2 wh{(*size)[0].get<float>(), (*size)[1].get<float>()};
    if (!(wh.x > 0 && wh.y > 0)) Bad(where, "\"size\" must be more than 0 on both axes");
    return shapes::Plate(wh);
  }
  if (k == "bevel") return shapes::BevelBox(Size(s, where), Number(s, "bevel", where, 0.1f));
  if (k == "taper") {
    Vector2 top{1, 1};
    if (const Json* t = Opt(s, "top")) {
      if (!Numbers(*t, 2)) Bad(where, "\"top\" is not two numbers");
      top = PairOf(*t);
      // Zero is allowed here, unlike in "size", so only negative values are refused.
      if (top.x < 0 || top.y < 0) Bad(where, "\"top\" must not be negative");
    }
    return shapes::Taper(Size(s, where), top);
  }
  if (k == "cylinder" || k == "cone") {
    const float r = Positive(s, "radius", where, 0.5f), h = Positive(s, "height", where, 1);
    const int sides = static_cast<int>(Number(s, "sides", where, 8));
    // The only difference between the two kinds is this default: 0 for a cone, -1 for a cylinder.
    // With "topRadius" given, both make the same call.
    const float top = Number(s, "topRadius", where, k == "cone" ? 0.0f : -1.0f);
    return shapes::Cylinder(r, h, sides, top);
  }
  if (k == "sphere") {
    return shapes::Sphere(Size(s, where), static_cast<int>(Number(s, "detail", where, 1)),
                          Number(s, "jitter", where, 0), static_cast<std::uint32_t>(Number(s, "seed", where, 1)));
  }
  if (k == "extrude") {
    const Json* pts = Opt(s, "points");
    if (!pts || !pts->is_array() || pts->size() < 3) Bad(where, "\"points\" must list at least three [x, y] points");
    std::vector<Vector2> outline;
    for (const Json& p : *pts) {
      if (!Numbers(p, 2)) Bad(where, "a point is not [x, y]");
      outline.push_back(PairOf(p));
    }
    return shapes::Extrude(outline, Positive(s, "depth", where, 0.2f));
  }
  Bad(where, "unknown shape \"" + k + "\" (box, plate, bevel, taper, cylinder, cone, sphere or extrude)");
}

// The matrix turns the shape about its own origin first and moves it second. With rot (0, 90, 0)
// and at (2, 0, 0), the point (0, 0, 1) turns to (1, 0, 0) and lands at (3, 0, 0). Swapping the
// factors would swing the offset round as well.
glm::mat4 Placement(const Json& s, const std::string& where) {
  const Vector3 at = Vec3Of(s, "at", where, {0, 0, 0});
  const Vector3 rot = Vec3Of(s, "rot", where, {0, 0, 0});
  return glm::translate(glm::mat4(1), at) * glm::mat4_cast(QuatFromEuler(rot));
}

}  // namespace

bool ModelLibrary::LoadFile(const std::string& file, const std::string& text, std::string& error) {
  return ReadJson(file, text, error, [&](const Json& doc) {
    const Json* models = doc.is_object() ? Opt(doc, "models") : nullptr;
    if (!models || !models->is_object()) Bad(file, "has no \"models\" object");
    for (auto it = models->begin(); it != models->end(); ++it) {
      const std::string where = file + ": " + it.key();
      const Json& m = *it;
      if (!m.is_object()) Bad(where, "is not an object");
      // Names are shared by all files of the library, so this also refuses a model that an earlier
      // file defined, or the same file loaded twice.
      if (models_.count(it.key())) Bad(where, "is defined twice");
      ModelDef def;
      def.name = it.key();
      // The fallback is the member's own initial value, so the default rates are set in ModelDef
      // alone.
      def.walkRate = Positive(m, "walkRate", where, def.walkRate);
      def.runRate = Positive(m, "runRate", where, def.runRate);
      def.bob = Number(m, "bob", where, 0);
      if (const Json* die = Opt(m, "die")) {
        const std::string d = die->is_string() ? die->get<std::string>() : "";
        if (d == "tip") def.die = ModelDef::DieStyle::Tip;
        else if (d == "flatten") def.die = ModelDef::DieStyle::Flatten;
        else if (d == "none") def.die = ModelDef::DieStyle::None;
        else Bad(where, "\"die\" is not tip, flatten or none");
      }
      if (const Json* clips = Opt(m, "clips")) {
        const std::string cw = where + ": clips";
        if (!clips->is_object()) Bad(cw, "is not an object");
        if (std::optional<std::string> param = TextOf(*clips, "param", cw)) def.param = *param;
        if (const Json* v = Opt(*clips, "values")) {
          if (!v->is_array()) Bad(cw, "\"values\" is not a list");
          for (const Json& c : *v) def.values.push_back(ClipNamed(c, cw));
        }
        if (const Json* t = Opt(*clips, "triggers")) {
          if (!t->is_object()) Bad(cw, "\"triggers\" is not an object");
          for (auto ti = t->begin(); ti != t->end(); ++ti) def.triggers[ti.key()] = ClipNamed(*ti, cw);
        }
      }
      const Json* parts = Opt(m, "parts");
      if (!parts || !parts->is_array() || parts->empty()) Bad(where, "has no \"parts\" list");
      for (std::size_t pi = 0; pi < parts->size(); ++pi) {
        const Json& p = (*parts)[pi];
        // Errors count parts from 1 until the name is read, then use the name: "part 3" becomes
        // "part leg".
        std::string pw = where + ": part " + std::to_string(pi + 1);
        if (!p.is_object()) Bad(pw, "is not an object");
        ModelPart part;
        if (const Json* n = Opt(p, "name"); n && n->is_string()) {
          part.name = n->get<std::string>();
          pw = where + ": part " + part.name;
        }
        part.pivot = Vec3Of(p, "pivot", pw, {0, 0, 0});
        part.tuck = Number(p, "tuck", pw, 0);
        if (const Json* swing = Opt(p, "swing")) {
          if (!swing->is_object()) Bad(pw, "\"swing\" is not an object");
          part.axis = Vec3Of(*swing, "axis", pw + ": swing", {1, 0, 0});
          // Must come before normalize, which would divide by a length of zero and fill the axis
          // with NaN.
          if (glm::length(part.axis) < 1e-6f) Bad(pw + ": swing", "\"axis\" has no length");
          part.axis = glm::normalize(part.axis);
          part.amplitude = Number(*swing, "amp", pw + ": swing", 0);
          part.phase = Number(*swing, "phase", pw + ": swing", 0);
        }
        const Json* list = Opt(p, "shapes");
        if (!list || !list->is_array() || list->empty()) Bad(pw, "has no \"shapes\" list");
        MeshData partMesh;
        for (std::size_t si = 0; si < list->size(); ++si) {
          const Json& s = (*list)[si];
          const std::string sw = pw + ": shape " + std::to_string(si + 1);
          if (!s.is_object()) Bad(sw, "is not an object");
          std::uint32_t color = 0xffffffffu;
          if (const std::optional<std::string> c = TextOf(s, "color", sw)) {
            const std::string& name = *c;
            // The palette is asked first, so an entry wins over reading the same text as a literal
            // "#RRGGBB" colour.
            auto pal = palette_.find(name);
            if (pal != palette_.end()) color = pal->second;
            else if (!ParseVertexColor(name.c_str(), color)) Bad(sw, "unknown colour \"" + name + "\"");
          }
          MeshData shape = ShapeMesh(s, sw);
          const glm::mat4 place = Placement(s, sw);
          // The 0 is a provisional part index; addPart sets the real one when the finished part
          // joins the model.
          partMesh.Append(shape, place, color, 0);
          if (const Json* mirror = Opt(s, "mirror"); mirror && mirror->is_boolean() && mirror->get<bool>()) {
            // The copy is placed in a mesh of its own before mirroring, because MirrorX works on
            // the whole mesh and would flip the part's other shapes too. Mirroring after placement
            // means a shape at x = 0.3 gets its twin at x = -0.3.
            MeshData copy;
            copy.Append(shape, place, color, 0);
            copy.MirrorX();
            partMesh.Append(copy, glm::mat4(1), color, 0);
          }
        }
        // Adds a part and its mesh together, so that a vertex's part index stays equal to the
        // part's place in def.parts. A mirrored part takes two places: eight of them fill the
        // limit of 16.
        auto addPart = [&](const ModelPart& mp, const MeshData& mesh) {
          if (def.parts.size() >= static_cast<std::size_t>(ModelDef::kMaxParts))
            Bad(pw, "is one part too many (at most " + std::to_string(ModelDef::kMaxParts) + ")");
          const int index = static_cast<int>(def.parts.size());
          def.parts.push_back(mp);
          // Vertex colours were set per shape; keep them while marking the part.
          const std::size_t start = def.mesh.vertices.size();
          // Append paints everything it adds in one colour, here 0, so the loop below copies the
          // real colours back. That relies on the new vertices starting at `start`, in the same
          // order as in `mesh`.
          def.mesh.Append(mesh, glm::mat4(1), 0, index);
          for (std::size_t i = 0; i < mesh.vertices.size(); ++i) def.mesh.vertices[start + i].color = mesh.vertices[i].color;
        };
        addPart(part, partMesh);
        // A mirrored part: the same shapes on the other side of x = 0, swinging with its own phase.
        if (const Json* mirror = Opt(p, "mirror")) {
          if (!mirror->is_object()) Bad(pw, "\"mirror\" is not an object");
          ModelPart twin = part;
          if (const Json* n = Opt(*mirror, "name"); n && n->is_string()) twin.name = n->get<std::string>();
          twin.pivot.x = -twin.pivot.x;
          // Mirroring in x reverses turns about y and z but not about x. An arm swinging outwards
          // about (0, 0, 1) gets a twin about (0, 0, -1), which also swings outwards; legs
          // swinging about (1, 0, 0) keep their axis.
          twin.axis = {twin.axis.x, -twin.axis.y, -twin.axis.z};
          // Without a phase of its own the twin moves in step with the part. A phase half a cycle
          // away, such as 0.5 against 0, makes the sine change sign, so two legs swing in
          // opposition.
          twin.phase = Number(*mirror, "phase", pw + ": mirror", part.phase);
          MeshData copy = partMesh;
          copy.MirrorX();
          addPart(twin, copy);
        }
      }
      // The bounds need the complete mesh, twins included, so this waits until the last part is
      // in.
      def.mesh.Bounds(def.boundsMin, def.boundsMax);
      // Only a finished model is stored: a fault above leaves no half-built entry, while models
      // stored before it remain.
      models_.emplace(def.name, std::move(def));
    }
  });
}

// Stops at the first fault, with `error` set by whichever step failed. Meant to run once per
// library, since a second run would meet its own models and refuse them as defined twice.
bool ModelLibrary::Load(std::string& error) {
  const std::string indexName = "models/index.json";
  auto index = Assets::Read(indexName, error);
  if (!index) return false;
  std::vector<std::string> files;
  std::string palette;
  const bool read = ReadJson(indexName, *index, error, [&](const Json& doc) {
    if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array())
      Bad(indexName, "has no \"files\" list");
    for (const Json& f : doc["files"]) {
      if (!f.is_string()) Bad(indexName, "a file name is not a text");
      files.push_back(f.get<std::string>());
    }
    palette = TextOf(doc, "palette", indexName).value_or("");
  });
  if (!read) return false;
  // The palette is optional, but it must be loaded before any model file: a colour name missing
  // from palette_ at parse time is refused as unknown.
  if (!palette.empty()) {
    auto text = Assets::Read(palette, error);
    if (!text || !LoadPalette(palette, *text, error)) return false;
  }
  for (const std::string& f : files) {
    auto text = Assets::Read(f, error);
    if (!text || !LoadFile(f, *text, error)) return false;
  }
  return true;
}

// The name must match exactly, case included; null means there is no such model. The pointer stays
// good while further files load, because a std::map does not move its entries.
const ModelDef* ModelLibrary::Find(const std::string& name) const {
  auto it = models_.find(name);
  return it == models_.end() ? nullptr : &it->second;
}

MeshRenderer::MeshRenderer() {
  // A static local is initialised once, so the type is registered when the first renderer is made
  // and later ones skip it. The comma expression supplies a value for `once` whatever Register
  // returns.
  static const bool once = (TypeRegistry::Register<MeshRenderer>(), true);
  (void)once;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("model", &MeshRenderer::model);
  t.Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace ds
