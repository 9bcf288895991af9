#pragma once
// Scene objects, their transforms and the components attached to them.
//
// Ownership: the Engine owns every GameObject; a GameObject owns its components. Parents and
// children are plain pointers kept consistent by the engine. Code that keeps a reference across
// frames to something that may be destroyed holds a Ref<T>, which reads as null once its target
// is gone (the way a destroyed engine object compares equal to null).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace ds {

class Component;
class Engine;
class GameObject;
struct Collision;
class Routine;

/// Something whose death a Ref<T> can notice.
class Lifetime {
 public:
  const std::shared_ptr<char>& LifeToken() const { return life_; }

 protected:
  Lifetime() : life_(std::make_shared<char>(0)) {}
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

/// A non-owning reference that becomes null when its object or component is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const;
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

[[noreturn]] void DeadReference(const char* what);

template <class T>
T* Ref<T>::operator->() const {
  T* p = get();
  if (!p) DeadReference(typeid(T).name());
  return p;
}

enum class Space { World, Self };

/// Position, rotation and scale of a GameObject relative to its parent. World values are derived
/// from the parent chain on every read, so there is no cache to go stale.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};

  GameObject& gameObject() const { return owner_; }

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  Vector3 localEulerAngles() const { return EulerFromQuat(localRotation); }
  void SetLocalEulerAngles(const Vector3& degrees) { localRotation = QuatFromEuler(degrees); }
  /// Product of the scales down the parent chain (exact while no parent is rotated and skewed).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }

  glm::mat4 localToWorldMatrix() const;
  /// Sets the local pose so that the world matrix becomes `world` (as far as position, rotation
  /// and per-axis scale can express it).
  void SetLocalFromWorld(const glm::mat4& world);
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  /// Turns so that forward points at `worldPoint` (world up); nothing when it is this very place.
  void LookAt(const Vector3& worldPoint);

  Transform* parent() const;
  /// Re-parent; with `worldPositionStays` the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;

 private:
  GameObject& owner_;
};

/// An object of a scene: a name, a tag, a layer, an active flag, a place in the tree and a list
/// of components.
class GameObject final : public Lifetime {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform{*this};

  Engine& engine() const { return engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object. Components of every object whose activeInHierarchy changes hear
  /// OnEnable / OnDisable, parents before children.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child at `index`, or null when out of range.
  GameObject* GetChild(int index) const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  GameObject* root();
  /// Descendant (any depth, inactive included) with this name, or null.
  GameObject* FindChild(std::string_view childName) const;

  /// Adds a component. Outside a scene build it is created (Awake) and shown (OnEnable) at once
  /// when the object is active; inside one, after the whole scene has been built.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  /// Destroyed (or under a destroyed parent): no longer found, updated or resumed, freed at the
  /// end of the frame. Taking it out from under a destroyed parent before then saves it.
  bool destroyed() const { return destroyed_; }

 private:
  friend class Engine;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> c);
  void RefreshActive();
  void RefreshDying();

  Engine& engine_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;  // Destroy() was called on this object itself
  bool destroyed_ = false;         // requested here or on an ancestor
  bool tearingDown_ = false;       // being notified and freed right now
  bool persistent_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Contact information handed to OnCollisionEnter.
struct Collision {
  GameObject* gameObject = nullptr;  ///< the other object
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  Vector3 relativeVelocity{0, 0, 0};
};

/// A behaviour attached to a GameObject. Override the moments it cares about.
///
/// A component's static current-instance field is set with SetInstance(field) and is cleared
/// automatically when this component is destroyed, so no caller can reach a dead component.
class Component : public Lifetime {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view TypeName() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return owner_->transform; }
  std::string_view name() const { return owner_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy() && !owner_->destroyed(); }
  /// Destroyed: it hears nothing more and is freed at the end of the frame.
  bool destroyed() const { return destroyed_; }

  // Moments, called by the engine.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { wants_ &= ~kWantsFixed; }
  virtual void Update() { wants_ &= ~kWantsUpdate; }
  virtual void LateUpdate() { wants_ &= ~kWantsLate; }
  virtual void OnDisable() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  /// Calls the operation `op` (registered for scripts) after `delay` seconds of game time.
  void Invoke(std::string_view op, float delay);
  /// The same, calling `fn`; cancelled and queried by `op` like any other delayed call.
  void Invoke(std::string_view op, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string_view op, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view op);
  bool IsInvoking(std::string_view op) const;
  bool IsInvoking() const;

  /// Starts a waiting routine; it runs at once up to its first wait. It ends with this component
  /// or when the object is hidden.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  Engine& engine() const { return owner_->engine(); }

 protected:
  template <class T>
  void SetInstance(T*& field);

 private:
  friend class Engine;
  friend class GameObject;
  enum : std::uint8_t { kWantsUpdate = 1, kWantsFixed = 2, kWantsLate = 4 };

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool shown_ = false;  // heard OnEnable and not yet the matching OnDisable
  bool destroyed_ = false;
  std::uint8_t wants_ = kWantsUpdate | kWantsFixed | kWantsLate;
  std::uint32_t slot_ = 0;  // index in the engine's component list
  std::vector<std::function<void()>> instanceClearers_;
};

/// Declares the type name a component answers to in scripts and logs.
#define DS_COMPONENT(Type)                                          \
 public:                                                            \
  static constexpr std::string_view kTypeName = #Type;              \
  std::string_view TypeName() const override { return kTypeName; } \
                                                                    \
 private:

template <class T>
void Component::SetInstance(T*& field) {
  field = static_cast<T*>(this);
  T** slot = &field;
  instanceClearers_.push_back([slot, self = static_cast<T*>(this)] {
    if (*slot == self) *slot = nullptr;
  });
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (!child->destroyed_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace ds
