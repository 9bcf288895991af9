#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/log.h"

namespace ds {
namespace {

// Two shapes closer than this count as touching. Bullet keeps manifold points up to its breaking
// threshold (0.02), so this only trims pairs that are merely near.
constexpr float kTouchDistance = 0.01f;
// Bullet in single precision loses hits on very long rays.
constexpr float kLongestRay = 1e5f;
constexpr float kSmallestMass = 1e-4f;
// A static that moves (a walking person, a driving car) keeps bounds this much larger than its
// shape in the broadphase and updates them only once it leaves them: the broadphase's own margin
// is a few centimetres, so it would otherwise re-sort every mover every step.
// The bounds also reach as far ahead as the mover goes in kMoverLookAhead seconds at the speed of
// its last move (at most kMoverReach), so a car re-sorts as seldom as a walker.
constexpr float kMoverMargin = 1.0f;
constexpr float kMoverLookAhead = 0.5f, kMoverReach = 8.0f;
// Statics that stand still are re-read one slice at a time, so a static that game code moves for
// the first time is followed within this many steps; once it has moved it is re-read every step,
// until it has stood still for kMoverRest steps (an animal the dinosaur has left behind, a car at
// the end of its route): then it goes back to the slices, and its next first move is again
// followed within kStaticSlices steps.
constexpr std::size_t kStaticSlices = 8;
constexpr unsigned kMoverRest = 120;
// Bullet's own thresholds (0.8 m/s) put slow-rolling objects to sleep mid-roll.
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

Vector3 AxisFactors(int constraints, int firstBit) {
  return {(constraints & (firstBit << 0)) ? 0.f : 1.f, (constraints & (firstBit << 1)) ? 0.f : 1.f,
          (constraints & (firstBit << 2)) ? 0.f : 1.f};
}

// Per-step velocity factor 1 / (1 + drag dt) expressed as Bullet's damping, which scales the
// velocity by (1 - damping)^dt.
btScalar Damping(float drag, double dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return static_cast<btScalar>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t{a} << 32) | b;
}

// Wakes every sleeping body whose bounds meet the box, so bodies resting on a static solid that
// moved or vanished notice it.
struct WakeInBox final : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!co->isStaticOrKinematicObject() && !co->isActive()) co->activate(true);
    return true;
  }
};

bool Within(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return lo.x() >= outerLo.x() && lo.y() >= outerLo.y() && lo.z() >= outerLo.z() && hi.x() <= outerHi.x() &&
         hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool IsAncestor(const GameObject* maybeAncestor, const GameObject* o) {
  for (const GameObject* p = o->parent(); p; p = p->parent())
    if (p == maybeAncestor) return true;
  return false;
}

}  // namespace

// --- components ------------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsSystem::Ensure(engine()).Register(this); }
void Collider::OnDisable() {
  if (auto* s = engine().GetSystem<PhysicsSystem>()) s->Unregister(this);
}
void Collider::OnDestroy() { OnDisable(); }

namespace {
template <class T>
void ReflectColliderBase(TypeBuilder<T>& t) {
  t.Field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
  t.Field("center", static_cast<Vector3 T::*>(&Collider::center));
}
}  // namespace

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  ReflectColliderBase(t);
  t.Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  ReflectColliderBase(t);
  t.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  ReflectColliderBase(t);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

