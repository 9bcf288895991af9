#pragma once
// The engine: owns the objects, runs the main loop, keeps game time, delayed calls, waiting
// routines and scenes. One Engine exists at a time; Engine::Current() reaches it.
//
// One frame, in this order (and never otherwise):
//   1. time: real delta (capped at maxDeltaTime), game delta = real delta x time scale
//   2. systems' BeginFrame (input is sampled here)
//   3. Start of every component shown since the last frame
//   4. fixed steps: while a whole fixed step of game time is owed (at most maxCatchUpSteps):
//        every FixedUpdate, then the systems' PhysicsStep (contacts are delivered after the step)
//   5. Start of components added during the fixed steps
//   6. every Update
//   7. delayed calls that are due, then waiting routines whose wait is over, then the systems'
//      AfterUpdate (tweens, then navigation agents)
//   8. every LateUpdate
//   9. objects destroyed during the frame are removed; a requested scene load happens
//  10. systems' Render
// Lists are never changed while they are walked: components added during a phase join the next
// one, and destruction is applied in step 9.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace ds {

struct EngineConfig {
  /// Physics step in game seconds. The headless loop runs 1/60 s frames, so one step a frame.
  double fixedDeltaTime = 1.0 / 60.0;
  /// Cap on fixed steps caught up in one frame; owed time beyond it is dropped.
  int maxCatchUpSteps = 5;
  /// Longest real frame the game clock accepts, so a stall does not jump the game ahead.
  double maxDeltaTime = 0.25;
};

/// An engine service that takes part in the frame (input, physics, tweens, audio, rendering).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void PhysicsStep(double /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void Render() {}
  /// Called when a scene's objects are about to be torn down.
  virtual void BeforeSceneUnload() {}
};

struct Scene {
  std::string name;
  int buildIndex = -1;
};

/// A scene load in progress. progress reaches 0.9 when the scene is ready and 1 once it is in.
class AsyncOperation {
 public:
  float progress = 0;
  bool allowSceneActivation = true;
  bool isDone() const { return done_; }

 private:
  friend class Engine;
  bool done_ = false;
  std::string scene_;
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // --- objects -----------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  /// Destroys the object and its children at the end of the frame; it stops being found at once.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  /// Active object with this name (the first created), or null.
  GameObject* Find(std::string_view name) const;
  /// Every object with this name, inactive ones included, in creation order.
  std::vector<GameObject*> FindAll(std::string_view name) const;
  /// Active objects carrying this tag.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  std::vector<Component*> ComponentsOfType(std::string_view typeName, bool includeInactive = true) const;
  /// Changes whenever a component is added or destroyed, and never otherwise; no two engines
  /// share a value. A list of components found by type stays right while it stays the same
  /// (ComponentsOfTypeCache).
  std::uint64_t componentGeneration() const { return componentGeneration_; }
  /// Keeps the object's root alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  /// While one exists, added components wait: when the last scope closes every component added
  /// meanwhile hears Awake and OnEnable in order, so designer fields are set before either.
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  // --- main loop ----------------------------------------------------------------------------
  /// Runs one frame that took `realSeconds` of real time.
  void Frame(double realSeconds);
  void RunFrames(int count, double realSecondsEach = 1.0 / 60.0);
  void SetApplicationPaused(bool paused);

  // --- time ---------------------------------------------------------------------------------
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedDeltaTime() const { return config_.fixedDeltaTime; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  int frameCount() const { return frameCount_; }

  // --- delayed calls and routines -----------------------------------------------------------
  void Invoke(Component* owner, std::string_view op, double delay, double repeat, std::function<void()> fn);
  void CancelInvoke(const Component* owner, std::string_view op);  // empty op: all of them
  bool IsInvoking(const Component* owner, std::string_view op) const;
  void StartRoutine(Component* owner, Routine routine);
  void StopRoutines(const Component* owner);
  std::size_t pendingRoutines() const { return routines_.size(); }

  // --- scenes -------------------------------------------------------------------------------
  void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  /// Loads at the end of this frame. An unknown scene is refused with an error line.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  const Scene& activeScene() const { return activeScene_; }
  int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
  /// The scene-loaded notice; returns a token for RemoveSceneLoaded.
  int AddSceneLoaded(std::function<void(const Scene&)> handler);
  void RemoveSceneLoaded(int token);
  /// Applies a pending load now (a script's `load` between frames uses it).
  void ApplyPendingLoad();

  // --- systems ------------------------------------------------------------------------------
  template <class S, class... Args>
  S& AddSystem(Args&&... args);
  template <class S>
  S* GetSystem() const;
  /// Takes a system that was made elsewhere (one that can fail to open, like the window).
  template <class S>
  S& AdoptSystem(std::unique_ptr<S> system);

 private:
  friend class GameObject;
  friend class Component;
  struct Timer {
    std::uint64_t id;
    Component* owner;
    std::weak_ptr<char> life;
    std::string op;
    double due;
    double repeat;  // <= 0: one-shot
    std::function<void()> fn;
  };
  struct RoutineSlot {
    Component* owner;
    std::weak_ptr<char> life;
    Routine::Handle handle;
    bool stop = false;  // asked to stop while it was running; freed when its step returns
  };
  // Sums a clock with compensation, so an hour of 1/60 s frames keeps its last bit exact.
  struct PreciseClock {
    double sum = 0, carry = 0;
    void Add(double dt) {
      const double y = dt - carry;
      const double t = sum + y;
      carry = (t - sum) - y;
      sum = t;
    }
  };
  static constexpr std::uint32_t kNoSlot = 0xffffffffu;
  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder build;
  };

