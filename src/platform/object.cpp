#include "platform/object.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace ds {

void DeadReference(const char* what) {
  Debug::LogError(std::string("use of a destroyed object through a reference of type ") + what);
  std::fprintf(stderr, "fatal: use of a destroyed %s\n", what);
  std::abort();
}

// --- Transform -------------------------------------------------------------------------------

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform : nullptr; }
int Transform::childCount() const { return owner_.childCount(); }
Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_.GetChild(index);
  return c ? &c->transform : nullptr;
}
void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner_.SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1), localScale);
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

namespace {
constexpr float kNoScale = 1e-20f;
bool Collapsed(const Vector3& s) { return std::fabs(s.x) < kNoScale || std::fabs(s.y) < kNoScale || std::fabs(s.z) < kNoScale; }
}  // namespace

void Transform::SetPosition(const Vector3& world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
  const Transform* p = parent();
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

namespace {
constexpr float kSingular = 1e-12f;

// Scale along the object's own axes: the lengths of its world axes, negative on x when the
// axes are mirrored.
Vector3 AxisScale(const glm::mat3& m) {
  Vector3 s(glm::length(m[0]), glm::length(m[1]), glm::length(m[2]));
  if (glm::determinant(m) < 0) s.x = -s.x;
  return s;
}

float SafeDivisor(float v) { return std::fabs(v) < 1e-20f ? 1.0f : v; }
}  // namespace

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale;
  // Under a uniformly scaled parent the product is exact; physics asks for this every step.
  const Vector3 ps = p->lossyScale();
  if (ps.x == ps.y && ps.y == ps.z) return ps * localScale;
  return AxisScale(glm::mat3(localToWorldMatrix()));
}

// Each level's scale, rotation and translation in turn: the same as the matrix of the chain, at a
// fraction of the cost (every moving object reads its place this way several times a frame).
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Vector3 p = local;
  for (const GameObject* o = &owner_; o; o = o->parent()) {
    const Transform& t = o->transform;
    p = t.localRotation * (t.localScale * p) + t.localPosition;
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undone level by level from the root down, unless a level is collapsed to zero scale.
  bool collapsed = false;
  for (const GameObject* o = &owner_; o && !collapsed; o = o->parent()) collapsed = Collapsed(o->transform.localScale);
  if (!collapsed) {
    const Transform* p = parent();
    const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
  }
  const glm::mat4 m = localToWorldMatrix();
  if (std::fabs(glm::determinant(glm::mat3(m))) > kSingular) return Vector3(glm::inverse(m) * glm::vec4(world, 1));
  // A collapsed (zero-scale) object, e.g. a panel popping in from scale 0: undo its position and
  // rotation, and treat the collapsed axes as unscaled so the answer stays finite.
  const Vector3 s = lossyScale();
  const Vector3 local = glm::inverse(rotation()) * (world - Vector3(m[3]));
  return {local.x / SafeDivisor(s.x), local.y / SafeDivisor(s.y), local.z / SafeDivisor(s.z)};
}

void Transform::SetLocalFromWorld(const glm::mat4& world) {
  const Transform* p = parent();
  const glm::mat4 parentWorld = p ? p->localToWorldMatrix() : glm::mat4(1);
  if (std::fabs(glm::determinant(glm::mat3(parentWorld))) <= kSingular) {
    // No exact answer under a collapsed parent: keep the position and rotation, leave the scale.
    SetPosition(Vector3(world[3]));
    SetRotation(glm::quat_cast(glm::mat3(world)));
    return;
  }
  const glm::mat4 local = glm::inverse(parentWorld) * world;
  const glm::mat3 axes(local);
  const Vector3 s = AxisScale(axes);
  localPosition = Vector3(local[3]);
  localScale = s;
  localRotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0] / SafeDivisor(s.x), axes[1] / SafeDivisor(s.y),
                                                            axes[2] / SafeDivisor(s.z))));
}

