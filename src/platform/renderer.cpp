#include "platform/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/renderer_ui.h"

namespace ds {
namespace {

// --- shaders: one body each, the first line decides the language --------------------------------

// The models are flat-shaded (every face has its own vertices and normal), so the light of a face
// is the same at its corners as inside it: light and fog are worked out per vertex, and a pixel
// only blends what it is handed. On a software renderer the pixels are the frame's cost; each
// variant is its own program (SHADOW, BLOB, STILL) rather than a uniform branch, because the
// software renderer runs both sides of a branch for every pixel.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iTint;
layout(location = 9) in vec4 iAnim;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
// Fog as a function of the depth along the view: dot(world, xyz) + w, 0 at the fog's start and 1
// at its end. Depth is linear over a face, so the corners' values interpolate exactly.
uniform vec4 uFog;
#ifdef SHADOW
uniform mat4 uLight;
flat out vec3 vSun;
out vec4 vLightPos;
#endif
#ifndef STILL
uniform vec4 uPivot[16];
uniform vec4 uAxis[16];
uniform float uTuck[16];
uniform vec2 uRates;
#endif
// A face's light is one colour (flat faces), so it is handed to its pixels as it is, not blended
// between the corners.
#ifdef BLOB
flat out vec4 vColor;
out vec2 vAcross;  // where on the blob's square, -0.5..0.5 each way
#else
flat out vec3 vColor;
#endif
out float vFog;
vec3 turn(vec3 v, vec3 axis, float a) {
  float c = cos(a), s = sin(a);
  return v * c + cross(axis, v) * s + axis * dot(axis, v) * (1.0 - c);
}
#ifndef STILL
// A part's turn in a clip at time t: idle breathes, walk and run swing, jump holds the tuck.
float swing(int clip, int part, float t) {
  float amp = 0.0, rate = 0.0, tuck = 0.0;
  if (clip == 0) { amp = 0.12; rate = 0.5; }
  else if (clip == 1) { amp = 1.0; rate = uRates.x; }
  else if (clip == 2) { amp = 1.5; rate = uRates.y; }
  else if (clip == 3) { tuck = 1.0; }
  return radians(uPivot[part].w * amp * sin(6.2831853 * (rate * t + uAxis[part].w)) + uTuck[part] * tuck);
}
#endif
void main() {
#ifdef STILL
  vec3 p = aPos;
  vec3 n = aNormal;
#else
  int part = int(aPart + 0.5);
  // The pose fades from the clip before (iAnim.z) to the clip now (iAnim.x) by iAnim.w.
  float angle = mix(swing(int(iAnim.z + 0.5), part, iAnim.y), swing(int(iAnim.x + 0.5), part, iAnim.y), iAnim.w);
  vec3 axis = uAxis[part].xyz;
  vec3 p = turn(aPos - uPivot[part].xyz, axis, angle) + uPivot[part].xyz;
  vec3 n = turn(aNormal, axis, angle);
#endif
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 world = m * vec4(p, 1.0);
  vFog = dot(world.xyz, uFog.xyz) + uFog.w;
  gl_Position = uViewProj * world;
#ifdef BLOB
  vColor = iTint;
  vAcross = aPos.xz;
#else
  float diffuse = max(dot(normalize(mat3(m) * n), -uSunDir), 0.0);
  vec3 base = aColor.rgb * iTint.rgb;
  const vec3 ambient = vec3(0.46, 0.48, 0.54), sun = vec3(0.70, 0.66, 0.58);
#ifdef SHADOW
  vColor = base * (ambient + sun * diffuse * 0.15);
  vSun = base * sun * diffuse * 0.85;
  vLightPos = uLight * world;
#else
  vColor = base * (ambient + sun * diffuse);
#endif
#endif
}
)";

const char* kLitFragment = R"(
#ifdef BLOB
flat in vec4 vColor;
in vec2 vAcross;
#else
flat in vec3 vColor;
#endif
in float vFog;
#ifdef SHADOW
flat in vec3 vSun;
in vec4 vLightPos;
uniform highp sampler2DShadow uShadowMap;
#endif
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  float f = clamp(vFog, 0.0, 1.0);
#ifdef BLOB
  // A disc, dark in its middle and fading out towards its rim.
  float edge = 1.0 - smoothstep(0.3, 0.5, length(vAcross));
  fragColor = vec4(vColor.rgb, vColor.a * edge * (1.0 - f));
#else
  vec3 c = vColor;
#ifdef SHADOW
  // One compared, linearly filtered look-up: the four nearest depths, blended.
  vec3 l = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  float s = 1.0;
  if (l.x > 0.0 && l.x < 1.0 && l.y > 0.0 && l.y < 1.0 && l.z < 1.0) s = texture(uShadowMap, vec3(l.xy, l.z - 0.002));
  c += vSun * s;
#endif
  fragColor = vec4(mix(c, uFogColor, f), 1.0);
#endif
}
)";

