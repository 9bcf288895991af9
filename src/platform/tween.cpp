/*
 * Runs tweens from creation to their last write. The Tween facade fills in a TweenState and passes
 * it to TweenSystem::Add, which gives it an id and parks it in joining_; AfterUpdate moves it to
 * running_, and Advance turns elapsed time into an eased value written to the target. Handles hold
 * just the id and look the state up on each call, so a handle to an ended tween does nothing.
 * Ending only marks a state and removes it from the index; the memory is released by the sweep
 * that closes AfterUpdate.
 */
#include "platform/tween.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/log.h"

namespace ds {

namespace {

// The engine clock is a sum of frame deltas; thirty 1/60 s frames may fall a hair short of 0.5 s.
constexpr double kClockEpsilon = 1e-9;
constexpr float kPi = std::numbers::pi_v<float>;
// Makes the Back curves pass their end by about 10 percent.
constexpr float kBack = 1.70158f;

// Ids are never reused, not even by a later engine, so a stale handle can never reach a new tween.
TweenId g_nextId = 1;

// Punch: three swings that shrink to nothing at the end; scaled so the first swing is exactly 1.
float PunchRaw(float t) { return std::sin(6 * kPi * t) * (1 - t) * (1 - t); }

// Samples the first swing only: sin(6 pi t) is back at zero at t = 1/6, which is 2000/12000. The
// search runs once and its result is kept.
float PunchPeak() {
  static const float peak = [] {
    float best = 0;
    for (int i = 1; i <= 2000; ++i) best = std::max(best, PunchRaw(static_cast<float>(i) / 12000.0f));
    return best;
  }();
  return peak;
}

struct EaseEntry {
  Ease ease;
  std::string_view name;
};
// Searched in both directions, by name and by value, so the order of rows doesn't matter. A new
// Ease needs a row here, or ParseEase won't find it and EaseName calls it "Linear".
constexpr std::array<EaseEntry, 18> kEaseNames{{
    {Ease::Linear, "Linear"},     {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"},   {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InSine, "InSine"},   {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"}, {Ease::InExpo, "InExpo"},     {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"}, {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"}, {Ease::Spring, "Spring"},     {Ease::Punch, "Punch"},
}};

// Drops everything but letters and digits and lowers the case, so "Ping-Pong" and "pingpong"
// compare equal.
std::string Folded(std::string_view s) {
  std::string out;
  for (char c : s)
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // Both halves meet at 0.5. At t = 0.75 the second gives 1 - 0.5 * 0.5 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 - 2 * t;
      return 1 - u * u * u / 2;
    }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return (1 - std::cos(kPi * t)) / 2;
    // The bare formula gives 2^-10, about 0.001, at t = 0, so the start is pinned to 0. OutExpo
    // has the same gap at its end and InOutExpo at both.
    case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Each half of the curve is scaled down by two, so the constant is raised to keep the
      // overshoot near 10 percent.
      constexpr float c = kBack * 1.525f;
      if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((c + 1) * u - c) / 2;
      }
      float u = 2 * t - 2;
      return (u * u * ((c + 1) * u + c) + 2) / 2;
    }
    case Ease::Spring:
      // A damped cosine around the end, with the (1 - t) factor closing it exactly at t = 1.
      return 1 - (1 - t) * std::exp(-5 * t) * std::cos(4 * kPi * t);
    case Ease::Punch: return t >= 1 ? 0 : PunchRaw(t) / PunchPeak();
  }
  return t;
}

float EaseEnd(Ease ease) { return ease == Ease::Punch ? 0.0f : 1.0f; }

std::optional<Ease> ParseEase(std::string_view name) {
  std::string key = Folded(name);
  // "easeOutExpo" has become "easeoutexpo" by now and loses its first four letters, leaving
  // "outexpo" to match the folded table name.
  if (key.starts_with("ease") && key.size() > 4) key.erase(0, 4);
  for (const auto& e : kEaseNames)
    if (Folded(e.name) == key) return e.ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& e : kEaseNames)
    if (e.ease == ease) return e.name;
  return "Linear";
}

std::optional<LoopType> ParseLoopType(std::string_view name) {
  std::string key = Folded(name);
  if (key == "none" || key == "once") return LoopType::None;
  if (key == "loop" || key == "restart" || key == "repeat") return LoopType::Loop;
  if (key == "pingpong") return LoopType::PingPong;
  return std::nullopt;
}

