#pragma once
// The OpenGL renderer behind the window (window.h). Private to the engine: only window.cpp and
// the renderer's own files include it.
//
// A frame: every enabled camera on an active object, lowest depth first (a camera whose viewport
// covers the screen hides those below it); per camera one instanced draw per model with visible
// instances (frustum, layer mask and per-layer cull distance decided on the CPU), near things
// first and faces turned away culled, then blob shadows (the shadow map is drawn before the first
// perspective camera); then the interface in one batch over the whole screen. A still model
// larger than a view (the ground) is cut into cells culled on their own. Shaders are written once
// and compiled as GLSL 330 core or GLSL ES 300 by their first line, one program per variant.
// Instance records are streamed each frame: a matrix, a tint, the clip and its time, and the clip
// fading out with the fade's weight. docs/architecture.md says why it is drawn this way.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui.h"

namespace ds {

class Camera;
class UiPainter;

struct RendererSettings {
  bool gles = false;
  bool shadowMap = true;
};

class Renderer {
 public:
  explicit Renderer(RendererSettings settings);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Needs a current GL context. Loads the models, the fonts and the interface pictures.
  bool Init(std::string& error);
  /// Draws the engine's current state into the default framebuffer at w x h pixels.
  void Draw(Engine& engine, int width, int height);
  /// Reads the last drawn frame back (RGBA, top row first).
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  void ForgetObjects();

  int draws() const { return draws_; }
  long triangles() const { return triangles_; }
  bool shadowMap() const { return settings_.shadowMap; }

  // Used by the interface painter.
  struct Program {
    unsigned id = 0;
    std::map<std::string, int, std::less<>> uniforms;
    int U(const char* name);
  };
  /// `defines` go after the language line (such as "#define STILL\n").
  bool Compile(Program& p, const char* vertexBody, const char* fragmentBody, std::string& error,
               const char* defines = "");
  void CountDraw(long tris) { ++draws_; triangles_ += tris; }
  const ModelLibrary& models() const { return models_; }
  /// Draws one model alone into the current framebuffer's viewport (icon pictures).
  void DrawModelIcon(const ModelDef& model, float aspect);

 private:
  struct GpuModel {
    const ModelDef* def = nullptr;
    unsigned firstIndex = 0, indexCount = 0;
    Vector3 centre{0, 0, 0};
    float radius = 1;
    Vector3 meanColour{1, 1, 1};  // what the model looks like from far above, as one box
    bool moves = false;           // some part swings or tucks: drawn with the posing shader
    // A model much larger than a view (the city's ground) is cut into square cells, each culled
    // on its own; the cells seen are drawn in one draw from `indices` (this model's, cell by cell).
    struct Chunk {
      unsigned first = 0, count = 0;  // into `indices`
      Vector3 centre{0, 0, 0};
      float radius = 0;
    };
    std::vector<Chunk> chunks;
    std::vector<std::uint32_t> indices;
  };
  struct Instance {
    float model[16];
    float tint[4];
    float anim[4];  // clip, time, the clip fading out, the weight of the first
  };
  struct AnimState {
    std::weak_ptr<char> life;
    Vector3 lastPosition{0, 0, 0};
    float speed = 0;
    double lastTime = -1;
    std::map<std::string, int> triggerCounts;
    int clip = 0;
    double clipStart = 0;
    double dieStart = -1;
    ClipFader fader;
  };
  struct Visible {
    const GpuModel* model;
    glm::mat4 world;
    Vector3 tint;
    float clip, time;
    float fromClip = 0, weight = 1;  // the clip fading out, and how far `clip` has faded in
    int layer;
    bool shadows;
    bool mirrored;   // the placement turns the model inside out (a negative scale)
    Vector3 centre;  // world centre of the bounds
    float radius;
  };

  struct View;  // what a camera sees (renderer.cpp)
  void Collect(Engine& engine);
  void DrawCamera(const Camera& cam, int width, int height);
  /// One instanced draw per run of the same model (and the same handedness) in `list`.
  /// What a draw of models is for: a camera's view without or with the shadow map, the shadow
  /// map's casters (the sun's view), or a model's picture for the interface.
  enum class Pass { Lit, Shadowed, Caster, Icon };
  /// `view` culls the cells of a cut-up model (null: all of them).
  void DrawInstances(const std::vector<const Visible*>& list, Pass pass, const View* view);
  void DrawChunks(const Visible& v, const View* view);
  void SetView(const glm::mat4& viewProj, const Vector3& camPos, const Vector3& forward, bool fog);
  void DrawBlobs(const std::vector<const Visible*>& list);
  static void OrderNearFirst(std::vector<const Visible*>& list, const Vector3& camPos, const Vector3& forward);
  void DrawStandIns(const std::vector<const Visible*>& list);
  void RenderShadowMap(const Camera& cam);
  void Pose(const GameObject& object, const ModelDef& def, Visible& out, double now);
  void UploadModels();
  void StreamInstances(const std::vector<float>& data);

  RendererSettings settings_;
  ModelLibrary models_;
  std::unordered_map<std::string, GpuModel> gpu_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0, instanceVbo_ = 0;
  unsigned chunkVao_ = 0, chunkIbo_ = 0;  // the cells of a cut-up model, indices streamed per draw
  std::vector<std::uint32_t> chunkBatch_;
  unsigned squareFirst_ = 0, squareCount_ = 0, boxFirst_ = 0, boxCount_ = 0;
  // Posed and still models, each with and without the shadow map; blob shadows; shadow casters.
  Program lit_, still_, litShadow_, stillShadow_, blob_, depth_, depthPosed_;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  glm::mat4 lightViewProj_{1};
  bool shadowReady_ = false;
  std::vector<Visible> visible_;
  std::unordered_map<const GameObject*, AnimState> anim_;
  std::unique_ptr<UiPainter> ui_;
  int draws_ = 0;
  long triangles_ = 0;
  double now_ = 0;
  std::map<std::string, bool, std::less<>> missingModels_;
  ComponentsOfTypeCache<MeshRenderer> meshes_;
  ComponentsOfTypeCache<Camera> cameras_;
};

}  // namespace ds
