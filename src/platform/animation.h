#pragma once
// Animation state: the animator's parameters and the clip player. Headless builds keep the state
// that game code sets and reads; a window build poses models from it.
//
// Animator: named int, float and bool parameters and triggers, a playback `speed` and
// `applyRootMotion`; switched off with SetEnabled(false) like any component. A parameter comes
// into being the first time it is set; setting it with another kind afterwards is refused with an
// error line, and reading an unknown one gives 0 / false.
// A trigger stays set until whoever acts on it consumes it (ConsumeTrigger, what a state machine's
// transition does) or it is reset; IsTriggerSet only looks. Headless, nothing consumes triggers, so
// a script sees every trigger that was fired. triggerCount counts every SetTrigger.
// Scripts read the parameters as one text, `Animator.parameters`: every parameter as name=value,
// sorted by name and separated by single spaces, bools and triggers as true/false
// ("AnimCount=1 DieAnim=true"); `Animator.lastTrigger` names the last trigger fired.
//
// AnimationPlayer: a list of clips (name, length in seconds, loop) and one current clip. Play(name)
// switches at once; CrossFade(name, fade) makes the clip current and lets the one it replaces
// play on, fading out, for `fade` seconds. Clip time advances with game time times `speed`,
// starting on the frame after a clip was started; a clip that does not loop stops at its end and
// keeps its last pose (normalizedTime 1), a looping one wraps. Playing a clip that is already
// playing leaves it running; playing one that stopped starts it again from the beginning. An
// unknown clip name is refused with an error line and changes nothing.
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class Animator final : public Component {
  DS_COMPONENT(Animator)
 public:
  enum class ParamKind { Int, Float, Bool, Trigger };

  float speed = 1;
  bool applyRootMotion = false;

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  /// True once per firing: clears the trigger if it was set.
  bool ConsumeTrigger(const std::string& name);
  /// How many times the trigger was fired since the animator was made.
  int triggerCount(const std::string& name) const;
  const std::string& lastTrigger() const { return lastTrigger_; }

  bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }
  /// "name=value" pairs, sorted by name, separated by spaces.
  std::string ParametersText() const;

  static void Reflect(TypeBuilder<Animator>& t);

 private:
  struct Param {
    ParamKind kind;
    int i = 0;
    float f = 0;
    bool b = false;  // bools and triggers
    int fired = 0;
  };
  Param* Slot(const std::string& name, ParamKind kind);
  const Param* Peek(const std::string& name, ParamKind kind) const;

  std::map<std::string, Param, std::less<>> params_;
  std::string lastTrigger_;
};

struct AnimationClip {
  std::string name;
  float length = 1;  ///< seconds
  bool loop = true;
};

class AnimationPlayer final : public Component {
  DS_COMPONENT(AnimationPlayer)
 public:
  std::vector<AnimationClip> clips;
  float speed = 1;
  /// Played when the component is shown, if set and playAutomatically.
  std::string defaultClip;
  bool playAutomatically = true;

  void AddClip(std::string name, float length, bool loop = true);
  bool HasClip(const std::string& name) const;
  /// Switches to the clip at once. False (with an error line) for an unknown clip.
  bool Play(const std::string& name);
  /// Fades from the current clip to this one over `fadeLength` seconds.
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  /// The clip is current and playing, or fading out after a cross-fade.
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  /// The current clip's name (it stays current after a non-looping clip ends), or empty.
  const std::string& currentClip() const { return current_; }
  /// Clip time over clip length: 0..1, wrapping for a looping clip.
  float normalizedTime() const;
  /// The clip fading out, while a cross-fade runs; otherwise empty.
  const std::string& fadingClip() const { return fading_; }
  /// Weight of the current clip: 0 -> 1 during a cross-fade, 1 otherwise.
  float weight() const;

  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<AnimationPlayer>& t);

 private:
  const AnimationClip* Clip(const std::string& name) const;
  bool Switch(const std::string& name, float fade, const char* what);

  std::string current_;
  double clipTime_ = 0;
  bool playing_ = false;
  int startedFrame_ = -1;
  std::string fading_;
  double fadingTime_ = 0;
  float fadeLength_ = 0;
  double fadeElapsed_ = 0;
};

}  // namespace ds