void Rigidbody::OnEnable() { PhysicsSystem::Ensure(engine()).Register(this); }
void Rigidbody::OnDisable() {
  // A push given just before the body went away does not wait to act when it comes back.
  pendingForce_ = pendingAcceleration_ = pendingImpulse_ = pendingVelocityChange_ = Vec3::zero;
  if (auto* s = engine().GetSystem<PhysicsSystem>()) s->Unregister(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("constraints", &Rigidbody::constraints);
  t.Field("velocity", &Rigidbody::velocity);
}

// --- the world -------------------------------------------------------------------------------

// One object's presence in the world: the components that describe it and what was built from
// them. The pose, scale and body settings last pushed are kept to notice what game code changed.
struct PhysicsSystem::Entry {
  enum class Kind { None, Static, Kinematic, Dynamic };

  std::uint32_t id = 0;
  std::size_t index = 0;  // its place in the world's list of entries
  bool watched = false;   // in the list re-read every step
  GameObject* owner = nullptr;  // null once every component left; deleted at the next sync
  Ref<GameObject> object;
  Rigidbody* body = nullptr;
  std::vector<Collider*> colliders;
  bool dirty = true;

  Kind kind = Kind::None;
  bool trigger = false;
  bool hollow = false;  // a body without colliders: moves, touches nothing
  std::unique_ptr<btCollisionObject> co;
  btRigidBody* rigid = nullptr;  // co, when it is a body
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCollisionShape* shape = nullptr;

  Vector3 position{0, 0, 0}, scale{1, 1, 1};
  Quaternion rotation{1, 0, 0, 0};
  // A lone shape off the object's origin sits at this offset (object space, scaled) instead of
  // inside a one-child compound; Bullet's pose is the shape's, not the object's.
  Vector3 offset{0, 0, 0};
  // Where a dynamic body began, to put it back should it fall out of the world.
  Vector3 origin{0, 0, 0};
  // The local poses down the parent chain as last seen: while none changed, neither did the
  // world pose, and nothing is recomputed.
  struct Link {
    const GameObject* object;
    Vector3 position, scale;
    Quaternion rotation;
  };
  std::vector<Link> chain;
  // A static that game code has moved: re-read every step, and kept in the broadphase with
  // roomier bounds (moverLo..moverHi, once fatBounds) than its shape's.
  bool mover = false;
  unsigned stillSteps = 0;  // refreshes since a mover last moved
  bool fatBounds = false;
  btVector3 moverLo{0, 0, 0}, moverHi{0, 0, 0};
  float mass = 0, drag = 0, angularDrag = 0;
  bool useGravity = true;
  int constraints = 0;
  double dampingDt = 0;
  Vector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
  Vector3 velocityBeforeStep{0, 0, 0};

  bool empty() const { return !body && colliders.empty(); }
};

struct PhysicsSystem::Impl {
  // Keeps an object's shapes from colliding with those of its own ancestors and descendants: a
  // collider on a part of a body would otherwise push the body it belongs to.
  struct FamilyFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      auto* a = static_cast<const Entry*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      auto* b = static_cast<const Entry*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (!a || !b || !a->owner || !b->owner) return true;
      return !IsAncestor(a->owner, b->owner) && !IsAncestor(b->owner, a->owner);
    }
  };

  struct Touch {
    std::uint64_t key;
    float distance;
    Entry* first;  // the entry with the lower id
    Entry* second;
    Vector3 point, normal;  // normal points from second towards first
  };
  struct Notice {
    std::uint64_t key;
    Ref<GameObject> first, second;
    Vector3 point, normal, relativeVelocity;  // as seen by first
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  FamilyFilter family;

  std::vector<std::unique_ptr<Entry>> entries;
  // Re-read every step: bodies, statics that game code moves, and anything changed since the
  // last step. Statics that stand still are re-read one slice at a time instead.
  std::vector<Entry*> watch;
  std::unordered_map<const GameObject*, Entry*> byObject;
  std::uint32_t nextId = 1;
  double dt = 1.0 / 60.0;
  Vector3 gravity{0, -9.81f, 0};

  std::vector<Touch> touches;
  std::vector<std::uint64_t> pairs, previousPairs;
  std::vector<Notice> notices, delivering;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> scripted, scriptedDelivering;
  std::vector<Ref<Component>> receivers;
  // Sleeping dynamic bodies and their bounds, gathered at each sync (asleep, they do not move).
  struct Sleeper {
    Entry* entry;
    btVector3 lo, hi;
  };
  std::vector<Sleeper> sleepers;
  std::size_t slice = 0;
  float fallLimit = -50;

  Impl() {
    world.setGravity(ToBt(gravity));
    // Statics only move when game code moves them; those are refreshed one by one.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&family);
    // The city stands still: re-balancing a pass of the trees per step is plenty.
    broadphase.m_fupdates = 0;
    broadphase.m_dupdates = 1;
  }
  ~Impl() {
    for (auto& e : entries) RemoveFromWorld(*e, false);
  }

  Entry* Find(const GameObject* o) const {
    auto it = byObject.find(o);
    return it == byObject.end() ? nullptr : it->second;
  }

  Entry& Obtain(GameObject* o) {
    if (Entry* e = Find(o)) return *e;
    auto e = std::make_unique<Entry>();
    e->id = nextId++;
    e->owner = o;
    e->object = o;
    Entry* raw = e.get();
    raw->index = entries.size();
    entries.push_back(std::move(e));
    byObject[o] = raw;
    Watch(*raw);
    return *raw;
  }

  void Watch(Entry& e) {
    if (e.watched) return;
    e.watched = true;
    watch.push_back(&e);
  }

  static bool Settled(const Entry& e) {
    return e.owner && e.kind == Entry::Kind::Static && !e.dirty && (!e.mover || e.stillSteps >= kMoverRest);
  }

  // Frees an entry taken out of the world and off the watch list.
  void Erase(Entry& e) {
    const std::size_t at = e.index;
    entries[at] = std::move(entries.back());
    entries[at]->index = at;
    entries.pop_back();
  }

  // Detaches an entry that has no components left; its Bullet objects go at the next sync.
  void Release(Entry& e) {
    if (!e.empty() || !e.owner) return;
    byObject.erase(e.owner);
    e.owner = nullptr;
  }

  static btTransform ShapePose(const Entry& e, const Vector3& p, const Quaternion& q) {
    return Pose(p + q * e.offset, q);
  }

  // Brings the snapshot of the local poses down the parent chain up to date in one walk; true
  // when any of them (or the chain itself) changed, that is when the world pose may have.
  static bool ReadChain(Entry& e) {
    std::size_t i = 0;
    bool changed = false;
    for (const GameObject* o = e.owner; o; o = o->parent(), ++i) {
      const Transform& t = o->transform;
      if (i == e.chain.size()) {
        e.chain.push_back({o, t.localPosition, t.localScale, t.localRotation});
        changed = true;
        continue;
      }
      Entry::Link& l = e.chain[i];
      // Compared bit for bit: cheaper, and a NaN that stays put is no change.
      if (l.object == o && Same(l.position, t.localPosition) && Same(l.rotation, t.localRotation) &&
          Same(l.scale, t.localScale))
        continue;
      l = {o, t.localPosition, t.localScale, t.localRotation};
      changed = true;
    }
    if (i != e.chain.size()) {
      e.chain.resize(i);
      changed = true;
    }
    return changed;
  }

  // The world pose and scale from the snapshot, computed in the very order Transform computes
  // position(), rotation() and lossyScale(), so the values are the same to the bit.
  struct WorldPose {
    Vector3 position, scale;
    Quaternion rotation;
  };
  static WorldPose PoseOf(const Entry& e) {
    const std::vector<Entry::Link>& c = e.chain;
    const std::size_t n = c.size();
    WorldPose w{c[0].position, c[0].scale, c[0].rotation};
    if (n == 1) return w;
    for (std::size_t i = 1; i < n; ++i) w.position = c[i].rotation * (c[i].scale * w.position) + c[i].position;
    // Rotation and scale from the root down.
    w.rotation = c[n - 1].rotation;
    w.scale = c[n - 1].scale;
    bool uniform = true;
    for (std::size_t i = n - 1; i-- > 0;) {
      w.rotation = w.rotation * c[i].rotation;
      uniform = uniform && Uniform(w.scale);
      if (uniform) w.scale = w.scale * c[i].scale;
    }
    // Under a parent scaled unevenly the scale comes from the matrix: rare, and left to Transform.
    if (!uniform) w.scale = e.owner->transform.lossyScale();
    return w;
  }
  static bool Uniform(const Vector3& s) { return s.x == s.y && s.y == s.z; }

  // Wakes the sleeping bodies whose bounds meet a static's bounds before or after its move:
  // those resting on a static solid that moved notice it. Only bodies can sleep, and they are
  // few beside the statics.
  void WakeSleepersAround(const btVector3& lo, const btVector3& hi, const btVector3& lo2, const btVector3& hi2) {
    for (const Sleeper& s : sleepers) {
      btRigidBody* rigid = s.entry->rigid;
      if (!rigid || rigid->isActive()) continue;
      if (TestAabbAgainstAabb2(lo, hi, s.lo, s.hi) || TestAabbAgainstAabb2(lo2, hi2, s.lo, s.hi)) rigid->activate(true);
    }
  }

  void WakeAround(const btCollisionObject& co) {
    btVector3 lo, hi;
    co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
    WakeInBox wake;
    broadphase.aabbTest(lo, hi, wake);
  }

  void RemoveFromWorld(Entry& e, bool wakeNeighbours) {
    if (!e.co) return;
    if (wakeNeighbours && e.kind != Entry::Kind::Dynamic) WakeAround(*e.co);
    if (e.rigid) world.removeRigidBody(e.rigid);
    else world.removeCollisionObject(e.co.get());
    e.co.reset();
    e.rigid = nullptr;
    e.shape = nullptr;
    e.shapes.clear();
    e.kind = Entry::Kind::None;
  }

  std::unique_ptr<btCollisionShape> MakeShape(const Collider::Shape& s, const Vector3& scale) {
    const Vector3 a = glm::abs(scale);
    switch (s.kind) {
      case Collider::Shape::Box: {
        const Vector3 half = glm::abs(s.size) * a * 0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin lies inside the box; keep it from swallowing thin boxes.
        const float thinnest = std::min({half.x, half.y, half.z});
        box->setMargin(std::clamp(thinnest * 0.2f, 0.0001f, 0.04f));
        return box;
      }
      case Collider::Shape::Sphere:
        return std::make_unique<btSphereShape>(std::abs(s.size.x) * std::max({a.x, a.y, a.z}));
      case Collider::Shape::Capsule: {
        const int axis = std::clamp(s.direction, 0, 2);
        const float along = a[axis];
        const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
        const float radius = std::abs(s.size.x) * across;
        const float cylinder = std::max(0.f, std::abs(s.size.y) * along - 2 * radius);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
      }
    }
    return nullptr;
  }

  void BuildShape(Entry& e) {
    e.shapes.clear();
    e.shape = nullptr;
    e.offset = Vec3::zero;
    e.trigger = false;
    e.hollow = false;
    bool anySolid = false;
    for (Collider* c : e.colliders) anySolid = anySolid || !c->isTrigger;
    e.trigger = !e.colliders.empty() && !anySolid;

    std::vector<Collider::Shape> parts;
    parts.reserve(e.colliders.size());
    for (Collider* c : e.colliders) {
      c->built_ = c->Describe();
      if (anySolid && c->isTrigger) continue;  // a trigger beside solid shapes takes no part
      parts.push_back(c->built_);
    }
    if (parts.empty()) {
      e.hollow = true;
      e.shapes.push_back(std::make_unique<btEmptyShape>());
    } else if (parts.size() == 1) {
      e.shapes.push_back(MakeShape(parts[0], e.scale));
      e.offset = parts[0].center * e.scale;
    } else {
      auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
      for (const Collider::Shape& s : parts) {
        auto child = MakeShape(s, e.scale);
        btTransform local(btQuaternion::getIdentity(), ToBt(s.center * e.scale));
        compound->addChildShape(local, child.get());
        e.shapes.push_back(std::move(child));
      }
      e.shapes.push_back(std::move(compound));
    }
    e.shape = e.shapes.back().get();
  }

  // Body settings: mass and inertia, frozen axes, damping, gravity.
  void ApplyBodySettings(Entry& e) {
    Rigidbody& rb = *e.body;
    btRigidBody& body = *e.rigid;
    e.mass = rb.mass;
    e.drag = rb.drag;
    e.angularDrag = rb.angularDrag;
    e.useGravity = rb.useGravity;
    e.constraints = rb.constraints;
    e.dampingDt = dt;
    if (e.kind == Entry::Kind::Dynamic) {
      const btScalar m = std::max(rb.mass, kSmallestMass);
      btVector3 inertia(0, 0, 0);
      if (e.hollow) inertia = btVector3(1, 1, 1) * (0.1f * m);
      else e.shape->calculateLocalInertia(m, inertia);
      body.setMassProps(m, inertia);
      body.updateInertiaTensor();
    }
    body.setLinearFactor(ToBt(AxisFactors(rb.constraints, RigidbodyConstraints::FreezePositionX)));
    body.setAngularFactor(ToBt(AxisFactors(rb.constraints, RigidbodyConstraints::FreezeRotationX)));
    body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
    if (rb.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    body.activate(true);
  }

  bool BodySettingsChanged(const Entry& e) const {
    const Rigidbody& rb = *e.body;
    return rb.mass != e.mass || rb.drag != e.drag || rb.angularDrag != e.angularDrag || rb.useGravity != e.useGravity ||
           rb.constraints != e.constraints || e.dampingDt != dt;
  }

  void Build(Entry& e) {
    RemoveFromWorld(e, true);
    e.dirty = false;
    e.fatBounds = false;
    if (e.empty()) return;
    ReadChain(e);
    const WorldPose w = PoseOf(e);
    e.position = w.position;
    e.rotation = w.rotation;
    e.scale = w.scale;
    BuildShape(e);
    const btTransform pose = ShapePose(e, e.position, e.rotation);

    if (!e.body) {
      e.kind = Entry::Kind::Static;
      e.co = std::make_unique<btCollisionObject>();
      e.co->setCollisionShape(e.shape);
      e.co->setWorldTransform(pose);
      int flags = btCollisionObject::CF_STATIC_OBJECT;
      if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.co->setCollisionFlags(flags);
      e.co->setUserPointer(&e);
      world.addCollisionObject(e.co.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      // As Bullet does for static bodies: asleep, so no step refreshes bounds that never change.
      e.co->setActivationState(ISLAND_SLEEPING);
      WakeAround(*e.co);
      return;
    }

    e.kind = e.body->isKinematic ? Entry::Kind::Kinematic : Entry::Kind::Dynamic;
    btRigidBody::btRigidBodyConstructionInfo info(e.kind == Entry::Kind::Dynamic ? 1.f : 0.f, nullptr, e.shape);
    info.m_startWorldTransform = pose;
    auto body = std::make_unique<btRigidBody>(info);
    e.rigid = body.get();
    int flags = body->getCollisionFlags();
    if (e.trigger || e.hollow) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.kind == Entry::Kind::Kinematic) {
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    body->setCollisionFlags(flags);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (e.kind == Entry::Kind::Dynamic && !e.hollow) {
      // A hard push moves a small prop further in one step than it is thick; a swept sphere
      // inside it keeps it from passing through the ground.
      btVector3 lo, hi;
      e.shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 extent = hi - lo;
      const float thinnest = std::min({extent.x(), extent.y(), extent.z()});
      body->setCcdMotionThreshold(thinnest * 0.5f);
      body->setCcdSweptSphereRadius(thinnest * 0.4f);
    }
    e.origin = e.position;
    body->setUserPointer(&e);
    e.co = std::move(body);
    ApplyBodySettings(e);
    if (e.kind == Entry::Kind::Dynamic) {
      const Vector3 lin = AxisFactors(e.constraints, RigidbodyConstraints::FreezePositionX);
      e.body->velocity *= lin;
      e.rigid->setLinearVelocity(ToBt(e.body->velocity));
      e.rigid->setAngularVelocity(ToBt(e.body->angularVelocity));
    }
    e.velocity = e.body->velocity;
    e.angularVelocity = e.body->angularVelocity;
    if (e.hollow) {
      world.addRigidBody(e.rigid, btBroadphaseProxy::DefaultFilter, 0);
    } else {
      world.addRigidBody(e.rigid);
    }
  }

  bool ShapeChanged(const Entry& e, const WorldPose* moved) const {
    if (e.body && e.body->isKinematic != (e.kind == Entry::Kind::Kinematic)) return true;
    if (moved && moved->scale != e.scale) return true;
    for (const Collider* c : e.colliders)
      if (c->Describe() != c->built_) return true;
    return false;
  }

  // Follows a transform that game code moved.
  void FollowTransform(Entry& e, const WorldPose& w) {
    const Vector3 p = w.position;
    const Quaternion q = w.rotation;
    if (p == e.position && q == e.rotation) return;
    const Vector3 moved = p - e.position;
    e.position = p;
    e.rotation = q;
    const btTransform pose = ShapePose(e, p, q);
    switch (e.kind) {
      case Entry::Kind::Static: {
        btVector3 wasLo, wasHi, lo, hi;
        if (!sleepers.empty()) e.shape->getAabb(e.co->getWorldTransform(), wasLo, wasHi);
        e.co->setWorldTransform(pose);
        e.shape->getAabb(pose, lo, hi);
        if (!sleepers.empty()) WakeSleepersAround(wasLo, wasHi, lo, hi);
        e.mover = true;
        // The broadphase hears of it only when it leaves its roomy bounds: in between it may
        // settle among the standing objects, and the move out costs no more than a re-sort.
        if (!e.fatBounds || !Within(lo, hi, e.moverLo, e.moverHi)) {
          const btVector3 margin(kMoverMargin, kMoverMargin, kMoverMargin);
          Vector3 ahead = moved * static_cast<float>(kMoverLookAhead / dt);
          if (const float reach = glm::length(ahead); reach > kMoverReach) ahead *= kMoverReach / reach;
          const btVector3 lead = ToBt(ahead);
          e.moverLo = lo - margin;
          e.moverHi = hi + margin;
          e.moverLo.setMin(lo + lead - margin);
          e.moverHi.setMax(hi + lead + margin);
          e.fatBounds = true;
          broadphase.setAabb(e.co->getBroadphaseHandle(), e.moverLo, e.moverHi, &dispatcher);
        }
        break;
      }
      case Entry::Kind::Kinematic:
        // The step derives the kinematic velocity from the last pose, so only the target is set.
        e.rigid->setWorldTransform(pose);
        world.updateSingleAabb(e.co.get());
        break;
      case Entry::Kind::Dynamic:
        e.rigid->setCenterOfMassTransform(pose);
        e.rigid->activate(true);
        world.updateSingleAabb(e.co.get());
        break;
      case Entry::Kind::None: break;
    }
  }

  void PushMotion(Entry& e, bool stepping) {
    Rigidbody& rb = *e.body;
    if (e.kind != Entry::Kind::Dynamic) {
      rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vec3::zero;
      return;
    }
    btRigidBody& body = *e.rigid;
    const Vector3 lin = AxisFactors(e.constraints, RigidbodyConstraints::FreezePositionX);
    if (rb.velocity != e.velocity || rb.angularVelocity != e.angularVelocity) {
      rb.velocity *= lin;
      body.setLinearVelocity(ToBt(rb.velocity));
      body.setAngularVelocity(ToBt(rb.angularVelocity));
      body.activate(true);
      e.velocity = rb.velocity;
      e.angularVelocity = rb.angularVelocity;
    }
    if (!stepping) return;
    const float m = std::max(e.mass, kSmallestMass);
    const Vector3 kick = rb.pendingImpulse_ / m + rb.pendingVelocityChange_;
    const Vector3 push = rb.pendingForce_ + rb.pendingAcceleration_ * m;
    rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vec3::zero;
    if (kick != Vec3::zero) {
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(kick * lin));
      body.activate(true);
    }
    if (push != Vec3::zero) {
      body.applyCentralForce(ToBt(push));  // scaled by the frozen axes; cleared after the step
      body.activate(true);
    }
    e.velocityBeforeStep = FromBt(body.getLinearVelocity());
  }

  // Brings the world up to date with the components: deletes what left, rebuilds what changed,
  // follows moved transforms and, before a step, pushes velocities and forces.
  void Refresh(Entry& e, bool stepping) {
    const bool moved = ReadChain(e);
    e.stillSteps = moved ? 0 : std::min(e.stillSteps + 1, kMoverRest);
    const WorldPose w = moved ? PoseOf(e) : WorldPose{};
    if (e.dirty || ShapeChanged(e, moved ? &w : nullptr)) {
      Build(e);
    } else {
      if (moved) FollowTransform(e, w);
      if (e.body && BodySettingsChanged(e)) ApplyBodySettings(e);
    }
    if (e.body && e.rigid) PushMotion(e, stepping);
  }

  void Sync(bool stepping, bool everything) {
    sleepers.clear();
    for (std::size_t i = 0; i < watch.size();) {
      Entry& e = *watch[i];
      if (e.owner && !e.object) Release(e);  // defensive: the object vanished unannounced
      if (!e.owner) {
        RemoveFromWorld(e, true);
        watch[i] = watch.back();
        watch.pop_back();
        Erase(e);
        continue;
      }
      if (e.kind == Entry::Kind::Dynamic && !e.rigid->isActive()) {
        Sleeper& s = sleepers.emplace_back(Sleeper{&e, {}, {}});
        e.rigid->getAabb(s.lo, s.hi);
      }
      ++i;
    }
    for (std::size_t i = 0; i < watch.size();) {
      Entry& e = *watch[i];
      Refresh(e, stepping);
      if (Settled(e)) {
        e.watched = false;
        watch[i] = watch.back();
        watch.pop_back();
        continue;
      }
      ++i;
    }
    slice = (slice + 1) % kStaticSlices;
    const std::size_t first = everything ? 0 : slice, stride = everything ? 1 : kStaticSlices;
    for (std::size_t i = first; i < entries.size(); i += stride) {
      Entry& e = *entries[i];
      if (e.watched) continue;
      if (e.owner && !e.object) {
        Release(e);
        Watch(e);  // taken out at the next sync
        continue;
      }
      Refresh(e, stepping);
      if (!Settled(e)) Watch(e);
    }
  }

  void WriteBack() {
    for (Entry* ptr : watch) {
      Entry& e = *ptr;
      if (e.kind != Entry::Kind::Dynamic) continue;
      // Falling asleep zeroes the velocity, so it is read even from sleeping bodies.
      e.velocity = e.body->velocity = FromBt(e.rigid->getLinearVelocity());
      e.angularVelocity = e.body->angularVelocity = FromBt(e.rigid->getAngularVelocity());
      if (!e.rigid->isActive()) continue;
      const btTransform& pose = e.rigid->getWorldTransform();
      const Quaternion q = FromBt(pose.getRotation());
      Transform& t = e.owner->transform;
      t.SetPosition(FromBt(pose.getOrigin()) - q * e.offset);
      t.SetRotation(q);
      // What the transform reads back, so the next sync does not mistake rounding for a move.
      ReadChain(e);
      const WorldPose w = PoseOf(e);
      e.position = w.position;
      e.rotation = w.rotation;
      if (e.position.y < fallLimit) CatchFall(e);
    }
  }

  // Nothing may leave the world: a body that falls below the limit goes back to where it began,
  // at rest; one that began down there is taken out of the scene.
  void CatchFall(Entry& e) {
    GameObject* o = e.owner;
    if (e.origin.y < fallLimit) {
      Debug::LogWarning("Physics: " + o->name + " fell out of the world at " + FormatVector(e.position) +
                        "; it is removed");
      o->engine().Destroy(o);
      return;
    }
    Debug::LogWarning("Physics: " + o->name + " fell out of the world at " + FormatVector(e.position) +
                      "; put back at " + FormatVector(e.origin));
    o->transform.SetPosition(e.origin);
    e.body->velocity = e.body->angularVelocity = Vec3::zero;
    e.rigid->setLinearVelocity(btVector3(0, 0, 0));
    e.rigid->setAngularVelocity(btVector3(0, 0, 0));
    e.rigid->clearForces();
    e.velocity = e.angularVelocity = Vec3::zero;
    ReadChain(e);
    FollowTransform(e, PoseOf(e));
  }

  static Vector3 VelocityOf(const Entry& e) {
    if (e.kind == Entry::Kind::Dynamic) return e.velocityBeforeStep;
    if (e.kind == Entry::Kind::Kinematic) return FromBt(e.rigid->getLinearVelocity());
    return Vec3::zero;
  }

  // Finds the pairs that touch now and did not after the previous step.
  void CollectContacts() {
    touches.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      auto* a = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!a || !b || a == b || !a->owner || !b->owner) continue;
      if (a->trigger || b->trigger || a->hollow || b->hollow) continue;
      if (!a->body && !b->body) continue;
      int deepest = 0;
      for (int p = 1; p < points; ++p)
        if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
      const btManifoldPoint& pt = m->getContactPoint(deepest);
      if (pt.getDistance() > kTouchDistance) continue;
      const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      const Vector3 normalOnB = FromBt(pt.m_normalWorldOnB);  // from b towards a
      if (a->id < b->id) touches.push_back({PairKey(a->id, b->id), pt.getDistance(), a, b, point, normalOnB});
      else touches.push_back({PairKey(a->id, b->id), pt.getDistance(), b, a, point, -normalOnB});
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
      return x.key != y.key ? x.key < y.key : x.distance < y.distance;
    });
    pairs.clear();
    for (const Touch& t : touches) {
      if (!pairs.empty() && pairs.back() == t.key) continue;
      pairs.push_back(t.key);
      if (std::binary_search(previousPairs.begin(), previousPairs.end(), t.key)) continue;
      notices.push_back({t.key, t.first->object, t.second->object, t.point, t.normal,
                         VelocityOf(*t.first) - VelocityOf(*t.second)});
    }
    std::swap(pairs, previousPairs);
  }

  void Tell(const Ref<GameObject>& self, const Ref<GameObject>& other, const Collision& contact) {
    // Any earlier handler may have destroyed or hidden either side.
    auto gone = [&] {
      GameObject* s = self.get();
      GameObject* o = other.get();
      return !s || !o || s->destroyed() || o->destroyed() || !s->activeInHierarchy();
    };
    if (gone()) return;
    receivers.clear();
    for (const auto& c : self->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
      if (gone()) break;
      if (Component* c = r.get(); c && !c->destroyed()) c->OnCollisionEnter(contact);
    }
  }

  void Deliver(const Notice& n) {
    Tell(n.first, n.second, {n.second.get(), n.point, n.normal, n.relativeVelocity});
    Tell(n.second, n.first, {n.first.get(), n.point, -n.normal, -n.relativeVelocity});
  }

  Notice ScriptedNotice(GameObject* a, GameObject* b) const {
    const Entry* ea = Find(a);
    const Entry* eb = Find(b);
    const Vector3 pa = a->transform.position(), pb = b->transform.position();
    const Vector3 apart = pa - pb;
    const float len = glm::length(apart);
    auto velocity = [](const Entry* e) { return e ? VelocityOf(*e) : Vec3::zero; };
    return {ea && eb ? PairKey(ea->id, eb->id) : 0, a, b, (pa + pb) * 0.5f, len > 1e-6f ? apart / len : Vec3::up,
            velocity(ea) - velocity(eb)};
  }

  void DeliverAll() {
    delivering.swap(notices);
    scriptedDelivering.swap(scripted);
    for (const Notice& n : delivering) Deliver(n);
    for (auto& [a, b] : scriptedDelivering) {
      if (!a || !b) continue;
      Notice n = ScriptedNotice(a.get(), b.get());
      const bool alsoReal = n.key != 0 && std::any_of(delivering.begin(), delivering.end(),
                                                      [&](const Notice& r) { return r.key == n.key; });
      if (!alsoReal) Deliver(n);
    }
    delivering.clear();
    scriptedDelivering.clear();
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
  TypeRegistry::Register<Rigidbody>();
  TypeRegistry::Register<BoxCollider>();
  TypeRegistry::Register<SphereCollider>();
  TypeRegistry::Register<CapsuleCollider>();
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Ensure(Engine& engine) {
  if (auto* s = engine.GetSystem<PhysicsSystem>()) return *s;
  return engine.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::PhysicsStep(double dt) {
  if (dt <= 0) return;
  Impl& w = *impl_;
  w.dt = dt;
  w.Sync(true, false);
  w.world.stepSimulation(static_cast<btScalar>(dt), 0);
  w.WriteBack();
  w.CollectContacts();
  w.DeliverAll();
}

void PhysicsSystem::BeforeSceneUnload() { impl_->scripted.clear(); }

Vector3 PhysicsSystem::gravity() const { return impl_->gravity; }

void PhysicsSystem::SetGravity(const Vector3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));  // every body that uses gravity
  for (auto& e : impl_->entries)
    if (e->rigid) e->rigid->activate(true);
}

