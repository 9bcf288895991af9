#pragma once
// Value tweening: move, scale, fade, punch or drive a value over a time, with a delay, an easing
// curve and a loop mode.
//
//   Tween::MoveLocalY(board, 150, 0.5f);                                  // eases out (OutExpo)
//   Tween::Scale(button, Vec3::one, 0.5f).SetFrom(Vec3::zero).SetDelay(0.4f).SetEase(Ease::Spring);
//   Tween::Value(menu, 0, 1, 0.5f, [this](float v) { SetFill(v); }).SetEase(Ease::OutQuad);
//   Tween::Stop(popUp);                                                   // halts where it is
//
// Kinds (each a static of Tween):
//   Move (world position), MoveX/MoveY/MoveZ (one world axis), MoveLocal (local position),
//   MoveLocalX/Y/Z (one local axis), Scale (local scale), PunchScale and PunchPosition (local
//   position): a decaying kick of the given amplitude that ends exactly on the start value,
//   Alpha (opacity through a getter and setter, or any component with alpha()/SetAlpha(float) or a
//   `color.a`), Value (drives a float or a vector into a callback), DelayedCall (nothing moves; the
//   completion callback runs after the time).
//   A single-axis tween reads and writes only its axis, so an x and a y tween on one object can
//   run side by side.
//
// Start value: read from the target when the delay is over (so a tween queued behind another one
// starts where that one left off). SetFrom(v) instead puts the target at v at once (it waits at v
// through the delay) and runs from there; Value tweens take their start from the call.
// At the end the target holds the end value exactly: the target value, or for a punch (and for a
// ping-pong) the start value.
//
// Easing (Ease::): Linear; InQuad, OutQuad, InOutQuad; InCubic, OutCubic, InOutCubic; InSine,
// OutSine, InOutSine; InExpo, OutExpo, InOutExpo; InBack, OutBack, InOutBack (overshoot 1.70158);
// Spring (overshoots by about a fifth, then settles on the end); Punch (swings about the start and
// ends on it). The default is OutExpo. ParseEase accepts the common library names ("easeOutExpo",
// "linear", "spring", case-insensitive, with or without the "ease" prefix).
//
// Loops (SetLoop): None (default, plays once); Loop (restarts from the start value every cycle);
// PingPong (there and back is one cycle, the way back mirrors the way there in time). A count
// below 1 (conventionally -1) loops forever; a finite loop ends on the end of its last cycle, a
// ping-pong back on its start. The completion callback runs once, when the last cycle ends.
//
// Time: game time by default, so a time scale of 0 freezes tweens and their delays;
// SetIgnoreTimeScale(true) runs on real time. Progress is measured on the engine clock from the
// moment the tween was made, so a tween made during a frame first moves on the next one and a 0.5 s
// tween ends on the first frame at least 0.5 s later, like a delayed call.
//
// Frame: tweens advance in the tween system's AfterUpdate, right after the delayed calls and
// waiting routines (step 7 of the frame order in engine.h). A tween made or stopped inside a
// tween's callback takes effect without disturbing the walk: new tweens join the next walk.
//
// Lifetime: a tween belongs to its object (or, for component alphas, to that component too) and is
// dropped silently, without its callback, once that is destroyed. Tweens run on hidden objects as
// well. Tweens with no owner (DelayedCall without one, Value with a null owner) belong to the
// scene and are dropped when it unloads; give them an owner that survives the load to keep them.
// Tween::Stop(object) cancels every tween of the object where it stands: no jump to the end, no
// callback.
//
// The static facade reaches the current engine's TweenSystem, which is added on first use.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ds {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  Spring,
  Punch,
};

enum class LoopType { None, Loop, PingPong };

/// The eased fraction at t in 0..1 (t is clamped). Every curve but Punch runs 0 -> 1; Punch runs
/// 0 -> 0 with its first swing at +1.
float EvaluateEase(Ease ease, float t);
/// Where a curve ends: 1, or 0 for Punch.
float EaseEnd(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);
/// "none" / "once", "loop" / "restart" / "repeat", "pingpong" / "ping-pong" (case-insensitive).
std::optional<LoopType> ParseLoopType(std::string_view name);

using TweenId = std::uint64_t;

/// Refers to a tween by id and sets it up. Copies are cheap; once the tween has ended (finished,
/// cancelled or dropped) every setter does nothing. The empty handle (id 0) is what a refused call
/// returns.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  /// Still waiting or running.
  bool IsActive() const;

  TweenHandle SetEase(Ease ease) const;
  /// Seconds to wait before starting, on the tween's own clock.
  TweenHandle SetDelay(float seconds) const;
  /// Loop mode and number of cycles (below 1: forever).
  TweenHandle SetLoop(LoopType type, int count = -1) const;
  /// Run on real time instead of game time.
  TweenHandle SetIgnoreTimeScale(bool on = true) const;
  /// Put the target at this value now and run from it. A float sets every axis of a vector kind.
  TweenHandle SetFrom(float value) const;
  TweenHandle SetFrom(const Vector3& value) const;
  /// Runs once when the tween reaches its end (never for a tween that is stopped or dropped).
  TweenHandle OnComplete(std::function<void()> fn) const;
  void Cancel() const;

 private:
  TweenId id_ = 0;
};