const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr int kShadowSize = 1024;
constexpr float kShadowHalf = 60;     // the shadow map covers this far around the camera's focus
constexpr float kShadowFocus = 30;    // the focus lies this far ahead of the camera, on the ground
const Vector3 kSunDir = glm::normalize(Vector3{-0.45f, -1.0f, -0.35f});
const Vector3 kSky{0.62f, 0.80f, 0.95f};
constexpr float kFogStart = 110, kFogEnd = 320;
// Small things are not drawn far away, where they would be a pixel or two: radius -> distance.
constexpr std::array<std::pair<float, float>, 3> kDetailDistance{{{1.0f, 100.0f}, {3.0f, 180.0f}, {8.0f, 270.0f}}};
// From far above (the maps), a model smaller than this is drawn as the top of its bounds, in its
// colour seen from above.
constexpr float kMapStandInRadius = 40;
// A moving model at least this large (radius) casts its own shape into the shadow map.
constexpr float kFigureCasterRadius = 2.5f;
// A still model larger than this (radius) is cut into cells of this size, each culled on its own.
constexpr float kCutRadius = 150, kCellSize = 80;
constexpr float kBlobAlpha = 0.5f;
// Just over the highest layer of the ground (the lawns' tops), so a blob shows on every layer.
constexpr float kBlobHeight = 0.07f;
constexpr double kTipSeconds = 0.45;
constexpr double kJumpSeconds = 1.0;
// Moving faster than this (world units per second) walks, faster still runs.
constexpr float kWalkSpeed = 0.4f, kRunSpeed = 5.0f;

glm::mat4 ViewOf(const Camera& c) {
  const glm::mat4 rot = glm::mat4_cast(glm::inverse(c.transform().rotation()));
  // The camera looks along its +z; GL's eye looks along -z with the same x and y.
  return glm::scale(glm::mat4(1), {1, 1, -1}) * rot * glm::translate(glm::mat4(1), -c.transform().position());
}

glm::mat4 ProjectionOf(const Camera& c) {
  const float aspect = c.aspect();
  if (c.orthographic) {
    const float h = c.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, c.nearClipPlane, c.farClipPlane);
  }
  return glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearClipPlane, c.farClipPlane);
}

struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
  }
  bool Sees(const Vector3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Cuts a mesh into square cells of the x-z plane by where each triangle's middle lies; triangles
// larger than a cell go last, in a group of their own. Within a cell the mesh's order is kept (a
// ground listed top layer first stays so). Returns the indices cell by cell and fills `chunks`
// (ranges of the returned indices, with their bounds).
template <typename Chunk>
std::vector<std::uint32_t> CutIntoCells(const MeshData& m, float cell, std::vector<Chunk>& chunks) {
  std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
  std::vector<std::size_t> large;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vector3 lo(1e30f), hi(-1e30f);
    for (std::size_t k = 0; k < 3; ++k) {
      lo = glm::min(lo, m.vertices[m.indices[t + k]].position);
      hi = glm::max(hi, m.vertices[m.indices[t + k]].position);
    }
    if (hi.x - lo.x > cell || hi.z - lo.z > cell) {
      large.push_back(t);
      continue;
    }
    const Vector3 mid = (lo + hi) * 0.5f;
    cells[{static_cast<int>(std::floor(mid.x / cell)), static_cast<int>(std::floor(mid.z / cell))}].push_back(t);
  }
  std::vector<std::uint32_t> out;
  auto emit = [&](const std::vector<std::size_t>& tris) {
    Chunk c;
    c.first = static_cast<unsigned>(out.size());
    Vector3 lo(1e30f), hi(-1e30f);
    for (std::size_t t : tris)
      for (std::size_t k = 0; k < 3; ++k) {
        out.push_back(m.indices[t + k]);
        lo = glm::min(lo, m.vertices[m.indices[t + k]].position);
        hi = glm::max(hi, m.vertices[m.indices[t + k]].position);
      }
    c.count = static_cast<unsigned>(out.size()) - c.first;
    c.centre = (lo + hi) * 0.5f;
    c.radius = glm::length(hi - lo) * 0.5f;
    chunks.push_back(c);
  };
  for (const auto& [key, tris] : cells) emit(tris);
  if (!large.empty()) emit(large);
  return out;
}

// The colour a model shows from far above: its faces' colours weighted by how much of each faces
// up (area times the upward part of its normal); a model with no face up, by area alone.
Vector3 SeenFromAbove(const MeshData& m) {
  Vector3 up{0, 0, 0}, all{0, 0, 0};
  float upWeight = 0, allWeight = 0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const MeshVertex& a = m.vertices[m.indices[t]];
    const Vector3 n = glm::cross(m.vertices[m.indices[t + 1]].position - a.position,
                                 m.vertices[m.indices[t + 2]].position - a.position);
    const float area = glm::length(n) / 2;
    if (area <= 0) continue;
    const Vector3 c = Vector3{static_cast<float>(a.color & 0xff), static_cast<float>((a.color >> 8) & 0xff),
                              static_cast<float>((a.color >> 16) & 0xff)} / 255.0f;
    const float facing = std::max(n.y / (2 * area), 0.0f) * area;
    up += c * facing;
    upWeight += facing;
    all += c * area;
    allWeight += area;
  }
  if (upWeight > 0) return up / upWeight;
  return allWeight > 0 ? all / allWeight : Vector3{1, 1, 1};
}