// --- tween state ---------------------------------------------------------------------------------

enum class TweenKind { Position, PositionAxis, LocalPosition, LocalPositionAxis, LocalScale, Float, Vector, Call };

// Settings and progress of one tween. Scalars are kept in vectors too, spread over all three
// components, so that every kind shares the same arithmetic; scalar kinds write back only x.
struct TweenState {
  TweenId id = 0;
  TweenKind kind = TweenKind::Call;
  int axis = 0;

  bool owned = false;  // an owner was given: the tween dies with it
  Ref<GameObject> owner;
  bool hasLife = false;  // a component target: the tween dies with it too
  std::weak_ptr<char> life;

  Vector3 from{0, 0, 0}, to{0, 0, 0};
  // Set when the start value was given, by SetFrom or a Value call; Advance then doesn't read it
  // from the target.
  bool fromFixed = false;
  bool toIsOffset = false;  // `to` is added to the start value when the tween begins (punches)
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<void(const Vector3&)> setVector;
  std::function<void()> onComplete;

  // Seconds for one way; a ping-pong cycle takes twice this.
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutExpo;
  LoopType loop = LoopType::None;
  int cycles = 1;  // below 1: forever
  bool realTime = false;
  double madeAt = 0;  // on the tween's clock

  // Set on the first step after the delay, when `from` and `to` get their final values.
  bool begun = false;
  bool ended = false;

  // The two flags tell "never had an owner or token" from "had one that is gone", since an empty
  // reference looks the same in both cases. A tween without either lives until it is ended.
  bool Alive() const {
    if (ended) return false;
    if (owned) {
      GameObject* o = owner.get();
      if (!o || o->destroyed()) return false;
    }
    return !hasLife || !life.expired();
  }

  // The transform kinds dereference the owner unchecked, so call this and Write only after Alive()
  // has returned true.
  Vector3 Read() const {
    switch (kind) {
      case TweenKind::Position: return owner->transform.position();
      case TweenKind::PositionAxis: return Vector3(owner->transform.position()[axis]);
      case TweenKind::LocalPosition: return owner->transform.localPosition;
      case TweenKind::LocalPositionAxis: return Vector3(owner->transform.localPosition[axis]);
      case TweenKind::LocalScale: return owner->transform.localScale;
      case TweenKind::Float: return getFloat ? Vector3(getFloat()) : from;
      case TweenKind::Vector:
      case TweenKind::Call: return from;
    }
    return from;
  }

  void Write(const Vector3& v) const {
    switch (kind) {
      case TweenKind::Position: owner->transform.SetPosition(v); break;
      case TweenKind::PositionAxis: {
        // Fetches the position afresh on each write, so what another axis tween wrote earlier in
        // the same walk is kept.
        Vector3 p = owner->transform.position();
        p[axis] = v.x;
        owner->transform.SetPosition(p);
        break;
      }
      case TweenKind::LocalPosition: owner->transform.localPosition = v; break;
      case TweenKind::LocalPositionAxis: owner->transform.localPosition[axis] = v.x; break;
      case TweenKind::LocalScale: owner->transform.localScale = v; break;
      case TweenKind::Float:
        if (setFloat) setFloat(v.x);
        break;
      case TweenKind::Vector:
        if (setVector) setVector(v);
        break;
      case TweenKind::Call: break;
    }
  }

  // `eased` may leave 0..1, which is how overshoots come about: from 1 to 1.2 with a punch at its
  // peak of 1 gives 1.2, and a backward swing goes below 1.
  Vector3 At(float eased) const { return from + (to - from) * eased; }

  // Returns the stored value instead of computing At(1), so the target lands on it without
  // rounding error.
  Vector3 EndValue() const {
    if (loop == LoopType::PingPong) return from;
    return EaseEnd(ease) == 0 ? from : to;
  }
};

// --- handle ----------------------------------------------------------------------------------------

namespace {
// Null for the empty handle, with no current engine, with no tween system yet, or for an ended
// tween. It uses GetSystem and not Of, so asking a handle never adds the system.
TweenState* Lookup(TweenId id) {
  if (id == 0) return nullptr;
  Engine* e = Engine::CurrentOrNull();
  TweenSystem* s = e ? e->GetSystem<TweenSystem>() : nullptr;
  return s ? s->Find(id) : nullptr;
}
}  // namespace

