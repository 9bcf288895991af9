#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace ds {
namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  if (g_current) Debug::LogError("a second Engine was created while one exists; the newest one is current");
  g_current = this;
  TypeRegistry::Register<ds::DontDestroyOnLoad>();
}

Engine::~Engine() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_) roots.push_back(o.get());
  TearDown(roots);
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // Systems go newest first, each forgotten before it goes: an older one (the window) may still
  // ask for a newer one (sound) while it shuts down.
  while (!systems_.empty()) {
    EngineSystem* s = systems_.back().get();
    std::replace(systemIndex_.begin(), systemIndex_.end(), s, static_cast<EngineSystem*>(nullptr));
    systems_.pop_back();
  }
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: no engine is running\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// --- objects ---------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent && parent->tearingDown_) {
    // Made by a dying object's OnDestroy under itself: it goes too, as a root of its own, so it
    // never points at the freed parent.
    Destroy(raw);
  } else if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    raw->RefreshDying();  // under a destroyed parent it dies with it
  }
  return raw;
}

void Engine::ComponentsChanged() {
  // One count for every engine, so a value never names two engines' lists.
  static std::atomic<std::uint64_t> changes{0};
  componentGeneration_ = ++changes;
}

void Engine::Adopt(Component* c) {
  if (c->owner_->destroyed_) {
    // Added to an object that is going away (an OnDestroy handler, say): it goes with it unheard.
    c->destroyed_ = true;
    c->slot_ = kNoSlot;
    return;
  }
  c->slot_ = static_cast<std::uint32_t>(components_.size());
  components_.push_back(c);
  ComponentsChanged();
  if (buildDepth_ > 0) {
    pendingBuild_.push_back(c);
    return;
  }
  if (c->owner_->activeInHierarchy()) {
    Wake(c);
    if (c->enabled_ && c->owner_->activeInHierarchy()) EnableNotice(c);  // Awake may have hidden it
  }
}

void Engine::Wake(Component* c) {
  if (c->awoken_ || c->destroyed_ || buildDepth_ > 0) return;
  c->awoken_ = true;
  c->Awake();
}

// Shown and hidden notices alternate strictly: a component never hears OnEnable twice in a row,
// however the shows and hides of a frame interleave.
void Engine::EnableNotice(Component* c) {
  if (!c->awoken_ || c->destroyed_ || c->shown_) return;
  c->shown_ = true;
  c->OnEnable();
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void Engine::DisableNotice(Component* c) {
  if (!c->shown_) return;
  c->shown_ = false;
  c->OnDisable();
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<Component*> batch;
  batch.swap(pendingBuild_);
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (auto& r : refs) {
    Component* c = r.get();
    if (!c || c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
    Wake(c);
    if (r && c->enabled_ && c->owner_->activeInHierarchy()) EnableNotice(c);
  }
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  object->RefreshDying();
  destroysPending_ = true;
}

// The subtree stops being found, updated, resumed and called back at once; it is freed at the end
// of the frame.
void Engine::Condemn(GameObject* object) {
  destroysPending_ = true;
  for (auto& c : object->components_) {
    CancelInvoke(c.get(), {});
    StopRoutines(c.get());
  }
}

// Its last notices (hidden, destroyed); from here on nothing of it runs: no delayed call, no
// routine, no walk.
void Engine::Retire(Component* c) {
  DisableNotice(c);
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  CancelInvoke(c, {});
  StopRoutines(c);
  if (c->slot_ != kNoSlot) components_[c->slot_] = nullptr;
  walkersStale_ = true;
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  Retire(c);
  componentsDirty_ = true;
  ComponentsChanged();
  // Freed at the end of the frame, so a walk that still holds it stays safe.
  doomedComponents_.emplace_back(c);
  destroysPending_ = true;
}

// Notifies the subtrees (children before parents hear OnDestroy), then frees them. Freed memory
// is touched by no one: References taken as Ref<T> read null from here on.
void Engine::TearDown(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // Marked first: handlers below can neither re-parent these objects nor give them new parts.
  for (GameObject* o : order) {
    o->tearingDown_ = true;
    o->destroyed_ = true;
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* o = *it;
    // By index: a handler may add a component to this very object.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->destroyed_) Retire(c);
    }
    o->activeInHierarchy_ = false;
  }
  componentsDirty_ = true;
  ComponentsChanged();
  for (GameObject* o : order)
    if (o->parent_ && !o->parent_->tearingDown_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::find(sib.begin(), sib.end(), o));
      o->parent_ = nullptr;
    }
  PruneWalkers();  // before the memory goes
  std::vector<GameObject*> doomed(order.begin(), order.end());
  std::sort(doomed.begin(), doomed.end());
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
    return std::binary_search(doomed.begin(), doomed.end(), o.get());
  });
}

