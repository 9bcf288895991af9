#pragma once
// "ScriptTest": a small scene that exercises the scenario runner itself — every widget a script
// taps, every kind of field a path reads, operations with arguments, a delayed call, a tree to
// walk and a camera. It sits at build position 100, far from the game's own scenes.
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

/// A component with one field of each kind scripts read and set.
class ScriptProbe final : public Component {
  DS_COMPONENT(ScriptProbe)
 public:
  int count = 0;
  float speed = 1.5f;
  bool armed = false;
  std::string title = "probe";
  /// World units per second of game time the probe's object moves.
  Vector3 velocity{0, 0, 0};
  std::vector<int> scores{3, 5, 8};
  Ref<GameObject> target;
  Text* label = nullptr;
  Camera* viewCamera = nullptr;
  /// Seconds of game time Tick has been called for.
  int ticks = 0;

  /// How many probes have woken since the process started.
  static inline int launches = 0;
  static inline ScriptProbe* current = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Add(int amount);
  void Rename(std::string newTitle);
  void Scale(float factor);
  void Arm(bool on);
  void Aim(GameObject* object);
  void Tick();

  static void Reflect(TypeBuilder<ScriptProbe>& t);

 private:
  // The way travelled, summed in double: a second of motion lands on the very point the velocity
  // names, so the runner's tests see exact distances rather than a float sum's drift.
  glm::dvec3 exact_{0, 0, 0};
  Vector3 written_{0, 0, 0};
};

/// Two of these live in the scene, so naming the type alone is ambiguous.
class ScriptTwin final : public Component {
  DS_COMPONENT(ScriptTwin)
 public:
  int value = 0;
  static void Reflect(TypeBuilder<ScriptTwin>& t);
};

/// Records what the pointer does to its object (a widget pad or a 3D crate).
class ScriptPad final : public Component, public PointerHandler {
  DS_COMPONENT(ScriptPad)
 public:
  bool held = false;
  float dragX = 0, dragY = 0;
  int clicks = 0;

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  static void Reflect(TypeBuilder<ScriptPad>& t);
};

/// Counts the contacts its object hears (the hydrants the player dinosaur bumps into).
class ScriptBump final : public Component {
  DS_COMPONENT(ScriptBump)
 public:
  int bumps = 0;
  std::string lastBy;
  void OnCollisionEnter(const Collision& c) override;
  static void Reflect(TypeBuilder<ScriptBump>& t);
};

/// Registers "ScriptTest" (build position 100) and its component types.
void RegisterTestScenes(Engine& engine);

}  // namespace ds
