/*
 * Builds flat-shaded triangle meshes from simple shapes and joins them into larger ones. Each
 * shape hands its corners to `Face`, directly or through `Triangle` and `Frustum`, and `Face`
 * gives every polygon its own vertices and one normal computed from the corner order. That order
 * therefore decides both the lighting and which side counts as outside, so a change to it must
 * keep the faces pointing outwards. New faces are white and belong to part 0 until
 * `MeshData::Append` copies them into another mesh with a placement, a colour and a part index.
 * Nothing is remembered between calls, so equal arguments give equal meshes.
 */
#include "platform/shape_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace ds {
namespace {

constexpr float kPi = 3.14159265358979f;

// One flat face: a fan over its corners (given counter-clockwise seen from outside).
void Face(MeshData& m, std::initializer_list<Vector3> corners) {
  std::vector<Vector3> c(corners);
  if (c.size() < 3) return;
  // The first three corners normally give the normal. If they lie on one line, later corners are
  // tried, still with the edge from corner 0 to corner 1, so those two must not coincide.
  Vector3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
  for (std::size_t i = 3; i < c.size() && glm::length(n) < 1e-9f; ++i) n = glm::cross(c[1] - c[0], c[i] - c[0]);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // a face with no area draws nothing
  n /= len;
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vector3& p : c) m.vertices.push_back({p, n, 0xffffffffu, 0});
  // Five corners give (0,1,2), (0,2,3) and (0,3,4), offset by `base`. All triangles start at
  // corner 0, so the outline has to be convex.
  for (std::uint32_t i = 1; i + 1 < c.size(); ++i) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

void Triangle(MeshData& m, const Vector3& a, const Vector3& b, const Vector3& c) { Face(m, {a, b, c}); }

// A box between two y levels whose bottom and top rectangles may differ (half sizes in x, z).
MeshData Frustum(float y0, float y1, Vector2 bottom, Vector2 top) {
  MeshData m;
  // Corner i of `b` and corner i of `t` belong to the same upright edge, which lets the loop below
  // join the sides by index, with the modulo closing the ring from 3 back to 0.
  const Vector3 b[4] = {{-bottom.x, y0, -bottom.y}, {bottom.x, y0, -bottom.y}, {bottom.x, y0, bottom.y}, {-bottom.x, y0, bottom.y}};
  const Vector3 t[4] = {{-top.x, y1, -top.y}, {top.x, y1, -top.y}, {top.x, y1, top.y}, {-top.x, y1, top.y}};
  Face(m, {b[0], b[1], b[2], b[3]});  // bottom, facing down
  Face(m, {t[3], t[2], t[1], t[0]});  // top, facing up
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // If the top shrinks to a point, t[i] and t[j] coincide, yet the first three corners still
    // span an area and give the side its normal.
    Face(m, {b[j], b[i], t[i], t[j]});
  }
  return m;
}

float Hash(std::uint32_t x) {
  // Unsigned arithmetic wraps, so an input gives the same value on every run. A float holds the 24
  // bits kept at the end exactly, and the result lies between 0 and 1, both included.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0xffffff);
}

// Twice the signed area of the triangle: positive for a counter-clockwise turn, zero for points in
// line. (0,0), (2,0), (0,3) gives 2 * 3 - 0 = 6.
float Cross2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an outline corner that
// only touches a candidate ear blocks it too.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping: enough for the small outlines designers write (fins, crests, plates).
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vector2>& pts) {
  // The result holds indices into `pts`, which must run counter-clockwise. For a square, corner 0
  // is cut off first as (3,0,1), and the remaining corners form (1,2,3).
  std::vector<std::array<int, 3>> out;
  std::vector<int> left(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) left[i] = static_cast<int>(i);
  std::size_t guard = 0;
  while (left.size() > 3 && guard++ < pts.size() * pts.size()) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      // A corner that turns right or runs straight on cannot be an ear.
      if (Cross2(pts[a], pts[b], pts[c]) <= 0) continue;
      bool empty = true;
      for (int k : left)
        if (k != a && k != b && k != c && InTriangle(pts[k], pts[a], pts[b], pts[c])) empty = false;
      if (!empty) continue;
      out.push_back({a, b, c});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      // The erase shifted the later entries and gave two corners new neighbours, so the search
      // restarts from the front.
      break;
    }
    if (!clipped) break;
  }
  if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
  return out;
}

}  // namespace

