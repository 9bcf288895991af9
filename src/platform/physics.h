#pragma once
// Rigid-body physics on Bullet: solid shapes (colliders), bodies, forces, contacts, ray casts.
//
// - An object with a collider and no Rigidbody is a static solid that bodies collide with. With a
//   Rigidbody it is a body: dynamic (moved by the simulation) or kinematic (follows its transform).
//   Removing the Rigidbody leaves a static solid as long as a collider remains.
// - Colliders describe shapes in the object's local space, scaled by its lossy scale. Several
//   colliders on one object form one compound shape. Trigger colliders take no part in contacts.
// - The world is stepped once per engine fixed step. Before the step, whatever game code changed
//   since the last step is pushed: moved transforms (a dynamic body whose transform was moved is
//   teleported there, keeping its velocity), a written `velocity`, added forces, changed collider
//   sizes, masses and constraints. After it, dynamic bodies write their pose and velocity back.
//   Bodies, statics that have moved in the last 2 s and anything whose components came or went
//   are read every step; any other static is read once every 8 steps (a city of props costs
//   nothing while it stands), so a static's first move after standing still is followed within
//   8 steps, and every one after at the next. A ray cast reads everything first.
// - Contacts: a pair of objects that touches after a step and did not after the previous one has
//   begun touching; every component of both objects then hears OnCollisionEnter (only pairs where
//   at least one object has a body). The notices are collected during the step and handed out
//   after it, so handlers may destroy objects or add and remove bodies freely; an object hidden
//   or destroyed by an earlier handler hears no more. In the Collision each object receives, the
//   normal points from the other object towards it, and relativeVelocity is its own velocity
//   minus the other's, as they were before the step.
// - Bodies and colliders register themselves while enabled on an active object; the first one
//   added creates the PhysicsSystem when there is none.
#include <limits>
#include <memory>
#include <optional>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

class PhysicsSystem;
class Rigidbody;

/// How AddForce reads its vector.
enum class ForceMode {
  Force,           ///< newtons, acting for the next physics step only: dv = F dt / m
  Acceleration,    ///< m/s², for the next step, whatever the mass: dv = a dt
  Impulse,         ///< newton-seconds, at once: dv = J / m
  VelocityChange,  ///< m/s, at once, whatever the mass
};

/// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

/// A solid shape on an object. The concrete shapes are BoxCollider, SphereCollider and
/// CapsuleCollider.
class Collider : public Component {
 public:
  /// A trigger takes no part in contacts (nothing collides with it and no notice is sent).
  bool isTrigger = false;
  /// Centre of the shape in the object's local space.
  Vector3 center{0, 0, 0};

  /// The body of this collider's object, or null for a static solid.
  Rigidbody* attachedRigidbody() const;

  /// A shape's parameters, unscaled; the physics world rebuilds the object's shape when they change.
  struct Shape {
    enum Kind { Box, Sphere, Capsule } kind = Box;
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};  ///< box: edge lengths; sphere: x = radius; capsule: x = radius, y = height
    int direction = 1;      ///< capsule axis: 0 x, 1 y, 2 z
    bool trigger = false;
    bool operator==(const Shape&) const = default;
  };
  virtual Shape Describe() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  Shape built_{};
};

class BoxCollider final : public Collider {
  DS_COMPONENT(BoxCollider)
 public:
  Vector3 size{1, 1, 1};
  Shape Describe() const override { return {Shape::Box, center, size, 1, isTrigger}; }
  static void Reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider final : public Collider {
  DS_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  Shape Describe() const override { return {Shape::Sphere, center, {radius, 0, 0}, 1, isTrigger}; }
  static void Reflect(TypeBuilder<SphereCollider>& t);
};

/// A capsule along one local axis; `height` is the whole length, end caps included.
class CapsuleCollider final : public Collider {
  DS_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  ///< 0 x, 1 y, 2 z
  Shape Describe() const override { return {Shape::Capsule, center, {radius, height, 0}, direction, isTrigger}; }
  static void Reflect(TypeBuilder<CapsuleCollider>& t);
};

/// Makes its object a body. Fields may be written at any time; the world picks the change up
/// before the next step.
class Rigidbody final : public Component {
  DS_COMPONENT(Rigidbody)
 public:
  float mass = 1;
  /// Linear and angular damping: each step the velocity is divided by (1 + drag × dt).
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// A kinematic body follows its transform, pushes dynamic bodies and ignores forces.
  bool isKinematic = false;
  /// RigidbodyConstraints bits: frozen axes neither move nor turn, whatever pushes them.
  int constraints = RigidbodyConstraints::None;
  /// World velocity in m/s; written back after every step, and written to the body when changed.
  Vector3 velocity{0, 0, 0};
  /// World angular velocity in radians per second.
  Vector3 angularVelocity{0, 0, 0};

  /// Pushes the body at its centre. Every mode is applied at the next physics step.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<Rigidbody>& t);

 private:
  friend class PhysicsSystem;
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingAcceleration_{0, 0, 0};
  Vector3 pendingImpulse_{0, 0, 0};
  Vector3 pendingVelocityChange_{0, 0, 0};
};

struct RaycastHit {
  GameObject* gameObject = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
};

/// Owns the Bullet world and runs it in the engine's fixed step.
class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The engine's physics system, created when there is none.
  static PhysicsSystem& Ensure(Engine& engine);

  void PhysicsStep(double dt) override;
  void BeforeSceneUnload() override;

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);

  /// Queues a contact between two objects as if their shapes had just begun touching: both hear
  /// OnCollisionEnter in the next step's contact phase, once even if they really touch then.
  void DeliverContact(GameObject* a, GameObject* b);

  /// Nearest solid along the ray within maxDistance (triggers included, bodies without a
  /// collider not). Pending transform changes are taken into account.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

  /// Objects currently in the world (statics and bodies).
  std::size_t objectCount() const;

  /// Game code put the object (and what hangs under it) somewhere on purpose: it is read at the
  /// next step even if it is a static that never moved.
  void Moved(GameObject* object);

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Entry;
  struct Impl;

  void Register(Rigidbody* body);
  void Unregister(Rigidbody* body);
  void Register(Collider* collider);
  void Unregister(Collider* collider);

  std::unique_ptr<Impl> impl_;
};

/// Static access for game code, through the current engine.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Empty when nothing is hit or no physics system exists.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity);
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
};

/// Lets the event system pick 3D objects under the pointer: a ray from the main camera through
/// the screen point, the nearest solid it hits.
void InstallWorldPicker(Engine& engine);

}  // namespace ds
