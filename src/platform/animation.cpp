/*
 * Keeps animation state for game code: Animator stores named parameters of a fixed kind, and
 * AnimationPlayer tracks the current clip, its time and a clip fading out. Animator's setters go
 * through Slot, which creates a parameter on first use, and its typed getters through Peek, which
 * changes nothing. Play and CrossFade both go through Switch, and Update then moves the clip times
 * on by the engine's frame time.
 */
#include "platform/animation.h"

#include <cmath>

#include "platform/log.h"

namespace ds {

namespace {
// The comma expression registers both types while the program's static objects are initialised;
// the final true only gives the constant a value.
const bool kRegistered = (TypeRegistry::Register<Animator>(), TypeRegistry::Register<AnimationPlayer>(), true);

const char* KindName(Animator::ParamKind k) {
  switch (k) {
    case Animator::ParamKind::Int: return "an int";
    case Animator::ParamKind::Float: return "a float";
    case Animator::ParamKind::Bool: return "a bool";
    case Animator::ParamKind::Trigger: return "a trigger";
  }
  return "a parameter";
}
}  // namespace

// --- Animator ------------------------------------------------------------------------------------

Animator::Param* Animator::Slot(const std::string& name, ParamKind kind) {
  // try_emplace leaves an existing entry alone, so the first write fixes the kind. After
  // SetInteger("gear", 3), a SetFloat on "gear" logs an error, gets null and leaves the 3 in
  // place.
  auto [it, added] = params_.try_emplace(name, Param{kind});
  if (!added && it->second.kind != kind) {
    Debug::LogError("Animator on " + gameObject()->name + ": parameter '" + name + "' is " +
                    KindName(it->second.kind) + ", not " + KindName(kind));
    return nullptr;
  }
  return &it->second;
}

// A missing name or another kind gives null without a log line, and the getters turn that into 0
// or false. Since nothing is created, a read cannot fix a parameter's kind.
const Animator::Param* Animator::Peek(const std::string& name, ParamKind kind) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.kind == kind ? &it->second : nullptr;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = Slot(name, ParamKind::Int)) p->i = value;
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = Peek(name, ParamKind::Int);
  return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Param* p = Slot(name, ParamKind::Float)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = Peek(name, ParamKind::Float);
  return p ? p->f : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = Slot(name, ParamKind::Bool)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = Peek(name, ParamKind::Bool);
  return p && p->b;
}

// Setting a trigger twice before it is consumed leaves one pending flag but raises its count by 2.
// A name of another kind changes neither the count nor lastTrigger_.
void Animator::SetTrigger(const std::string& name) {
  if (Param* p = Slot(name, ParamKind::Trigger)) {
    p->b = true;
    ++p->fired;
    lastTrigger_ = name;
  }
}
void Animator::ResetTrigger(const std::string& name) {
  // Only the pending flag is cleared; the count and lastTrigger_ stay. An unknown name becomes an
  // unset trigger, because Slot creates it.
  if (Param* p = Slot(name, ParamKind::Trigger)) p->b = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const Param* p = Peek(name, ParamKind::Trigger);
  return p && p->b;
}
// Takes a pending trigger once: the first call returns true and clears the flag, later ones return
// false until SetTrigger runs again. It never creates a parameter or logs.
bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it == params_.end() || it->second.kind != ParamKind::Trigger || !it->second.b) return false;
  it->second.b = false;
  return true;
}
int Animator::triggerCount(const std::string& name) const {
  const Param* p = Peek(name, ParamKind::Trigger);
  return p ? p->fired : 0;
}

// Gives pairs such as "gear=3 run=true", parted by single spaces. A trigger shows its pending
// flag, not its count.
std::string Animator::ParametersText() const {
  std::string out;
  for (const auto& [name, p] : params_) {
    if (!out.empty()) out += ' ';
    out += name;
    out += '=';
    switch (p.kind) {
      case ParamKind::Int: out += std::to_string(p.i); break;
      case ParamKind::Float: out += ds::Value(p.f).ToString(); break;
      case ParamKind::Bool:
      case ParamKind::Trigger: out += p.b ? "true" : "false"; break;
    }
  }
  return out;
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("speed", &Animator::speed);
  t.Field("applyRootMotion", &Animator::applyRootMotion);
  t.Computed("enabled", [](Animator& a) { return a.enabled(); });
  t.Computed("parameters", [](Animator& a) { return a.ParametersText(); });
  t.Computed("lastTrigger", [](Animator& a) { return a.lastTrigger(); });
  t.Op("SetTrigger", &Animator::SetTrigger);
  t.Op("ResetTrigger", &Animator::ResetTrigger);
  t.Op("SetInteger", &Animator::SetInteger);
  t.Op("SetFloat", &Animator::SetFloat);
  t.Op("SetBool", &Animator::SetBool);
}

// --- AnimationPlayer ---------------------------------------------------------------------------

void AnimationPlayer::AddClip(std::string name, float length, bool loop) {
  clips.push_back({std::move(name), length, loop});
}