bool TweenHandle::IsActive() const {
  TweenState* t = Lookup(id_);
  // A tween whose owner has died stays in the index until the next walk, so being found is not
  // enough.
  return t && t->Alive();
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  // The curve is looked up at every step, so a change in mid-run takes effect at the next one and
  // may make the value jump.
  if (TweenState* t = Lookup(id_)) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenState* t = Lookup(id_)) t->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoop(LoopType type, int count) const {
  if (TweenState* t = Lookup(id_)) {
    t->loop = type;
    // Advance multiplies by the count even without a loop; a -1 kept here would make the total
    // negative and end the tween at once.
    t->cycles = type == LoopType::None ? 1 : count;
  }
  return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool on) const {
  TweenState* t = Lookup(id_);
  if (!t || t->realTime == on) return *this;
  // Keep the time already spent, measured on the new clock from now on.
  const TweenSystem& sys = *Engine::Current().GetSystem<TweenSystem>();
  // Made at game time 10, with the game clock now at 12 and the real clock at 30, a tween has
  // spent 2 seconds, so its new start is 28.
  double spent = sys.Clock(t->realTime) - t->madeAt;
  t->realTime = on;
  t->madeAt = sys.Clock(on) - spent;
  return *this;
}

TweenHandle TweenHandle::SetFrom(float value) const { return SetFrom(Vector3(value)); }

TweenHandle TweenHandle::SetFrom(const Vector3& value) const {
  TweenState* t = Lookup(id_);
  // The write below reaches through the owner, which may be gone while the tween is still indexed.
  if (!t || !t->Alive()) return *this;
  t->from = value;
  t->fromFixed = true;
  t->Write(value);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  // A tween holds one callback; a second call replaces the first.
  if (TweenState* t = Lookup(id_)) t->onComplete = std::move(fn);
  return *this;
}

void TweenHandle::Cancel() const {
  if (id_ == 0) return;
  if (Engine* e = Engine::CurrentOrNull())
    if (TweenSystem* s = e->GetSystem<TweenSystem>()) s->Cancel(id_);
}

// --- system ----------------------------------------------------------------------------------------

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}
// Defined here because the owning pointers need the complete TweenState to delete it, and the
// header only declares that type.
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
  return engine.AddSystem<TweenSystem>(engine);
}

// The start time is taken now and not when the tween joins the walk. New states wait in joining_
// so that running_ doesn't grow while AfterUpdate steps through it. The raw pointers in index_
// survive the move between lists, since only the owning pointers move.
TweenHandle TweenSystem::Add(std::unique_ptr<TweenState> state) {
  state->id = g_nextId++;
  state->madeAt = Clock(state->realTime);
  TweenHandle handle(state->id);
  index_[state->id] = state.get();
  joining_.push_back(std::move(state));
  return handle;
}

TweenState* TweenSystem::Find(TweenId id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

// Leaves the state in its list, so loops and references that still use it stay valid until the
// sweep. From here on no handle can find it.
void TweenSystem::End(TweenState& t) {
  t.ended = true;
  index_.erase(t.id);
}

bool TweenSystem::Cancel(TweenId id) {
  TweenState* t = Find(id);
  if (!t || t->ended) return false;
  End(*t);
  return true;
}

int TweenSystem::Stop(const GameObject* object) {
  if (!object) return 0;
  int n = 0;
  // Both lists count: a tween made since the last walk is still in joining_.
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list)
      if (!t->ended && t->owned && t->owner.get() == object) {
        End(*t);
        ++n;
      }
  return n;
}

bool TweenSystem::IsTweening(const GameObject* object) const {
  if (!object) return false;
  for (const auto* list : {&running_, &joining_})
    for (const auto& t : *list)
      if (t->owned && t->owner.get() == object && t->Alive()) return true;
  return false;
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (const auto* list : {&running_, &joining_})
    for (const auto& t : *list) n += t->Alive() ? 1 : 0;
  return n;
}

void TweenSystem::AfterUpdate() {
  for (auto& t : joining_) running_.push_back(std::move(t));
  joining_.clear();
  // Callbacks may add (to joining_) or end tweens; running_ itself keeps its size during the walk.
  for (std::size_t i = 0; i < running_.size(); ++i) {
    TweenState& t = *running_[i];
    // Covers tweens cancelled before they ever joined and those ended by a callback earlier in
    // this walk.
    if (t.ended) continue;
    if (!t.Alive()) {
      End(t);
      continue;
    }
    Advance(t);
  }
  // Erased in one go after the walk, because removing entries earlier would shift the indices and
  // free states still in use.
  std::erase_if(running_, [](const std::unique_ptr<TweenState>& t) { return t->ended; });
}