void Upload(std::vector<float>& dst, const glm::mat4& m) {
  const float* f = glm::value_ptr(m);
  dst.insert(dst.end(), f, f + 16);
}

}  // namespace

// What one camera sees: the layers it draws, its cull distances, the fog's end, the detail rule
// and its frustum.
struct Renderer::View {
  const Camera& cam;
  Frustum frustum;
  Vector3 camPos, forward;
  bool perspective;
  View(const Camera& c, const glm::mat4& viewProj)
      : cam(c), frustum(viewProj), camPos(c.transform().position()), forward(c.transform().forward()),
        perspective(!c.orthographic) {}
  bool Sees(const Vector3& centre, float radius, int layer) const {
    if (!cam.SeesLayer(layer)) return false;
    const float depth = glm::dot(centre - camPos, forward);
    const float limit = cam.layerCullDistances[static_cast<std::size_t>(layer)];
    if (limit > 0 && depth - radius > limit) return false;
    if (perspective) {
      // Past the fog's end nothing shows; small things go sooner.
      if (depth - radius > kFogEnd) return false;
      for (auto [r, distance] : kDetailDistance)
        if (radius < r && depth > distance) return false;
    }
    return frustum.Sees(centre, radius);
  }
};

int Renderer::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const int loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

Renderer::Renderer(RendererSettings settings) : settings_(settings) {}

Renderer::~Renderer() {
  ui_.reset();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (chunkVao_) glDeleteVertexArrays(1, &chunkVao_);
  unsigned buffers[] = {vbo_, ibo_, instanceVbo_, chunkIbo_};
  glDeleteBuffers(4, buffers);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  for (unsigned p : {lit_.id, still_.id, litShadow_.id, stillShadow_.id, blob_.id, depth_.id, depthPosed_.id})
    if (p) glDeleteProgram(p);
}

bool Renderer::Compile(Program& p, const char* vertexBody, const char* fragmentBody, std::string& error,
                       const char* defines) {
  const std::string header = std::string(settings_.gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                        : "#version 330 core\n") + defines;
  auto stage = [&](GLenum kind, const char* body) -> unsigned {
    const std::string src = header + body;
    const char* text = src.c_str();
    const unsigned s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("a shader did not compile: ") + log;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  const unsigned vs = stage(GL_VERTEX_SHADER, vertexBody);
  if (!vs) return false;
  const unsigned fs = stage(GL_FRAGMENT_SHADER, fragmentBody);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("a shader program did not link: ") + log;
    return false;
  }
  return true;
}

