#pragma once
// Low-poly meshes made by code from a small kit of shapes, so the game needs no model files.
//
// Every shape is built around its own centre in its own space (y up) with flat faces: each face
// has its own vertices and normal, the faceted look of the game's art. Faces wind counter-clockwise
// seen from outside. Every shape but the plate is closed, so faces turned away need not be drawn. A vertex carries a colour (RGBA, 8 bits each) and the index of the model part
// it belongs to, so one mesh holds every part of a model and the part poses are applied when it is
// drawn.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace ds {

struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  std::uint32_t color = 0xffffffffu;  ///< R in the lowest byte, A in the highest
  float part = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  /// Adds `other` moved by `placement`, painted `color` and marked as part `part`.
  void Append(const MeshData& other, const glm::mat4& placement, std::uint32_t color, int part);
  /// Replaces x by -x (and keeps the faces facing outwards).
  void MirrorX();
  std::size_t triangles() const { return indices.size() / 3; }
  /// Smallest box holding every vertex (zero box when empty).
  void Bounds(Vector3& min, Vector3& max) const;
};

/// The kit. Sizes are full edge lengths; `sides` is clamped to 3..32.
namespace shapes {
MeshData Box(const Vector3& size);
/// A box whose edges are cut off by `bevel` (clamped to a third of the shortest edge).
MeshData BevelBox(const Vector3& size, float bevel);
/// A box whose top face is scaled by `top` (x, z) about its centre: roofs, necks, tails, trunks.
MeshData Taper(const Vector3& size, Vector2 top);
/// A prism of `height` along y; `topRadius` < 0 keeps the bottom radius (a cylinder), 0 makes a cone.
MeshData Cylinder(float radius, float height, int sides, float topRadius = -1);
/// An ellipsoid of the given diameters from a subdivided icosahedron (detail 0 or 1), each corner
/// pushed in or out by up to `jitter` of its radius, repeatably from `seed`.
MeshData Sphere(const Vector3& size, int detail, float jitter, std::uint32_t seed);
/// A flat polygon (x, y points, counter-clockwise, simple) extruded `depth` along z, centred.
MeshData Extrude(const std::vector<Vector2>& outline, float depth);
/// A flat rectangle of `size` (x, y) centred at the origin, seen only from +z: a window pane or a
/// road marking laid on a closed shape, two triangles where a thin box would take twelve.
MeshData Plate(Vector2 size);
}  // namespace shapes

/// "#RRGGBB" or "#RRGGBBAA" into the vertex colour format; false when the text is not one.
bool ParseVertexColor(const char* text, std::uint32_t& out);

}  // namespace ds