void Engine::ApplyDestroys() {
  while (destroysPending_) {
    destroysPending_ = false;
    PruneWalkers();  // before the memory of destroyed components goes
    std::vector<Ref<Component>> parts;
    parts.swap(doomedComponents_);
    for (auto& r : parts)
      if (Component* c = r.get()) {
        auto& list = c->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
      }
    // The doomed subtrees as they stand now: whatever was taken out from under a destroyed parent
    // before the frame ended lives on.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
      if (o->destroyed_ && !o->tearingDown_ && (!o->parent_ || !o->parent_->destroyed_)) roots.push_back(o.get());
    if (!roots.empty()) TearDown(roots);
  }
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindAll(std::string_view name) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == name) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  return out;
}

std::vector<Component*> Engine::ComponentsOfType(std::string_view typeName, bool includeInactive) const {
  std::vector<Component*> out;
  for (Component* c : components_)
    if (c && !c->destroyed_ && !c->gameObject()->destroyed() && c->TypeName() == typeName &&
        (includeInactive || c->gameObject()->activeInHierarchy()))
      out.push_back(c);
  return out;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object) object->root()->persistent_ = true;
}

void DontDestroyOnLoad::Awake() { engine().DontDestroyOnLoad(gameObject()); }

// --- main loop -------------------------------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Debug::LogError("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
    return;
  }
  timeScale_ = scale;
}

void Engine::RunStarts() {
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& r : batch) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      if (c->wants_) joiners_.push_back(c);
      c->Start();
    }
  }
}

void Engine::Frame(double realSeconds) {
  if (!(realSeconds >= 0)) realSeconds = 0;
  unscaledDeltaTime_ = realSeconds;
  unscaledClock_.Add(realSeconds);
  unscaledTime_ = unscaledClock_.sum;
  deltaTime_ = std::min(realSeconds, config_.maxDeltaTime) * timeScale_;
  gameClock_.Add(deltaTime_);
  time_ = gameClock_.sum;
  ++frameCount_;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  RunStarts();

  accumulator_ += deltaTime_;
  int steps = 0;
  while (accumulator_ + kTimeEpsilon >= config_.fixedDeltaTime && steps < config_.maxCatchUpSteps) {
    accumulator_ -= config_.fixedDeltaTime;
    ++steps;
    Walk(Component::kWantsFixed, &Component::FixedUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(config_.fixedDeltaTime);
  }
  if (steps == config_.maxCatchUpSteps && accumulator_ >= config_.fixedDeltaTime) accumulator_ = 0;
  RunStarts();

  Walk(Component::kWantsUpdate, &Component::Update);

  RunTimers();
  RunRoutines();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();

  Walk(Component::kWantsLate, &Component::LateUpdate);

  ApplyDestroys();
  ApplyPendingLoad();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  Compact();
}

// Components added during the walk join the next one; a destroyed one is still in memory until
// the end of the frame, and fails the checks.
void Engine::Walk(std::uint8_t wants, void (Component::*moment)()) {
  if (!joiners_.empty()) ListJoiners();
  if (walkersStale_) PruneWalkers();
  const std::vector<Component*>& list = walkers_[wants == Component::kWantsFixed ? 0 : wants == Component::kWantsUpdate ? 1 : 2];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started_ || !(c->wants_ & wants) || !c->isActiveAndEnabled()) continue;
    (c->*moment)();
    // The default moment says it is not wanted: the component drops out of this walk.
    if (!(c->wants_ & wants)) walkersStale_ = true;
  }
}

// The walk lists are kept, not rebuilt: a level has thousands of components and gains or loses
// a few with every hit, and going over all of them cost a frame's worth in the frames with hits.
// A component joins the lists of the moments it wants when it starts (one that has not started
// cannot run before the next Start phase), in creation order; it leaves them when it dies or
// drops out. So the hundreds of parts a level keeps hidden for the whole game (map markers, the
// spare dinosaurs, pages) are never walked past.
void Engine::ListJoiners() {
  const std::uint8_t bits[3] = {Component::kWantsFixed, Component::kWantsUpdate, Component::kWantsLate};
  std::erase_if(joiners_, [](const Component* c) { return c->destroyed_; });
  auto bySlot = [](const Component* a, const Component* b) { return a->slot_ < b->slot_; };
  std::sort(joiners_.begin(), joiners_.end(), bySlot);
  for (int k = 0; k < 3; ++k) {
    std::vector<Component*>& list = walkers_[k];
    const std::size_t listed = list.size();
    for (Component* c : joiners_)
      if (c->wants_ & bits[k]) list.push_back(c);
    std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(listed), list.end(), bySlot);
  }
  joiners_.clear();
}