bool Renderer::Init(std::string& error) {
  if (!models_.Load(error)) return false;
  UploadModels();
  if (settings_.shadowMap) {
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogWarning("the shadow map could not be made; drawing blob shadows instead");
      settings_.shadowMap = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // Models that never move a part skip the posing: on a software renderer every vertex counts.
  // The maps and the icons are drawn without shadows whatever the setting.
  if (!Compile(lit_, kLitVertex, kLitFragment, error)) return false;
  if (!Compile(still_, kLitVertex, kLitFragment, error, "#define STILL\n")) return false;
  if (settings_.shadowMap) {
    if (!Compile(litShadow_, kLitVertex, kLitFragment, error, "#define SHADOW\n")) return false;
    if (!Compile(stillShadow_, kLitVertex, kLitFragment, error, "#define STILL\n#define SHADOW\n")) return false;
    for (Program* prog : {&litShadow_, &stillShadow_}) {
      glUseProgram(prog->id);
      glUniform1i(prog->U("uShadowMap"), 1);
    }
  } else if (!Compile(blob_, kLitVertex, kLitFragment, error, "#define STILL\n#define BLOB\n")) {
    return false;
  }
  if (settings_.shadowMap && (!Compile(depth_, kLitVertex, kDepthFragment, error, "#define STILL\n") ||
                              !Compile(depthPosed_, kLitVertex, kDepthFragment, error)))
    return false;
  ui_ = std::make_unique<UiPainter>(*this);
  return ui_->Init(error);
}

// Every model's mesh in one vertex and one index range, plus the two built-in shapes: the flat
// disc of the blob shadows and the unit box of the shadow map's stand-in casters.
void Renderer::UploadModels() {
  MeshData all;
  auto add = [&](const MeshData& m, unsigned& first, unsigned& count) {
    first = static_cast<unsigned>(all.indices.size());
    const auto base = static_cast<std::uint32_t>(all.vertices.size());
    all.vertices.insert(all.vertices.end(), m.vertices.begin(), m.vertices.end());
    for (std::uint32_t i : m.indices) all.indices.push_back(base + i);
    count = static_cast<unsigned>(m.indices.size());
  };
  for (const auto& [name, def] : models_.models()) {
    GpuModel g;
    g.def = &def;
    g.centre = (def.boundsMin + def.boundsMax) * 0.5f;
    g.radius = glm::length(def.boundsMax - def.boundsMin) * 0.5f;
    g.moves = std::any_of(def.parts.begin(), def.parts.end(), [](const ModelPart& p) { return p.amplitude != 0 || p.tuck != 0; });
    if (g.radius > kCutRadius && !g.moves) {
      MeshData cut = def.mesh;
      cut.indices = CutIntoCells(def.mesh, kCellSize, g.chunks);
      add(cut, g.firstIndex, g.indexCount);
      g.indices.assign(all.indices.begin() + g.firstIndex, all.indices.end());
    } else {
      add(def.mesh, g.firstIndex, g.indexCount);
    }
    g.meanColour = SeenFromAbove(def.mesh);
    gpu_[name] = std::move(g);
  }
  // A unit square facing up: a blob shadow (its shader draws the disc), a thing on the map.
  MeshData square;
  square.Append(shapes::Plate({1, 1}), glm::rotate(glm::mat4(1), glm::radians(-90.0f), {1, 0, 0}), 0xffffffffu, 0);
  add(square, squareFirst_, squareCount_);
  MeshData box = shapes::Box({1, 1, 1});
  add(box, boxFirst_, boxCount_);

  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.vertices.size() * sizeof(MeshVertex)), all.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &instanceVbo_);
  // Two vertex arrays over the same vertices and instance records: the models' indices, and the
  // cells of a cut-up model streamed per draw.
  auto layout = [&](unsigned& vao, unsigned indices) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, part)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (unsigned a = 4; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  };
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_COPY_WRITE_BUFFER, ibo_);  // an index buffer's binding belongs to a vertex array
  glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(all.indices.size() * 4), all.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
  glGenBuffers(1, &chunkIbo_);
  layout(vao_, ibo_);
  layout(chunkVao_, chunkIbo_);
  glBindVertexArray(0);
}

void Renderer::ForgetObjects() { anim_.clear(); }

// This frame's instance records, pointed at by the instance attributes from the buffer's start
// (GLES 3.0 has no base instance, so each draw streams its own records).
void Renderer::StreamInstances(const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  const GLsizei stride = sizeof(Instance);
  for (unsigned a = 0; a < 6; ++a)
    glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(static_cast<std::size_t>(a * 16)));
}

// Which clip a model plays and where in it, and the whole-body motion (bob, tipping over).
void Renderer::Pose(const GameObject& object, const ModelDef& def, Visible& out, double now) {
  glm::mat4& world = out.world;
  AnimState& st = anim_[&object];
  if (st.life.expired() && st.lastTime >= 0) st = AnimState{};
  if (st.lastTime < 0) {
    st.life = object.LifeToken();
    st.lastPosition = object.transform.position();
    st.lastTime = now;
  }
  const Vector3 pos = object.transform.position();
  if (now > st.lastTime) {
    const float dt = static_cast<float>(now - st.lastTime);
    const Vector3 d = pos - st.lastPosition;
    const float instant = glm::length(Vector2(d.x, d.z)) / dt;
    st.speed += (instant - st.speed) * std::min(1.0f, dt * 8);
    st.lastPosition = pos;
    st.lastTime = now;
  }
  float speedScale = 1;
  Clip clip = st.speed > kRunSpeed ? Clip::Run : st.speed > kWalkSpeed ? Clip::Walk : Clip::Idle;
  bool frozen = false;
  const Animator* animator = object.GetComponent<Animator>();
  if (!animator && object.parent()) animator = object.parent()->GetComponent<Animator>();
  if (animator) {
    frozen = !animator->enabled();
    speedScale = animator->speed;
    if (!def.param.empty() && animator->HasParameter(def.param)) {
      const int value = animator->GetInteger(def.param);
      if (value >= 0 && value < static_cast<int>(def.values.size())) clip = def.values[static_cast<std::size_t>(value)];
    }
    for (const auto& [trigger, triggered] : def.triggers) {
      const int count = animator->triggerCount(trigger);
      int& seen = st.triggerCounts[trigger];
      if (count > seen) {
        seen = count;
        if (triggered == Clip::Die && st.dieStart < 0) st.dieStart = now;
        else if (triggered == Clip::Jump) st.clipStart = now, st.clip = static_cast<int>(Clip::Jump);
      }
    }
    if (st.clip == static_cast<int>(Clip::Jump) && now - st.clipStart < kJumpSeconds) clip = Clip::Jump;
  }
  const AnimationPlayer* player = object.GetComponent<AnimationPlayer>();
  if (player)
    if (auto named = ClipPlayedAs(player->currentClip()); named && player->isPlaying()) clip = *named;
  if (st.dieStart >= 0) clip = Clip::Die;
  else if (clip == Clip::Die) st.dieStart = now;  // a clip player's die clip: tips over from now

  const float t = frozen ? 0.0f : static_cast<float>(now) * speedScale;
  const ClipBlend blend = st.fader.Update(clip, now, player);
  out.clip = static_cast<float>(blend.to);
  out.fromClip = static_cast<float>(blend.from);
  out.weight = blend.weight;
  out.time = t;
  auto bob = [&](Clip c) {
    if ((c != Clip::Walk && c != Clip::Run) || frozen) return 0.0f;
    const float rate = c == Clip::Run ? def.runRate : def.walkRate;
    return def.bob * (c == Clip::Run ? 1.6f : 1.0f) * std::fabs(std::sin(3.14159265f * rate * t * 2));
  };
  if (def.bob > 0) {
    const float lift = bob(blend.from) + (bob(blend.to) - bob(blend.from)) * blend.weight;
    if (lift != 0) world = world * glm::translate(glm::mat4(1), {0, lift, 0});
  }
  if (clip == Clip::Die && def.die != ModelDef::DieStyle::None) {
    const float k = static_cast<float>(std::clamp((now - st.dieStart) / kTipSeconds, 0.0, 1.0));
    if (def.die == ModelDef::DieStyle::Flatten) {
      world = world * glm::scale(glm::mat4(1), {1 + 0.3f * k, 1 - 0.85f * k, 1 + 0.3f * k});
    } else {
      const float hw = def.boundsMax.x;
      world = world * glm::translate(glm::mat4(1), {hw, 0, 0}) *
              glm::rotate(glm::mat4(1), -glm::radians(90.0f) * k, {0, 0, 1}) * glm::translate(glm::mat4(1), {-hw, 0, 0});
    }
  }
}

