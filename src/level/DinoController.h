#pragma once
// The player's dinosaur: shows the chosen model at the level's start point, reads the on-screen
// joystick (and the arrow keys) every frame to walk, run, back up and turn, jumps, sets the
// model's animation state, and publishes the frame's movement (the direction every collision push
// takes).
//
// The models face the controller's local +x; the controller's own transform is what moves.
#include <vector>

#include "level/Dino_Obj.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class DinoController final : public Component {
  DS_COMPONENT(DinoController)
 public:
  static inline DinoController* myScript = nullptr;
  /// The on-screen joystick, found by its name "Joystick".
  static inline Ref<GameObject> Joystick;

  /// The dinosaur models, by dinosaur index (as saved under "SelectedDinoG").
  std::vector<Ref<GameObject>> MyDino;
  /// Index of the dinosaur being played.
  int DinoCount = 0;
  /// The played model's Dino_Obj.
  Ref<Dino_Obj> MainDino_player;
  /// Parent of the start points: child k is where city level k + 1 starts.
  Ref<GameObject> MyDinoPlaces;
  /// The level camera, put at the played model's first camera anchor when the level starts.
  Ref<GameObject> MyCameraa;
  Ref<AudioSource> Sound_FootStep;
  /// Debug readout of the axes while turning.
  Ref<Text> MyHelpText;
  /// Base speed in units per second at full stick.
  float MoveSpeed = 10;
  /// This frame's movement vector.
  Vector3 MoveDir{0, 0, 0};
  /// MoveDir as of the end of the last frame (the collision scoring pushes along it).
  Vector3 DinoMovement{0, 0, 0};
  /// Turn rate in degrees per second.
  float RotateSpeed = 0;
  /// The stick's forward value used by running.
  float Forward_speed = 0;
  float VerticalForce = 0, HorizontalForce = 0;
  /// The last movement was forward; backing up turns the other way.
  bool IsForward = false;
  /// A jump is in progress: no new jump, and walking and running leave the animation state alone.
  bool Is_Jump = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

  /// The played model goes idle (level complete, time-out).
  void MakeIdle();
  void JumpFromButton();
  void JumpUp();
  void JumpFalse();
  void FootStep();
  void WalkForward();
  void RunForward();
  void WalkBackward();
  void MoveLeft(float _rot);
  void MoveRight(float _rot);
  /// Places the joystick for the saved control layout: (0, 0, 0) for 0, (1005, 20, 0) for 1.
  static void UpdateJoystickPos();

  static void Reflect(TypeBuilder<DinoController>& t);

 private:
  void Turn();
  void SetPlayedState(DinoState state);
  void PlaceAtStartPoint();
  GameObject* PlayedModel() const;
  void PlaceJoystick() { UpdateJoystickPos(); }
};

}  // namespace ds