// The first match wins, so a later clip added under the same name is not found. The pointer leads
// into clips; do not keep it across AddClip.
const AnimationClip* AnimationPlayer::Clip(const std::string& name) const {
  for (const auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

bool AnimationPlayer::HasClip(const std::string& name) const { return Clip(name) != nullptr; }

// An unknown name is logged and leaves the playing state as it was. The clip already playing is
// not restarted and still counts as success. The last argument only names the caller in the error
// line.
bool AnimationPlayer::Switch(const std::string& name, float fade, const char* what) {
  if (!Clip(name)) {
    Debug::LogError(std::string("AnimationPlayer.") + what + " on " + gameObject()->name + ": no clip named '" + name + "'");
    return false;
  }
  if (name == current_ && playing_) {
    // Already the one playing: a plain Play also drops a clip still fading out.
    if (fade <= 0) fading_.clear();
    return true;
  }
  if (fade > 0 && playing_ && !current_.empty()) {
    // The replaced clip plays on while it fades; a clip coming back from fading keeps its time.
    double resumed = name == fading_ ? fadingTime_ : 0;
    // The resumed time had to be read before these lines overwrite it. Say walk is fading at 0.9 s
    // and run plays at 0.1 s: a cross-fade back to walk continues it from 0.9, and run fades out
    // from 0.1.
    fading_ = current_;
    fadingTime_ = clipTime_;
    clipTime_ = resumed;
    fadeLength_ = fade;
    fadeElapsed_ = 0;
  } else {
    // With no fade, or nothing playing to fade from, the new clip takes over at once from its
    // start.
    fading_.clear();
    clipTime_ = 0;
  }
  current_ = name;
  playing_ = true;
  startedFrame_ = engine().frameCount();
  return true;
}

bool AnimationPlayer::Play(const std::string& name) { return Switch(name, 0, "Play"); }

bool AnimationPlayer::CrossFade(const std::string& name, float fadeLength) { return Switch(name, fadeLength, "CrossFade"); }

// The current clip's name is kept, but as playing_ is now false, playing that clip again passes
// Switch's early return and starts it from 0.
void AnimationPlayer::Stop() {
  playing_ = false;
  fading_.clear();
  clipTime_ = 0;
}

bool AnimationPlayer::IsPlaying(const std::string& name) const {
  // fading_ is empty while nothing fades, so an empty name would otherwise match it and report a
  // clip playing.
  if (name.empty()) return false;
  return (playing_ && name == current_) || name == fading_;
}

// A clip still fading out counts too, so this can stay true after the current clip has ended.
bool AnimationPlayer::isPlaying() const { return playing_ || !fading_.empty(); }

float AnimationPlayer::normalizedTime() const {
  const AnimationClip* c = Clip(current_);
  if (!c) return 0;
  // A clip without a positive length reads as complete, which also avoids dividing by zero. At 0.5
  // s of a 2 s clip the result is 0.25.
  return c->length > 0 ? static_cast<float>(clipTime_ / c->length) : 1.0f;
}

// The current clip's share during a fade: 0.1 s into a fade of 0.4 s gives 0.25. With nothing
// fading it has full weight.
float AnimationPlayer::weight() const {
  if (fading_.empty() || fadeLength_ <= 0) return 1;
  return static_cast<float>(std::min(1.0, fadeElapsed_ / fadeLength_));
}

void AnimationPlayer::OnEnable() {
  // Going through Play means a default clip that is still playing when the component is enabled
  // carries on instead of restarting.
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void AnimationPlayer::Update() {
  // A clip started during this frame first moves on the next one, wherever this update falls.
  if (startedFrame_ == engine().frameCount()) return;
  const double dt = engine().deltaTime();
  // Moves one clip's time and returns whether it still plays; a clip that cannot be found counts
  // as finished.
  auto advance = [&](const std::string& name, double& time) {
    const AnimationClip* c = Clip(name);
    if (!c) return false;
    time += dt * speed;
    // Tested before the loop branch, since fmod by zero gives no usable time. A looping clip of no
    // length plays on, a one-shot ends at its first update.
    if (c->length <= 0) return c->loop;
    if (c->loop) {
      time = std::fmod(time, static_cast<double>(c->length));
      // fmod keeps the sign of the time, so a negative speed can leave it below 0: -0.25 in a 2 s
      // clip becomes 1.75.
      if (time < 0) time += c->length;
      return true;
    }
    if (time >= c->length) {
      // Held at the end, so normalizedTime reads 1 after a one-shot finishes.
      time = c->length;
      return false;
    }
    return true;
  };
  if (!fading_.empty()) {
    // The fade counts plain frame time without speed: at speed 2 the clips move twice as fast, but
    // the fade lasts as long as before. It also ends early if the outgoing clip finishes first.
    fadeElapsed_ += dt;
    if (!advance(fading_, fadingTime_) || fadeElapsed_ >= fadeLength_) fading_.clear();
  }
  if (playing_ && !advance(current_, clipTime_)) playing_ = false;
}

void AnimationPlayer::Reflect(TypeBuilder<AnimationPlayer>& t) {
  t.Field("speed", &AnimationPlayer::speed);
  t.Field("defaultClip", &AnimationPlayer::defaultClip);
  t.Computed("clip", [](AnimationPlayer& p) { return p.currentClip(); });
  t.Computed("isPlaying", [](AnimationPlayer& p) { return p.isPlaying(); });
  t.Computed("normalizedTime", [](AnimationPlayer& p) { return p.normalizedTime(); });
  t.Op("Play", &AnimationPlayer::Play);
  t.Op("CrossFade", &AnimationPlayer::CrossFade);
  t.Op("Stop", &AnimationPlayer::Stop);
}

}  // namespace ds