void Renderer::Collect(Engine& engine) {
  visible_.clear();
  for (MeshRenderer* mr : meshes_.Get(engine)) {
    if (!mr->isActiveAndEnabled()) continue;
    auto it = gpu_.find(mr->model);
    if (it == gpu_.end()) {
      if (!missingModels_[mr->model]) {
        missingModels_[mr->model] = true;
        Debug::LogError("renderer: no model named \"" + mr->model + "\" (" + mr->gameObject()->name + ")");
      }
      continue;
    }
    const GameObject& o = *mr->gameObject();
    Visible v;
    v.model = &it->second;
    v.world = o.transform.localToWorldMatrix();
    v.tint = mr->tint;
    v.clip = 0;
    v.time = 0;
    if (it->second.def->parts.size() > 1 || !it->second.def->triggers.empty()) Pose(o, *it->second.def, v, now_);
    v.layer = o.layer;
    v.shadows = mr->castShadows;
    v.mirrored = glm::determinant(glm::mat3(v.world)) < 0;
    v.centre = Vector3(v.world * glm::vec4(it->second.centre, 1));
    const float scale = std::max({glm::length(Vector3(v.world[0])), glm::length(Vector3(v.world[1])),
                                  glm::length(Vector3(v.world[2]))});
    v.radius = it->second.radius * scale;
    visible_.push_back(v);
  }
  // Forget the motion of objects that are gone.
  if (anim_.size() > visible_.size() * 2 + 64)
    std::erase_if(anim_, [](const auto& kv) { return kv.second.life.expired(); });
}