void MeshData::Append(const MeshData& other, const glm::mat4& placement, std::uint32_t color, int part) {
  // Indices in `other` count from 0 and must be shifted by the vertices already here, so this is
  // read before the first push. `other` must be a different mesh, because it is read while this
  // one grows.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // Under an uneven scale the plain matrix would tilt normals away from their faces; the inverse
  // transpose keeps them perpendicular.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
  // A mirroring placement turns faces inside out; swap the winding back.
  const bool flips = glm::determinant(glm::mat3(placement)) < 0;
  for (const MeshVertex& v : other.vertices) {
    MeshVertex w = v;
    w.position = Vector3(placement * glm::vec4(v.position, 1));
    const Vector3 n = normalMatrix * v.normal;
    w.normal = glm::length(n) > 0 ? glm::normalize(n) : v.normal;
    w.color = color;
    w.part = static_cast<float>(part);
    vertices.push_back(w);
  }
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    const std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
    if (flips) indices.insert(indices.end(), {a, c, b});
    else indices.insert(indices.end(), {a, b, c});
  }
}

void MeshData::MirrorX() {
  for (MeshVertex& v : vertices) {
    v.position.x = -v.position.x;
    v.normal.x = -v.normal.x;
  }
  // Negating one axis reverses the turn of each triangle, and exchanging two of its corners
  // restores it.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

void MeshData::Bounds(Vector3& min, Vector3& max) const {
  if (vertices.empty()) {
    min = max = Vector3(0);
    return;
  }
  // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh lies
  // away from it.
  min = max = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
}

namespace shapes {

MeshData Box(const Vector3& size) { return Taper(size, {1, 1}); }

MeshData Taper(const Vector3& size, Vector2 top) {
  const Vector2 half{size.x / 2, size.z / 2};
  // Size (2, 1, 4) with top (0.5, 0.5) gives half sizes of 1 by 2 at the bottom and 0.5 by 1 at
  // the top.
  return Frustum(-size.y / 2, size.y / 2, half, half * top);
}

MeshData BevelBox(const Vector3& size, float bevel) {
  // For size (3, 6, 9) the limit is 1, so a bevel of 2 becomes 1 and the shrunken faces keep some
  // width.
  const float b = std::clamp(bevel, 0.0f, std::min({size.x, size.y, size.z}) / 3);
  if (b <= 0) return Box(size);
  const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
  MeshData m;
  // The six faces, shrunk by the bevel.
  Face(m, {{-x + b, y, -z + b}, {-x + b, y, z - b}, {x - b, y, z - b}, {x - b, y, -z + b}});
  Face(m, {{-x + b, -y, -z + b}, {x - b, -y, -z + b}, {x - b, -y, z - b}, {-x + b, -y, z - b}});
  Face(m, {{x, -y + b, -z + b}, {x, y - b, -z + b}, {x, y - b, z - b}, {x, -y + b, z - b}});
  Face(m, {{-x, -y + b, -z + b}, {-x, -y + b, z - b}, {-x, y - b, z - b}, {-x, y - b, -z + b}});
  Face(m, {{-x + b, -y + b, z}, {x - b, -y + b, z}, {x - b, y - b, z}, {-x + b, y - b, z}});
  Face(m, {{-x + b, -y + b, -z}, {-x + b, y - b, -z}, {x - b, y - b, -z}, {x - b, -y + b, -z}});
  // The twelve edge strips and eight corner triangles, found by the sign of each axis.
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      for (int sz : {-1, 1}) {
        const Vector3 onX{sx * x, sy * (y - b), sz * (z - b)};
        const Vector3 onY{sx * (x - b), sy * y, sz * (z - b)};
        const Vector3 onZ{sx * (x - b), sy * (y - b), sz * z};
        // Each negative sign mirrors the corner and so reverses its winding; the product tells
        // whether the reversals cancel out.
        if (sx * sy * sz > 0) Triangle(m, onX, onY, onZ);
        else Triangle(m, onX, onZ, onY);
      }
  auto strip = [&](Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1) {
    // Two edges of neighbouring faces; wind so that the normal points away from the centre.
    MeshData tmp;
    Face(tmp, {a0, a1, b1, b0});
    // The midpoint of a0 and b1 is the middle of the strip. Since the box is centred on the
    // origin, it also serves as the outward direction.
    if (!tmp.vertices.empty() && glm::dot(tmp.vertices[0].normal, (a0 + b1) * 0.5f) < 0) Face(m, {a0, b0, b1, a1});
    else Face(m, {a0, a1, b1, b0});
  };
  for (int s1 : {-1, 1})
    for (int s2 : {-1, 1}) {
      // Edges along x (between y and z faces), along y (between x and z), along z (between x and y).
      strip({-x + b, s1 * y, s2 * (z - b)}, {x - b, s1 * y, s2 * (z - b)}, {-x + b, s1 * (y - b), s2 * z},
            {x - b, s1 * (y - b), s2 * z});
      strip({s1 * x, -y + b, s2 * (z - b)}, {s1 * x, y - b, s2 * (z - b)}, {s1 * (x - b), -y + b, s2 * z},
            {s1 * (x - b), y - b, s2 * z});
      strip({s1 * x, s2 * (y - b), -z + b}, {s1 * x, s2 * (y - b), z - b}, {s1 * (x - b), s2 * y, -z + b},
            {s1 * (x - b), s2 * y, z - b});
    }
  // Six faces and twelve strips of two triangles each, plus eight corners, make 44 triangles.
  return m;
}

MeshData Cylinder(float radius, float height, int sides, float topRadius) {
  sides = std::clamp(sides, 3, 32);
  const float rt = topRadius < 0 ? radius : topRadius;
  const float y0 = -height / 2, y1 = height / 2;
  MeshData m;
  // Corner k sits at heading 2 pi k / sides; corners run counter-clockwise seen from above (+y).
  auto at = [&](int k, float r, float y) {
    // Corner 0 lies on +z and the heading grows towards +x: with 4 sides, k = 1 gives (r, y, 0). k
    // may equal `sides`, which comes round to corner 0.
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
    return Vector3{r * std::sin(a), y, r * std::cos(a)};
  };
  for (int k = 0; k < sides; ++k) {
    const int j = k + 1;
    // With almost no top radius the upper corners would coincide, so one triangle to the tip
    // replaces the quad and the top cap is left out below.
    if (rt > 1e-6f) Face(m, {at(k, radius, y0), at(j, radius, y0), at(j, rt, y1), at(k, rt, y1)});
    else Triangle(m, at(k, radius, y0), at(j, radius, y0), {0, y1, 0});
  }
  // Caps: taken in heading order the corners wind counter-clockwise seen from above, so the bottom
  // cap takes them in reverse.
  for (int k = 1; k + 1 < sides; ++k) {
    // Each cap is a fan of sides - 2 triangles, so a six-sided cylinder has 12 + 4 + 4 = 20.
    Triangle(m, at(0, radius, y0), at(k + 1, radius, y0), at(k, radius, y0));
    if (rt > 1e-6f) Triangle(m, at(0, rt, y1), at(k, rt, y1), at(k + 1, rt, y1));
  }
  // Check the winding once against the outward direction and fix the whole mesh if needed.
  if (!m.vertices.empty() && glm::dot(m.vertices[0].normal, Vector3(m.vertices[0].position.x, 0, m.vertices[0].position.z)) < 0) {
    // Reordering the indices does not touch the stored normals, which is why they are negated as
    // well.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    for (MeshVertex& v : m.vertices) v.normal = -v.normal;
  }
  return m;
}

MeshData Sphere(const Vector3& size, int detail, float jitter, std::uint32_t seed) {
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vector3> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (Vector3& v : p) v = glm::normalize(v);
  for (int d = 0; d < std::clamp(detail, 0, 2); ++d) {
    // Neighbouring faces share an edge, and the sorted key lets both find the same midpoint.
    // Separate copies would get different jitter later and open cracks.
    std::map<std::pair<int, int>, int> mid;
    auto middle = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      p.push_back(glm::normalize(p[a] + p[b]));
      return mid[key] = static_cast<int>(p.size() - 1);
    };
    std::vector<std::array<int, 3>> next;
    for (auto [a, b, c] : f) {
      const int ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
      // Three outer triangles and the middle one keep the winding of their parent; 20 faces become
      // 80, then 320.
      next.insert(next.end(), {{a, ab, ca}, {b, bc, ab}, {c, ca, bc}, {ab, bc, ca}});
    }
    f = std::move(next);
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    // The hash is stretched to -1..1, so jitter 0.2 gives factors from 0.8 to 1.2, and a hash of
    // 0.75 gives 1.1.
    const float push = 1 + jitter * (2 * Hash(seed * 7919u + static_cast<std::uint32_t>(i)) - 1);
    p[i] = p[i] * push * (size * 0.5f);
  }
  MeshData m;
  // The icosahedron's faces wind clockwise seen from outside in this listing; take them reversed.
  for (auto [a, b, c] : f) {
    MeshData tri;
    Triangle(tri, p[a], p[b], p[c]);
    // The sum of the corners points from the centre through the face, so a positive dot product
    // means the normal already faces outwards.
    const bool outward = !tri.vertices.empty() && glm::dot(tri.vertices[0].normal, p[a] + p[b] + p[c]) > 0;
    if (outward) Triangle(m, p[a], p[b], p[c]);
    else Triangle(m, p[a], p[c], p[b]);
  }
  return m;
}

MeshData Extrude(const std::vector<Vector2>& outline, float depth) {
  MeshData m;
  if (outline.size() < 3) return m;
  std::vector<Vector2> pts = outline;
  float area = 0;
  // Sums to twice the signed area. A negative total means a clockwise outline, which is reversed
  // because both the ear test and the walls rely on counter-clockwise order.
  for (std::size_t i = 0; i < pts.size(); ++i) area += Cross2({0, 0}, pts[i], pts[(i + 1) % pts.size()]);
  if (area < 0) std::reverse(pts.begin(), pts.end());
  const float z0 = -depth / 2, z1 = depth / 2;
  for (auto [a, b, c] : Triangulate(pts)) {
    Triangle(m, {pts[a], z1}, {pts[b], z1}, {pts[c], z1});  // front, facing +z
    Triangle(m, {pts[a], z0}, {pts[c], z0}, {pts[b], z0});
  }
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // With the outline counter-clockwise, this corner order turns each wall's normal away from the
    // shape.
    Face(m, {{a, z0}, {b, z0}, {b, z1}, {a, z1}});
  }
  return m;
}

MeshData Plate(Vector2 size) {
  MeshData m;
  const float x = size.x / 2, y = size.y / 2;
  Face(m, {{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}});
  return m;
}

}  // namespace shapes

bool ParseVertexColor(const char* text, std::uint32_t& out) {
  // `out` is written only once the whole text has been accepted, so a caller's default survives a
  // failure.
  if (!text || text[0] != '#') return false;
  const std::size_t n = std::strlen(text + 1);
  if (n != 6 && n != 8) return false;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    const char c = text[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  // Six digits fill 24 bits, leaving room for an opaque alpha: "#FF8000" becomes 0xFF8000FF here
  // and 0xFF0080FF in `out`.
  if (n == 6) v = v << 8 | 0xff;
  // v is RRGGBBAA; the vertex format keeps R in the lowest byte.
  out = ((v >> 24) & 0xff) | ((v >> 16) & 0xff) << 8 | ((v >> 8) & 0xff) << 16 | (v & 0xff) << 24;
  return true;
}

}  // namespace ds
