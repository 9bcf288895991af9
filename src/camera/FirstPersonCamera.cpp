/*
 * Turns the player's dinosaur by touch, with rotationX carrying the swipe from frame to frame.
 */
#include "camera/FirstPersonCamera.h"

#include "level/DinoController.h"
#include "platform/input.h"

namespace ds {
namespace {
constexpr float kSwipeShare = 0.5f;
constexpr float kTurnRate = 1.5f;
}  // namespace

void FirstPersonCamera::Update() {
  GameObject* dino = DinoController::myScript ? DinoController::myScript->gameObject() : nullptr;
  const float dt = static_cast<float>(engine().deltaTime());
  for (const Touch& touch : Input::touches()) {
    rotationX += kSwipeShare * touch.deltaPosition.x;
    // Sits inside the finger loop, so two fingers turn the dinosaur twice per frame, the second
    // time with both movements added.
    if (dino) dino->transform.Rotate(Vec3::up, rotationX * kTurnRate * dt, Space::Self);
  }
  if (Input::GetMouseButtonUp(0)) rotationX = 0;
}

void FirstPersonCamera::Reflect(TypeBuilder<FirstPersonCamera>& t) {
  t.Field("rotationX", &FirstPersonCamera::rotationX);
}

}  // namespace ds