// Takes one step: waits out the delay, fixes the start and end once, then writes either the final
// value or the value for the current point in the cycle. Progress is computed from the clock each
// time and not added up, so a long frame loses nothing.
void TweenSystem::Advance(TweenState& t) {
  const double elapsed = Clock(t.realTime) - t.madeAt - t.delay;
  if (elapsed + kClockEpsilon < 0) return;
  if (!t.begun) {
    t.begun = true;
    // The start must be known before an offset is added to it: a scale of 1 with a punch of 0.2
    // gets the end 1.2.
    if (!t.fromFixed) t.from = t.Read();
    if (t.toIsOffset) t.to = t.from + t.to;
  }
  const double d = t.duration;
  const double cycle = t.loop == LoopType::PingPong ? 2 * d : d;
  const bool forever = t.loop != LoopType::None && t.cycles < 1;
  // A ping-pong of 0.5 s with 3 cycles has a cycle of 1 s and a total of 3 s. For an endless loop
  // the total isn't used.
  const double total = cycle * (forever ? 1 : t.cycles);
  // A zero duration ends at once even in an endless loop; past this point it would be a divisor.
  if (d <= 0 || (!forever && elapsed + kClockEpsilon >= total)) {
    t.Write(t.EndValue());
    // End before the callback, so a callback that restarts or stops tweens sees this one gone.
    End(t);
    if (t.onComplete) {
      auto fn = std::move(t.onComplete);
      fn();
    }
    return;
  }
  // The slack above lets a slightly negative elapsed time through, which is raised to 0 here.
  const double local = std::fmod(std::max(elapsed, 0.0), cycle);
  // On the way back the ratio falls again: with d = 0.5 and a cycle of 1, a local time of 0.8
  // gives (1 - 0.8) / 0.5 = 0.4. A plain loop stays in the first branch.
  const double ratio = local <= d ? local / d : (cycle - local) / d;
  t.Write(t.At(EvaluateEase(t.ease, static_cast<float>(ratio))));
}

// Owned tweens are left alone: they fall with their object, or run on if it survives the load.
void TweenSystem::BeforeSceneUnload() {
  for (auto* list : {&running_, &joining_})
    for (auto& t : *list)
      if (!t->ended && !t->owned) End(*t);
}

// --- facade ----------------------------------------------------------------------------------------

namespace {

// A null owner leaves `owned` false, which ties the tween to the scene. Negative times become 0
// and so finish on the first step after any delay.
std::unique_ptr<TweenState> Made(GameObject* owner, TweenKind kind, float time) {
  auto t = std::make_unique<TweenState>();
  t->kind = kind;
  t->duration = std::max(0.0f, time);
  if (owner) {
    t->owned = true;
    t->owner = owner;
  }
  return t;
}

// `what` only names the call in the error line. The empty handle returned for a null object lets
// chained setters run without effect.
TweenHandle Transformed(const char* what, GameObject* object, TweenKind kind, int axis, const Vector3& to, float time) {
  if (!object) {
    Debug::LogError(std::string("Tween.") + what + ": no object to tween");
    return {};
  }
  auto t = Made(object, kind, time);
  t->axis = axis;
  t->to = to;
  return Tween::System().Add(std::move(t));
}

TweenHandle Punched(const char* what, GameObject* object, TweenKind kind, const Vector3& amount, float time) {
  if (!object) {
    Debug::LogError(std::string("Tween.") + what + ": no object to tween");
    return {};
  }
  auto t = Made(object, kind, time);
  t->to = amount;
  // `to` holds just the kick until the tween begins; the start isn't known before the delay is
  // over.
  t->toIsOffset = true;
  t->ease = Ease::Punch;
  return Tween::System().Add(std::move(t));
}

}  // namespace

TweenSystem& Tween::System() { return TweenSystem::Of(Engine::Current()); }