void Engine::PruneWalkers() {
  if (!walkersStale_) return;
  const std::uint8_t bits[3] = {Component::kWantsFixed, Component::kWantsUpdate, Component::kWantsLate};
  for (int k = 0; k < 3; ++k)
    std::erase_if(walkers_[k], [bit = bits[k]](const Component* c) { return c->destroyed_ || !(c->wants_ & bit); });
  std::erase_if(joiners_, [](const Component* c) { return c->destroyed_; });
  walkersStale_ = false;
}

void Engine::RunFrames(int count, double realSecondsEach) {
  for (int i = 0; i < count; ++i) Frame(realSecondsEach);
}

void Engine::Compact() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = static_cast<std::uint32_t>(i);
  componentsDirty_ = false;
}

void Engine::SetApplicationPaused(bool paused) {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->awoken_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

// --- delayed calls ---------------------------------------------------------------------------

void Engine::Invoke(Component* owner, std::string_view op, double delay, double repeat, std::function<void()> fn) {
  if (!owner || owner->destroyed_ || owner->gameObject()->destroyed()) return;
  if (!fn) {
    const TypeInfo* type = TypeRegistry::Find(owner->TypeName());
    const OpInfo* info = type ? type->Op(op) : nullptr;
    if (!info || info->arity != 0) {
      Debug::LogError("Invoke: " + std::string(owner->TypeName()) + " has no operation " + std::string(op) +
                      " without arguments");
      return;
    }
    fn = [owner, call = info->call] { call(owner, {}); };
  }
  timers_.push_back({nextTimerId_++, owner, owner->LifeToken(), std::string(op), time_ + std::max(0.0, delay),
                     repeat, std::move(fn)});
}

void Engine::CancelInvoke(const Component* owner, std::string_view op) {
  std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner && (op.empty() || t.op == op); });
}

bool Engine::IsInvoking(const Component* owner, std::string_view op) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.owner == owner && !t.life.expired() && (op.empty() || t.op == op);
  });
}

// Fires, in order of due time (then of scheduling), every call that was pending when the phase
// began and is due. Calls scheduled by a handler wait for a later frame, even with delay 0.
void Engine::RunTimers() {
  const std::uint64_t horizon = nextTimerId_;
  for (;;) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->id >= horizon || it->due > time_ + kTimeEpsilon) continue;
      if (best == timers_.end() || it->due < best->due || (it->due == best->due && it->id < best->id)) best = it;
    }
    if (best == timers_.end()) return;
    Timer t = std::move(*best);
    timers_.erase(best);
    if (t.life.expired() || t.owner->destroyed_ || t.owner->gameObject()->destroyed()) continue;
    if (t.repeat > 0) timers_.push_back({t.id, t.owner, t.life, t.op, t.due + t.repeat, t.repeat, t.fn});
    t.fn();
  }
}

// --- waiting routines ------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("a waiting routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("a waiting routine failed");
  }
}

void Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner || owner->destroyed_ || !owner->gameObject()->activeInHierarchy() || owner->gameObject()->destroyed()) {
    Debug::LogError("StartCoroutine: the component is not active; the routine does not run");
    h.destroy();
    return;
  }
  const std::size_t index = routines_.size();
  routines_.push_back({owner, owner->LifeToken(), h, false});
  RunStep(index);
}

