#pragma once
// A roaming animal that reacts to the player's dinosaur. Every frame (until it dies) it measures
// the distance from its model (`Animal1`) to the dinosaur; within `DistanceToFind` (80 from the
// start, at most that far counts) it turns by its two switches, moves along its model's forward
// axis (`Is_ToFixAngle`) or backward axis, cross-fades to "RunNew" at speed 8 (`Is_Hunt`, which
// keeps that speed for good) or "WalkNew", and its blend `SpeedToLook` grows by 0.02 a frame
// until it passes 2. Out of range it stands still, its clip playing on, and the blend shrinks by
// 0.01 a frame down to 0. Turning, by (TowardsDino, Is_ToFixAngle):
//   (false, false) the model looks at the dinosaur (and so backs straight away from it);
//   (true, true)   this object looks at SpeedToLook x model + dinosaur;
//   (true, false), (false, true) this object looks at SpeedToLook x model - dinosaur.
// Death (a scoring hit, or a solid tagged "Dinos" touching it) plays "DieNew", ends the looping
// sound and stops everything; the hit's way also swaps the model's child 0 (alive) for child 1.
#include "level/HitReceiver.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class RoamAnim1 final : public Component, public HitReceiver {
  DS_COMPONENT(RoamAnim1)
 public:
  static constexpr int kReactionRange = 80;
  static constexpr float kHuntSpeed = 8;
  static constexpr float kBlendStep = 0.01f;
  static constexpr float kBlendTop = 2;

  /// The model that moves and animates ("WalkNew", "RunNew", "DieNew").
  Ref<GameObject> Animal1;
  /// The player's dinosaur.
  Ref<GameObject> Dinos;
  float Animal1Speed = 0;
  int DistanceToFind = 0;
  float DistanceBt = 0;
  float SpeedToLook = 0;
  bool TowardsDino = false;
  bool Is_ToFixAngle = false;
  bool Is_Hunt = false;
  bool Is_Died = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnDinosaurHit(HitReaction reaction) override;

  void CallDied();

  static void Reflect(TypeBuilder<RoamAnim1>& t);

 private:
  void Turn(const Vector3& animal, const Vector3& dino);
  void PlayClip(const char* clip, bool fade);
  void EndSoundLoop();
};

}  // namespace ds