void Transform::Translate(const Vector3& delta, Space space) {
  // Under parents of unit scale the move is a rotation of the delta into the parent's space, with
  // no world position to compute and undo (walkers and drivers do this every frame).
  bool unitScale = true;
  for (const GameObject* o = owner_.parent(); o && unitScale; o = o->parent())
    unitScale = o->transform.localScale == Vec3::one;
  if (unitScale) {
    if (space == Space::Self) {
      localPosition += localRotation * delta;
    } else {
      const Transform* p = parent();
      localPosition += p ? glm::inverse(p->rotation()) * delta : delta;
    }
    return;
  }
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  Quaternion q = QuatFromEuler(eulerDegrees);
  if (space == Space::Self) localRotation = glm::normalize(localRotation * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = AngleAxis(degrees, axis);
  if (space == Space::Self) localRotation = glm::normalize(localRotation * q);
  else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint) {
  const Vector3 to = worldPoint - position();
  if (glm::length(to) > 1e-9f) SetRotation(LookRotation(to));
}

// --- GameObject ------------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(engine) {}

GameObject::~GameObject() { EndLife(); }

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::FindChild(std::string_view childName) const {
  for (GameObject* c : children_) {
    if (c->destroyed_) continue;
    if (c->name == childName) return c;
    if (GameObject* d = c->FindChild(childName)) return d;
  }
  return nullptr;
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (tearingDown_ || (newParent && newParent->tearingDown_)) {
    Debug::LogError("SetParent: " + name + " is being destroyed; it keeps its place");
    return;
  }
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError("SetParent: " + name + " cannot become a child of its own descendant " + newParent->name);
      return;
    }
  const glm::mat4 world = transform.localToWorldMatrix();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) transform.SetLocalFromWorld(world);
  RefreshDying();
  RefreshActive();
}

// A child taken out from under a destroyed parent lives on; one put under a destroyed parent dies
// with it.
void GameObject::RefreshDying() {
  const bool dying = destroyRequested_ || (parent_ && parent_->destroyed_);
  if (dying == destroyed_) return;
  destroyed_ = dying;
  if (dying) engine_.Condemn(this);
  for (GameObject* child : children_) child->RefreshDying();
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

// Brings activeInHierarchy up to date for this subtree, telling components as it goes. Each
// object compares against its own cached state, so a handler that shows or hides something in
// the middle of the walk leaves every cache consistent.
void GameObject::RefreshActive() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_) && !destroyed_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  std::vector<Component*> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_ || activeInHierarchy_ != now) continue;
    if (now) {
      engine_.Wake(c);
      // Awake may have hidden the object again.
      if (c->enabled_ && activeInHierarchy_) engine_.EnableNotice(c);
    } else {
      engine_.DisableNotice(c);
      engine_.StopRoutines(c);
    }
  }
  std::vector<GameObject*> kids = children_;
  for (GameObject* child : kids) child->RefreshActive();
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  engine_.Adopt(raw);
  return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->TypeName() == typeName) return c.get();
  return nullptr;
}

// --- Component -------------------------------------------------------------------------------

Component::~Component() {
  for (auto& clear : instanceClearers_) clear();
  EndLife();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  if (!owner_->activeInHierarchy()) return;
  Engine& e = engine();
  if (on) {
    e.Wake(this);
    if (enabled_ && owner_->activeInHierarchy()) e.EnableNotice(this);
  } else {
    e.DisableNotice(this);
  }
}

void Component::Invoke(std::string_view op, float delay) { engine().Invoke(this, op, delay, 0, nullptr); }
void Component::Invoke(std::string_view op, float delay, std::function<void()> fn) {
  engine().Invoke(this, op, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(std::string_view op, float delay, float repeatRate) {
  engine().Invoke(this, op, delay, repeatRate > 0 ? repeatRate : 0, nullptr);
}
void Component::CancelInvoke() { engine().CancelInvoke(this, {}); }
void Component::CancelInvoke(std::string_view op) {
  if (!op.empty()) engine().CancelInvoke(this, op);
}
bool Component::IsInvoking(std::string_view op) const { return !op.empty() && engine().IsInvoking(this, op); }
bool Component::IsInvoking() const { return engine().IsInvoking(this, {}); }
void Component::StartCoroutine(Routine routine) { engine().StartRoutine(this, std::move(routine)); }
void Component::StopAllCoroutines() { engine().StopRoutines(this); }

}  // namespace ds
