/*
 * Drives an animal that reacts when the dinosaur comes near: each frame Update measures the
 * distance, turns, moves the model and plays a walk or run clip. SpeedToLook rises in range and
 * falls out of range, and Turn uses it to weight the point looked at. Death comes through CallDied
 * or a collision, and Is_Died then stops Update.
 */
#include "world/RoamAnim1.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/log.h"

namespace ds {

void RoamAnim1::Start() {
  // Replaces any range set on the object before it starts.
  DistanceToFind = kReactionRange;
  Is_Died = false;
  if (auto* sound = gameObject()->GetComponent<AudioSource>()) sound->loop = true;
}

void RoamAnim1::Update() {
  if (Is_Died || !Animal1 || !Dinos) return;
  Transform& model = Animal1->transform;
  const Vector3 animal = model.position();
  const Vector3 dino = Dinos->transform.position();
  DistanceBt = glm::distance(animal, dino);
  if (DistanceBt > static_cast<float>(DistanceToFind)) {
    if (SpeedToLook > 0) SpeedToLook -= kBlendStep;
    return;
  }
  Turn(animal, dino);
  const float step = Animal1Speed * static_cast<float>(engine().deltaTime());
  model.Translate((Is_ToFixAngle ? Vec3::forward : -Vec3::forward) * step);
  if (Is_Hunt) {
    if (SpeedToLook <= kBlendTop) SpeedToLook += kBlendStep;
    PlayClip("RunNew", true);
    // Set after this frame's move, so the hunting speed counts from the next frame.
    Animal1Speed = kHuntSpeed;
  } else {
    if (SpeedToLook <= kBlendTop) SpeedToLook += kBlendStep;
    PlayClip("WalkNew", true);
  }
  // Each test comes before its addition, so the value can end up to one step above kBlendTop.
  if (SpeedToLook <= kBlendTop) SpeedToLook += kBlendStep;
}

void RoamAnim1::Turn(const Vector3& animal, const Vector3& dino) {
  if (!TowardsDino && !Is_ToFixAngle) {
    Animal1->transform.LookAt(dino);
    return;
  }
  // With SpeedToLook 0.5, the animal at x = 4 and the dinosaur at x = 10, the point lies at x = 12
  // for the sum and -8 for the difference. This turns the component's own object, while the branch
  // above turns the model.
  const Vector3 point = TowardsDino && Is_ToFixAngle ? SpeedToLook * animal + dino : SpeedToLook * animal - dino;
  transform().LookAt(point);
}

void RoamAnim1::CallDied() {
  PlayClip("DieNew", false);
  EndSoundLoop();
  if (Animal1) {
    // The order of the model's children matters: child 1 is shown at death and child 0 hidden.
    if (GameObject* dead = Animal1->GetChild(1)) dead->SetActive(true);
    if (GameObject* alive = Animal1->GetChild(0)) alive->SetActive(false);
  }
  Is_Died = true;
}

void RoamAnim1::OnCollisionEnter(const Collision& collision) {
  // The first death wins: later collisions neither replay the clip nor log again.
  if (Is_Died || !collision.gameObject || collision.gameObject->tag != "Dinos") return;
  PlayClip("DieNew", false);
  Debug::Log("Dino");
  EndSoundLoop();
  Is_Died = true;
}

void RoamAnim1::OnDinosaurHit(HitReaction reaction) {
  if (reaction == HitReaction::AnimalDied) CallDied();
}

void RoamAnim1::PlayClip(const char* clip, bool fade) {
  if (!Animal1) return;
  auto* player = Animal1->GetComponent<AnimationPlayer>();
  if (!player) return;
  if (fade) player->CrossFade(clip);
  else player->Play(clip);
}

void RoamAnim1::EndSoundLoop() {
  if (auto* sound = gameObject()->GetComponent<AudioSource>()) sound->loop = false;
}

void RoamAnim1::Reflect(TypeBuilder<RoamAnim1>& t) {
  using R = RoamAnim1;
  t.Field("Animal1", &R::Animal1)
      .Field("Dinos", &R::Dinos)
      .Field("Animal1Speed", &R::Animal1Speed)
      .Field("DistanceToFind", &R::DistanceToFind)
      .Field("DistanceBt", &R::DistanceBt)
      .Field("SpeedToLook", &R::SpeedToLook)
      .Field("TowardsDino", &R::TowardsDino)
      .Field("Is_ToFixAngle", &R::Is_ToFixAngle)
      .Field("Is_Hunt", &R::Is_Hunt)
      .Field("Is_Died", &R::Is_Died);
  t.Op("CallDied", &R::CallDied);
}

}  // namespace ds