  void Adopt(Component* c);
  void Wake(Component* c);
  void EnableNotice(Component* c);
  void DisableNotice(Component* c);
  void Retire(Component* c);
  void EndBuild();
  void RunStarts();
  void RunTimers();
  void RunRoutines();
  void ApplyDestroys();
  void TearDown(const std::vector<GameObject*>& roots);
  void SwapScene(const SceneEntry& entry);
  const SceneEntry* FindScene(std::string_view name) const;
  void Compact();
  void Walk(std::uint8_t wants, void (Component::*moment)());
  void ListJoiners();
  void PruneWalkers();
  void Condemn(GameObject* object);
  void RunStep(std::size_t routineIndex);

  EngineConfig config_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // in creation order; null where destroyed
  bool componentsDirty_ = false;
  std::uint64_t componentGeneration_ = 0;
  void ComponentsChanged();
  // Per moment (fixed, every frame, late), the started components that still want it, in
  // creation order. Components that started since the last walk join before the next one; those
  // that died or stopped wanting one are taken out before the next walk (and before their memory
  // is freed).
  std::vector<Component*> walkers_[3];
  std::vector<Component*> joiners_;
  bool walkersStale_ = false;
  std::vector<Component*> pendingBuild_;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingStarts_;
  bool destroysPending_ = false;
  std::vector<Ref<Component>> doomedComponents_;

  double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, accumulator_ = 0;
  PreciseClock gameClock_, unscaledClock_;
  float timeScale_ = 1;
  int frameCount_ = 0;

  std::vector<Timer> timers_;
  std::uint64_t nextTimerId_ = 1;
  std::vector<RoutineSlot> routines_;
  std::vector<Routine::Handle> running_;  // routines whose step is on the stack, innermost last

  std::vector<SceneEntry> scenes_;
  Scene activeScene_;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  std::vector<std::pair<int, std::function<void(const Scene&)>>> sceneLoaded_;
  int nextSceneToken_ = 1;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // Systems by a number given to each system type on first use: GetSystem is asked thousands of
  // times a frame (screen size, input), so it is an index, not a hash of the type's name.
  std::vector<EngineSystem*> systemIndex_;
  static std::size_t NextSystemType();
  template <class S>
  static std::size_t SystemType() {
    static const std::size_t type = NextSystemType();
    return type;
  }
  void Index(std::size_t type, EngineSystem* system);
};

/// Marks its object to survive scene loads.
class DontDestroyOnLoad final : public Component {
  DS_COMPONENT(DontDestroyOnLoad)
 public:
  void Awake() override;
};

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (c && !c->destroyed_ && !c->gameObject()->destroyed() && (includeInactive || c->gameObject()->activeInHierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

/// Every component of type T (inactive ones too, in creation order), found again only when the
/// engine's components came or went: what a renderer reads every frame without searching the
/// scene. Callers still skip what is hidden, disabled or dying.
template <class T>
class ComponentsOfTypeCache {
 public:
  const std::vector<T*>& Get(const Engine& engine) {
    if (engine.componentGeneration() != generation_) {
      all_ = engine.FindObjectsOfType<T>(true);
      generation_ = engine.componentGeneration();
    }
    return all_;
  }

 private:
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::vector<T*> all_;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_)
    if (c && !c->destroyed_ && !c->gameObject()->destroyed() && (includeInactive || c->gameObject()->activeInHierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

inline std::size_t Engine::NextSystemType() {
  static std::size_t next = 0;
  return next++;
}

inline void Engine::Index(std::size_t type, EngineSystem* system) {
  if (systemIndex_.size() <= type) systemIndex_.resize(type + 1, nullptr);
  systemIndex_[type] = system;
}

template <class S, class... Args>
S& Engine::AddSystem(Args&&... args) {
  auto sys = std::make_unique<S>(std::forward<Args>(args)...);
  S& ref = *sys;
  Index(SystemType<S>(), sys.get());
  systems_.push_back(std::move(sys));
  return ref;
}

template <class S>
S& Engine::AdoptSystem(std::unique_ptr<S> system) {
  S& ref = *system;
  Index(SystemType<S>(), system.get());
  systems_.push_back(std::move(system));
  return ref;
}

template <class S>
S* Engine::GetSystem() const {
  const std::size_t type = SystemType<S>();
  return type < systemIndex_.size() ? static_cast<S*>(systemIndex_[type]) : nullptr;
}

/// Static access to scenes for game code, as the engine's scene manager reads.
class SceneManager {
 public:
  static bool LoadScene(std::string_view name) { return Engine::Current().LoadScene(name); }
  static bool LoadScene(int buildIndex) { return Engine::Current().LoadScene(buildIndex); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
    return Engine::Current().LoadSceneAsync(name);
  }
  static const Scene& GetActiveScene() { return Engine::Current().activeScene(); }
};

/// Static object look-ups for game code.
inline GameObject* FindObject(std::string_view name) { return Engine::Current().Find(name); }
inline void Destroy(GameObject* o) { Engine::Current().Destroy(o); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }

}  // namespace ds