// A routine is never destroyed while it runs: a stop asked for from inside its own step (it hid
// or destroyed its object) only marks it, and the frame is freed once the step has returned.
void Engine::StopRoutines(const Component* owner) {
  for (auto& r : routines_) {
    if (r.owner != owner || !r.handle) continue;
    if (std::find(running_.begin(), running_.end(), r.handle) != running_.end()) {
      r.stop = true;
    } else {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void Engine::RunStep(std::size_t index) {
  const Routine::Handle h = routines_[index].handle;
  running_.push_back(h);
  h.resume();
  running_.pop_back();
  RoutineSlot& slot = routines_[index];  // re-read: the step may have started routines
  if (slot.stop || h.done()) {
    h.destroy();
    slot.handle = {};
  }
}

void Engine::RunRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& slot = routines_[i];
    if (!slot.handle || slot.stop) continue;
    if (slot.life.expired()) {
      slot.handle.destroy();
      slot.handle = {};
      continue;
    }
    auto& ready = slot.handle.promise().ready;
    if (ready && !ready()) continue;
    ready = nullptr;
    RunStep(i);
  }
  std::erase_if(routines_, [](const RoutineSlot& r) { return !r.handle; });
}

WaitCondition WaitForSeconds(double seconds) {
  double due = Engine::Current().time() + seconds;
  return {[due] { return Engine::Current().time() + kTimeEpsilon >= due; }};
}
WaitCondition WaitForSecondsRealtime(double seconds) {
  double due = Engine::Current().unscaledTime() + seconds;
  return {[due] { return Engine::Current().unscaledTime() + kTimeEpsilon >= due; }};
}
WaitCondition WaitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
WaitCondition WaitWhile(std::function<bool()> condition) {
  return {[c = std::move(condition)] { return !c(); }};
}
WaitCondition NextFrame() {
  int frame = Engine::Current().frameCount();
  return {[frame] { return Engine::Current().frameCount() > frame; }};
}

// --- time facade -----------------------------------------------------------------------------

float Time::deltaTime() { return static_cast<float>(Engine::Current().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().unscaledDeltaTime()); }
float Time::time() { return static_cast<float>(Engine::Current().time()); }
double Time::timeAsDouble() { return Engine::Current().time(); }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
double Time::unscaledTimeAsDouble() { return Engine::Current().unscaledTime(); }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().fixedDeltaTime()); }
float Time::timeScale() { return Engine::Current().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
int Time::frameCount() { return Engine::Current().frameCount(); }

// --- scenes ----------------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
  std::erase_if(scenes_, [&](const SceneEntry& s) { return s.name == name; });
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Engine::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

bool Engine::LoadScene(std::string_view name) {
  const SceneEntry* s = FindScene(name);
  if (!s) {
    Debug::LogError("LoadScene: no scene named " + std::string(name));
    return false;
  }
  pendingScene_ = s->name;
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  for (auto& s : scenes_)
    if (s.buildIndex == buildIndex) {
      pendingScene_ = s.name;
      return true;
    }
  Debug::LogError("LoadScene: no scene at build position " + std::to_string(buildIndex));
  return false;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!FindScene(name)) {
    Debug::LogError("LoadSceneAsync: no scene named " + std::string(name));
    op->done_ = true;
    return op;
  }
  op->scene_ = std::string(name);
  pendingAsync_ = op;
  return op;
}

void Engine::ApplyPendingLoad() {
  if (pendingAsync_) {
    // The scene is "streamed" in one frame; it goes in once activation is allowed.
    auto op = pendingAsync_;
    if (op->progress < 0.9f) {
      op->progress = 0.9f;
    } else if (op->allowSceneActivation && pendingScene_.empty()) {
      pendingAsync_.reset();
      if (const SceneEntry* s = FindScene(op->scene_)) SwapScene(*s);
      op->progress = 1;
      op->done_ = true;
    }
  }
  if (!pendingScene_.empty()) {
    const std::string name = std::exchange(pendingScene_, {});
    pendingAsync_.reset();
    // Looked up now, not when asked: scenes registered meanwhile must not disturb the load.
    if (const SceneEntry* s = FindScene(name)) SwapScene(*s);
  }
}

void Engine::SwapScene(const SceneEntry& entry) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeSceneUnload();
  ApplyDestroys();
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->persistent_) roots.push_back(o.get());
  TearDown(roots);
  Compact();
  activeScene_ = {entry.name, entry.buildIndex};
  {
    BuildScope scope(*this);
    entry.build(*this);
  }
  auto handlers = sceneLoaded_;
  for (auto& [token, fn] : handlers)
    if (std::any_of(sceneLoaded_.begin(), sceneLoaded_.end(), [t = token](auto& h) { return h.first == t; }))
      fn(activeScene_);
}

int Engine::AddSceneLoaded(std::function<void(const Scene&)> handler) {
  sceneLoaded_.emplace_back(nextSceneToken_, std::move(handler));
  return nextSceneToken_++;
}

void Engine::RemoveSceneLoaded(int token) {
  std::erase_if(sceneLoaded_, [token](auto& h) { return h.first == token; });
}

}  // namespace ds