void PhysicsSystem::DeliverContact(GameObject* a, GameObject* b) {
  if (!a || !b || a == b) return;
  impl_->scripted.emplace_back(a, b);
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance) {
  const float len = glm::length(ray.direction);
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  Impl& w = *impl_;
  w.Sync(false, true);
  const Vector3 dir = ray.direction / len;
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * reach);

  struct Nearest final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      auto* e = static_cast<const Entry*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
      return e && e->owner && !e->hollow && !e->owner->destroyed();
    }
  } nearest(from, to);
  w.world.rayTest(from, to, nearest);
  if (!nearest.hasHit()) return std::nullopt;
  const auto* e = static_cast<const Entry*>(nearest.m_collisionObject->getUserPointer());
  return RaycastHit{e->owner, FromBt(nearest.m_hitPointWorld), FromBt(nearest.m_hitNormalWorld.normalized()),
                    nearest.m_closestHitFraction * reach};
}

std::size_t PhysicsSystem::objectCount() const {
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

void PhysicsSystem::Moved(GameObject* object) {
  if (!object) return;
  if (Entry* e = impl_->Find(object)) impl_->Watch(*e);
  for (GameObject* child : object->children()) Moved(child);
}

void PhysicsSystem::Register(Rigidbody* body) {
  Entry& e = impl_->Obtain(body->gameObject());
  if (e.body == body) return;
  if (e.body) {
    Debug::LogError("Rigidbody: " + body->gameObject()->name + " already has a body; the second one is ignored");
    return;
  }
  e.body = body;
  e.dirty = true;
  impl_->Watch(e);
}

void PhysicsSystem::Unregister(Rigidbody* body) {
  Entry* e = impl_->Find(body->gameObject());
  if (!e || e->body != body) return;
  e->body = nullptr;
  e->dirty = true;
  impl_->Watch(*e);
  impl_->Release(*e);
}

void PhysicsSystem::Register(Collider* collider) {
  Entry& e = impl_->Obtain(collider->gameObject());
  if (std::find(e.colliders.begin(), e.colliders.end(), collider) != e.colliders.end()) return;
  e.colliders.push_back(collider);
  e.dirty = true;
  impl_->Watch(e);
}

void PhysicsSystem::Unregister(Collider* collider) {
  Entry* e = impl_->Find(collider->gameObject());
  if (!e) return;
  auto it = std::find(e->colliders.begin(), e->colliders.end(), collider);
  if (it == e->colliders.end()) return;
  e->colliders.erase(it);
  e->dirty = true;
  impl_->Watch(*e);
  impl_->Release(*e);
}

// --- facade ----------------------------------------------------------------------------------

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
  Engine* engine = Engine::CurrentOrNull();
  PhysicsSystem* s = engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
  return s ? s->Raycast(ray, maxDistance) : std::nullopt;
}

Vector3 Physics::gravity() { return PhysicsSystem::Ensure(Engine::Current()).gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsSystem::Ensure(Engine::Current()).SetGravity(g); }

}  // namespace ds