TweenHandle Tween::Move(GameObject* o, const Vector3& to, float time) {
  return Transformed("Move", o, TweenKind::Position, 0, to, time);
}
TweenHandle Tween::MoveX(GameObject* o, float to, float time) {
  return Transformed("MoveX", o, TweenKind::PositionAxis, 0, Vector3(to), time);
}
TweenHandle Tween::MoveY(GameObject* o, float to, float time) {
  // The target value fills all three components, so Write can take it from x whichever axis is
  // chosen.
  return Transformed("MoveY", o, TweenKind::PositionAxis, 1, Vector3(to), time);
}
TweenHandle Tween::MoveZ(GameObject* o, float to, float time) {
  return Transformed("MoveZ", o, TweenKind::PositionAxis, 2, Vector3(to), time);
}
TweenHandle Tween::MoveLocal(GameObject* o, const Vector3& to, float time) {
  return Transformed("MoveLocal", o, TweenKind::LocalPosition, 0, to, time);
}
TweenHandle Tween::MoveLocalX(GameObject* o, float to, float time) {
  return Transformed("MoveLocalX", o, TweenKind::LocalPositionAxis, 0, Vector3(to), time);
}
TweenHandle Tween::MoveLocalY(GameObject* o, float to, float time) {
  return Transformed("MoveLocalY", o, TweenKind::LocalPositionAxis, 1, Vector3(to), time);
}
TweenHandle Tween::MoveLocalZ(GameObject* o, float to, float time) {
  return Transformed("MoveLocalZ", o, TweenKind::LocalPositionAxis, 2, Vector3(to), time);
}
TweenHandle Tween::Scale(GameObject* o, const Vector3& to, float time) {
  return Transformed("Scale", o, TweenKind::LocalScale, 0, to, time);
}
TweenHandle Tween::PunchScale(GameObject* o, const Vector3& amount, float time) {
  return Punched("PunchScale", o, TweenKind::LocalScale, amount, time);
}
TweenHandle Tween::PunchPosition(GameObject* o, const Vector3& amount, float time) {
  return Punched("PunchPosition", o, TweenKind::LocalPosition, amount, time);
}

TweenHandle Tween::Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate) {
  auto t = Made(owner, TweenKind::Float, time);
  t->from = Vector3(from);
  t->to = Vector3(to);
  // There is no getter to read a start from, so the given one is fixed.
  t->fromFixed = true;
  t->setFloat = std::move(onUpdate);
  return System().Add(std::move(t));
}

TweenHandle Tween::Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                         std::function<void(const Vector3&)> onUpdate) {
  auto t = Made(owner, TweenKind::Vector, time);
  t->from = from;
  t->to = to;
  t->fromFixed = true;
  t->setVector = std::move(onUpdate);
  return System().Add(std::move(t));
}

TweenHandle Tween::Alpha(GameObject* owner, float to, float time, std::function<float()> get, std::function<void(float)> set) {
  // The empty token means that only the owner bounds this tween's life.
  return AlphaOf(owner, {}, to, time, std::move(get), std::move(set));
}

TweenHandle Tween::AlphaOf(GameObject* owner, std::weak_ptr<char> life, float to, float time,
                           std::function<float()> get, std::function<void(float)> set) {
  if (!owner || !get || !set) {
    Debug::LogError("Tween.Alpha: no target to fade");
    return {};
  }
  auto t = Made(owner, TweenKind::Float, time);
  t->to = Vector3(to);
  t->getFloat = std::move(get);
  t->setFloat = std::move(set);
  // An empty token must not set the flag, or Alive() would be false from the start and the tween
  // would be dropped before its first step.
  if (!life.expired()) {
    t->hasLife = true;
    t->life = std::move(life);
  }
  return System().Add(std::move(t));
}

TweenHandle Tween::DelayedCall(float time, std::function<void()> fn) { return DelayedCall(nullptr, time, std::move(fn)); }

// Uses the ordinary end of a tween as its timer: this kind writes nothing, and the callback fires
// when the duration is up. With a time of 0 it runs in the next AfterUpdate and not inside this
// call.
TweenHandle Tween::DelayedCall(GameObject* owner, float time, std::function<void()> fn) {
  auto t = Made(owner, TweenKind::Call, time);
  t->onComplete = std::move(fn);
  return System().Add(std::move(t));
}

bool Tween::Cancel(TweenId id) { return System().Cancel(id); }
int Tween::Stop(GameObject* object) { return System().Stop(object); }
bool Tween::IsTweening(GameObject* object) { return System().IsTweening(object); }

}  // namespace ds