void Renderer::Draw(Engine& engine, int width, int height) {
  draws_ = 0;
  triangles_ = 0;
  now_ = engine.time();
  Collect(engine);

  std::vector<Camera*> cams;
  for (Camera* c : cameras_.Get(engine))
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // A camera that fills the screen and clears it hides everything drawn before it.
  std::size_t first = 0;
  bool covered = false;
  for (std::size_t i = 0; i < cams.size(); ++i) {
    const Rect& v = cams[i]->viewport;
    const bool clears = cams[i]->clearFlags == Camera::ClearFlags::Skybox ||
                        cams[i]->clearFlags == Camera::ClearFlags::SolidColor;
    if (clears && v.x <= 0 && v.y <= 0 && v.x + v.width >= 1 && v.y + v.height >= 1) first = i, covered = true;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (!covered) {
    // Nothing clears the whole screen: start from the sky. (When a camera does, its clear is the
    // only one: on a software renderer a full-screen clear is a pass over every pixel.)
    glClearColor(kSky.x, kSky.y, kSky.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  shadowReady_ = false;
  for (std::size_t i = first; i < cams.size(); ++i) DrawCamera(*cams[i], width, height);

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  ui_->Draw(engine, width, height);
}

void Renderer::DrawCamera(const Camera& cam, int width, int height) {
  const Rect& vp = cam.viewport;
  const int x = static_cast<int>(std::lround(vp.x * width)), y = static_cast<int>(std::lround(vp.y * height));
  const int w = static_cast<int>(std::lround(vp.width * width)), h = static_cast<int>(std::lround(vp.height * height));
  if (w <= 0 || h <= 0) return;
  const glm::mat4 viewProj = ProjectionOf(cam) * ViewOf(cam);
  const View view(cam, viewProj);
  const Vector3 camPos = view.camPos, forward = view.forward;
  const bool perspective = view.perspective;
  std::vector<const Visible*> list, standIns;
  for (const Visible& v : visible_) {
    if (!view.Sees(v.centre, v.radius, v.layer)) continue;
    if (!perspective && v.layer == 0 && v.radius < kMapStandInRadius) standIns.push_back(&v);
    else list.push_back(&v);
  }
  OrderNearFirst(list, camPos, forward);

  const bool shadows = settings_.shadowMap && perspective && !shadowReady_;
  if (shadows) {
    RenderShadowMap(cam);
    shadowReady_ = true;
  }

  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  switch (cam.clearFlags) {
    case Camera::ClearFlags::Skybox:
      glClearColor(kSky.x, kSky.y, kSky.z, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  const bool shadowed = perspective && shadowReady_ && settings_.shadowMap;
  SetView(viewProj, camPos, forward, perspective);
  if (shadowed) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
  }
  DrawInstances(list, shadowed ? Pass::Shadowed : Pass::Lit, &view);
  DrawStandIns(standIns);
  if (!settings_.shadowMap && perspective) DrawBlobs(list);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

// Near things first, so the depth test turns away what they hide before it is shaded: each model's
// instances near to far, the models in the order of their nearest instance, and the ground and
// other things larger than the view last (their centres say nothing of where they are seen).
void Renderer::OrderNearFirst(std::vector<const Visible*>& list, const Vector3& camPos, const Vector3& forward) {
  constexpr float kBackdropRadius = 120;
  std::vector<std::pair<float, const Visible*>> byDepth;
  byDepth.reserve(list.size());
  for (const Visible* v : list) {
    const float depth = glm::dot(v->centre - camPos, forward);
    byDepth.emplace_back(v->radius > kBackdropRadius ? 1e9f + depth : depth, v);
  }
  std::sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Each run's place: where its model (and handedness) first comes in the near-to-far order.
  std::unordered_map<const void*, int> rank[2];
  for (const auto& [depth, v] : byDepth) rank[v->mirrored].try_emplace(v->model, static_cast<int>(rank[0].size() + rank[1].size()));
  list.clear();
  for (const auto& [depth, v] : byDepth) list.push_back(v);
  std::stable_sort(list.begin(), list.end(), [&](const Visible* a, const Visible* b) {
    return rank[a->mirrored].at(a->model) < rank[b->mirrored].at(b->model);
  });
}

// Every program that draws this camera's view, told where it is.
void Renderer::SetView(const glm::mat4& viewProj, const Vector3& camPos, const Vector3& forward, bool fog) {
  // Fog by depth along the view: 0 at its start, 1 at its end; the maps have none.
  glm::vec4 fogPlane{0, 0, 0, -1};
  if (fog) {
    const float k = 1 / (kFogEnd - kFogStart);
    fogPlane = {forward * k, -(glm::dot(camPos, forward) + kFogStart) * k};
  }
  for (Program* prog : {&still_, &lit_, &stillShadow_, &litShadow_, &blob_}) {
    if (!prog->id) continue;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(prog->U("uSunDir"), 1, glm::value_ptr(kSunDir));
    glUniform3fv(prog->U("uFogColor"), 1, glm::value_ptr(kSky));
    glUniform4fv(prog->U("uFog"), 1, glm::value_ptr(fogPlane));
    if (prog == &stillShadow_ || prog == &litShadow_)
      glUniformMatrix4fv(prog->U("uLight"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  }
}

// One instanced draw per model: each run of the ordered list shares a model and a handedness.
// Faces turned away are not drawn: every shape of the kit is closed. A camera's view turns the
// handedness over (it looks along +z), so there front faces wind clockwise on the screen; GL's
// own look-at (the sun's view, the icons) keeps it; a mirrored placement turns it again. The
// shadow map takes the casters' far sides (see RenderShadowMap).
void Renderer::DrawInstances(const std::vector<const Visible*>& list, Pass pass, const View* view) {
  glBindVertexArray(vao_);
  glEnable(GL_CULL_FACE);
  glCullFace(pass == Pass::Caster ? GL_FRONT : GL_BACK);
  const bool turned = pass == Pass::Lit || pass == Pass::Shadowed;
  std::vector<float> data;
  std::size_t i = 0;
  while (i < list.size()) {
    const GpuModel* model = list[i]->model;
    const bool mirrored = list[i]->mirrored;
    std::size_t j = i;
    data.clear();
    for (; j < list.size() && list[j]->model == model && list[j]->mirrored == mirrored; ++j) {
      const Visible& v = *list[j];
      Upload(data, v.world);
      data.insert(data.end(), {v.tint.x, v.tint.y, v.tint.z, 1, v.clip, v.time, v.fromClip, v.weight});
    }
    const auto count = static_cast<GLsizei>(j - i);
    const bool moves = model->moves;
    Program& prog = pass == Pass::Shadowed ? (moves ? litShadow_ : stillShadow_)
                    : pass == Pass::Caster ? (moves ? depthPosed_ : depth_)
                                           : (moves ? lit_ : still_);
    glUseProgram(prog.id);
    glFrontFace(turned != mirrored ? GL_CW : GL_CCW);
    if (moves) {
      const ModelDef& def = *model->def;
      float pivot[64] = {}, axis[64] = {}, tuck[16] = {};
      for (std::size_t p = 0; p < def.parts.size() && p < 16; ++p) {
        const ModelPart& mp = def.parts[p];
        pivot[p * 4] = mp.pivot.x, pivot[p * 4 + 1] = mp.pivot.y, pivot[p * 4 + 2] = mp.pivot.z;
        pivot[p * 4 + 3] = mp.amplitude;
        axis[p * 4] = mp.axis.x, axis[p * 4 + 1] = mp.axis.y, axis[p * 4 + 2] = mp.axis.z, axis[p * 4 + 3] = mp.phase;
        tuck[p] = mp.tuck;
      }
      glUniform4fv(prog.U("uPivot"), 16, pivot);
      glUniform4fv(prog.U("uAxis"), 16, axis);
      glUniform1fv(prog.U("uTuck"), 16, tuck);
      glUniform2f(prog.U("uRates"), def.walkRate, def.runRate);
    }
    if (!model->chunks.empty()) {
      for (std::size_t k = i; k < j; ++k) DrawChunks(*list[k], view);
      glBindVertexArray(vao_);
      i = j;
      continue;
    }
    StreamInstances(data);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(model->indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(model->firstIndex) * 4), count);
    CountDraw(static_cast<long>(model->indexCount / 3) * count);
    i = j;
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// The cells of a cut-up model that the view sees, in one draw of their indices.
void Renderer::DrawChunks(const Visible& v, const View* view) {
  const GpuModel& model = *v.model;
  const float scale = model.radius > 0 ? v.radius / model.radius : 1;
  chunkBatch_.clear();
  for (const GpuModel::Chunk& c : model.chunks) {
    const Vector3 centre = Vector3(v.world * glm::vec4(c.centre, 1));
    if (view && !view->Sees(centre, c.radius * scale, v.layer)) continue;
    chunkBatch_.insert(chunkBatch_.end(), model.indices.begin() + c.first, model.indices.begin() + c.first + c.count);
  }
  if (chunkBatch_.empty()) return;
  std::vector<float> data;
  Upload(data, v.world);
  data.insert(data.end(), {v.tint.x, v.tint.y, v.tint.z, 1, v.clip, v.time, 0, 0});
  glBindVertexArray(chunkVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunkIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunkBatch_.size() * 4), chunkBatch_.data(), GL_STREAM_DRAW);
  StreamInstances(data);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(chunkBatch_.size()), GL_UNSIGNED_INT, nullptr, 1);
  CountDraw(static_cast<long>(chunkBatch_.size() / 3));
}

// Everything small seen from far above as the top of its bounds in its model's colour, in one
// draw: from straight above a box shows nothing but its top.
void Renderer::DrawStandIns(const std::vector<const Visible*>& list) {
  if (list.empty()) return;
  std::vector<float> data;
  for (const Visible* v : list) {
    const GpuModel* model = v->model;
    const Vector3 size = glm::max(model->def->boundsMax - model->def->boundsMin, Vector3(0.05f));
    const Vector3 top{model->centre.x, model->def->boundsMax.y, model->centre.z};
    Upload(data, v->world * glm::translate(glm::mat4(1), top) * glm::scale(glm::mat4(1), {size.x, 1, size.z}));
    const Vector3 c = model->meanColour * v->tint;
    data.insert(data.end(), {c.x, c.y, c.z, 1, 0, 0, 0, 0});
  }
  glUseProgram(still_.id);
  glBindVertexArray(vao_);
  // Two-sided, so a mirrored placement needs no care.
  glDisable(GL_CULL_FACE);
  StreamInstances(data);
  // White squares: the tint is the whole colour.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(squareCount_), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(squareFirst_) * 4), static_cast<GLsizei>(list.size()));
  CountDraw(static_cast<long>(squareCount_ / 3) * static_cast<long>(list.size()));
  glBindVertexArray(0);
}

// Soft dark discs under everything that casts shadows, in one draw, when there is no shadow map:
// each a square whose shader draws the disc (two triangles where a round mesh takes dozens).
void Renderer::DrawBlobs(const std::vector<const Visible*>& list) {
  std::vector<float> data;
  long n = 0;
  for (const Visible* v : list) {
    if (!v->shadows) continue;
    const Vector3 size = v->model->def->boundsMax - v->model->def->boundsMin;
    const float sx = glm::length(Vector3(v->world[0])), sz = glm::length(Vector3(v->world[2]));
    const float d = std::max(size.x * sx, size.z * sz) * 1.1f;
    if (d > 30) continue;  // buildings stand on their own shade
    const Vector3 at{v->world[3].x, kBlobHeight, v->world[3].z};
    Upload(data, glm::translate(glm::mat4(1), at) * glm::scale(glm::mat4(1), {d, 1, d}));
    data.insert(data.end(), {0.05f, 0.07f, 0.05f, kBlobAlpha, 0, 0, 0, 0});
    ++n;
  }
  if (!n) return;
  glUseProgram(blob_.id);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  StreamInstances(data);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(squareCount_), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(squareFirst_) * 4), static_cast<GLsizei>(n));
  CountDraw(static_cast<long>(squareCount_ / 3) * n);
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The sun's view of the ground around where the camera looks, with every caster as its box.
void Renderer::RenderShadowMap(const Camera& cam) {
  const Vector3 camPos = cam.transform().position();
  Vector3 f = cam.transform().forward();
  f.y = 0;
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : Vector3{0, 0, 1};
  const Vector3 focus{camPos.x + f.x * kShadowFocus, 0, camPos.z + f.z * kShadowFocus};
  const glm::mat4 view = glm::lookAt(focus - kSunDir * 150.0f, focus, {0, 1, 0});
  const glm::mat4 proj = glm::ortho(-kShadowHalf, kShadowHalf, -kShadowHalf, kShadowHalf, 1.0f, 400.0f);
  lightViewProj_ = proj * view;
  const Frustum frustum(lightViewProj_);
  // Most casters stand in as their bounds' box; a large moving figure (the dinosaur, a wind fan)
  // casts its own posed mesh, whose shadow a box would turn into a block.
  std::vector<const Visible*> casters, figures;
  for (const Visible& v : visible_)
    if (v.shadows && frustum.Sees(v.centre, v.radius))
      (v.model->moves && v.model->radius >= kFigureCasterRadius ? figures : casters).push_back(&v);
  std::sort(figures.begin(), figures.end(), [](const Visible* a, const Visible* b) { return a->model < b->model; });

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  // The boxes' far sides: a model's own surfaces lie in front of them, so a caster does not
  // shade itself, while everything behind it still does.
  for (Program* prog : {&depth_, &depthPosed_}) {
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->U("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  }
  DrawInstances(figures, Pass::Caster, nullptr);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glUseProgram(depth_.id);
  // Every other caster is the same box, sized by its model: one draw.
  std::vector<float> data;
  for (const Visible* v : casters) {
    const GpuModel* model = v->model;
    const Vector3 size = glm::max(model->def->boundsMax - model->def->boundsMin, Vector3(0.05f));
    Upload(data, v->world * glm::translate(glm::mat4(1), model->centre) * glm::scale(glm::mat4(1), size));
    data.insert(data.end(), {1, 1, 1, 1, 0, 0, 0, 0});
  }
  if (!casters.empty()) {
    glBindVertexArray(vao_);
    StreamInstances(data);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(boxCount_), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(boxFirst_) * 4),
                            static_cast<GLsizei>(casters.size()));
    CountDraw(static_cast<long>(boxCount_ / 3) * static_cast<long>(casters.size()));
    glBindVertexArray(0);
  }
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawModelIcon(const ModelDef& def, float aspect) {
  auto it = gpu_.find(def.name);
  if (it == gpu_.end()) return;
  const GpuModel& g = it->second;
  // A three-quarter view from the front left and above, framing the model's bounds.
  const float r = std::max(g.radius, 0.1f);
  const Vector3 dir = glm::normalize(Vector3{-0.7f, 0.55f, 1.0f});
  const glm::mat4 view = glm::lookAt(g.centre + dir * r * 3.0f, g.centre, {0, 1, 0});
  const glm::mat4 proj = glm::ortho(-r * aspect, r * aspect, -r, r, 0.01f, r * 6);
  const glm::mat4 vp = proj * view;
  glEnable(GL_DEPTH_TEST);
  SetView(vp, g.centre + dir * r * 3.0f, -dir, false);
  Visible v;
  v.model = &g;
  v.world = glm::mat4(1);
  v.tint = {1, 1, 1};
  v.clip = v.time = 0;
  v.layer = 0;
  v.shadows = v.mirrored = false;
  v.centre = g.centre;
  v.radius = g.radius;
  std::vector<const Visible*> list{&v};
  DrawInstances(list, Pass::Icon, nullptr);
  glDisable(GL_CULL_FACE);
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's first row is the bottom one.
  std::vector<std::uint8_t> flipped(rows.size());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(&flipped[static_cast<std::size_t>(y) * stride], &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
  return flipped;
}

}  // namespace ds
