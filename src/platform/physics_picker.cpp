// Kept apart from physics.cpp: it is the only physics code that needs the camera and the event
// system, so programs that never pick do not have to link them.
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace ds {

void InstallWorldPicker(Engine& engine) {
  PhysicsSystem& physics = PhysicsSystem::Ensure(engine);
  EventSystem::Ensure(engine).worldPicker = [&physics](Vector2 screen) -> GameObject* {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    auto hit = physics.Raycast(camera->ScreenPointToRay(screen), camera->farClipPlane);
    return hit ? hit->gameObject : nullptr;
  };
}

}  // namespace ds