struct TweenState;

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  void AfterUpdate() override;
  void BeforeSceneUnload() override;

  /// The engine's tween system, added when it has none yet.
  static TweenSystem& Of(Engine& engine);

  /// Takes a tween in; it joins the walk on the next AfterUpdate.
  TweenHandle Add(std::unique_ptr<TweenState> state);
  TweenState* Find(TweenId id) const;
  /// Ends the tween where it is. False when no such tween is running.
  bool Cancel(TweenId id);
  /// Cancels every tween of the object; returns how many.
  int Stop(const GameObject* object);
  bool IsTweening(const GameObject* object) const;
  /// Tweens waiting or running.
  int activeCount() const;

  Engine& engine() const { return engine_; }
  double Clock(bool realTime) const { return realTime ? engine_.unscaledTime() : engine_.time(); }

 private:
  void Advance(TweenState& t);
  void End(TweenState& t);

  Engine& engine_;
  std::vector<std::unique_ptr<TweenState>> running_;
  std::vector<std::unique_ptr<TweenState>> joining_;
  std::unordered_map<TweenId, TweenState*> index_;
};

/// The tweening facade game code calls.
class Tween {
 public:
  static TweenHandle Move(GameObject* object, const Vector3& to, float time);
  static TweenHandle MoveX(GameObject* object, float to, float time);
  static TweenHandle MoveY(GameObject* object, float to, float time);
  static TweenHandle MoveZ(GameObject* object, float to, float time);
  static TweenHandle MoveLocal(GameObject* object, const Vector3& to, float time);
  static TweenHandle MoveLocalX(GameObject* object, float to, float time);
  static TweenHandle MoveLocalY(GameObject* object, float to, float time);
  static TweenHandle MoveLocalZ(GameObject* object, float to, float time);
  static TweenHandle Scale(GameObject* object, const Vector3& to, float time);
  /// Kicks the local scale by up to `amount` and settles back on it.
  static TweenHandle PunchScale(GameObject* object, const Vector3& amount, float time);
  /// Kicks the local position by up to `amount` and settles back on it.
  static TweenHandle PunchPosition(GameObject* object, const Vector3& amount, float time);

  /// Drives a float from `from` to `to`, handing every step to `onUpdate`. The owner (may be null)
  /// ties the tween's life to an object and lets Stop(owner) reach it.
  static TweenHandle Value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate);
  static TweenHandle Value(GameObject* owner, const Vector3& from, const Vector3& to, float time,
                           std::function<void(const Vector3&)> onUpdate);

  /// Fades an opacity reached through a getter and a setter; the owner is required.
  static TweenHandle Alpha(GameObject* owner, float to, float time, std::function<float()> get,
                           std::function<void(float)> set);
  /// Fades a component that has alpha()/SetAlpha(float) (a picture) or a `color.a` (a label).
  /// The tween ends with the component as well as with its object.
  template <class T>
  static TweenHandle Alpha(T* target, float to, float time);

  /// Calls `fn` after `time` seconds (game time unless SetIgnoreTimeScale).
  static TweenHandle DelayedCall(float time, std::function<void()> fn);
  static TweenHandle DelayedCall(GameObject* owner, float time, std::function<void()> fn);

  static bool Cancel(TweenId id);
  /// Cancels every tween of the object where it stands (no jump to the end, no callback).
  static int Stop(GameObject* object);
  /// Whether a tween of the object is waiting or running.
  static bool IsTweening(GameObject* object);

  static TweenSystem& System();

 private:
  static TweenHandle AlphaOf(GameObject* owner, std::weak_ptr<char> life, float to, float time,
                             std::function<float()> get, std::function<void(float)> set);
};

template <class T>
TweenHandle Tween::Alpha(T* target, float to, float time) {
  if (!target) return AlphaOf(nullptr, {}, to, time, {}, {});
  std::function<float()> get;
  std::function<void(float)> set;
  if constexpr (requires(T& x) { x.SetAlpha(1.0f); static_cast<float>(x.alpha()); }) {
    get = [target] { return static_cast<float>(target->alpha()); };
    set = [target](float a) { target->SetAlpha(a); };
  } else {
    static_assert(requires(T& x) { x.color.a = 1.0f; }, "Tween::Alpha needs alpha()/SetAlpha or color.a");
    get = [target] { return static_cast<float>(target->color.a); };
    set = [target](float a) { target->color.a = a; };
  }
  return AlphaOf(target->gameObject(), target->LifeToken(), to, time, std::move(get), std::move(set));
}

}  // namespace ds
