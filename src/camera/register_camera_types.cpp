/*
 * Enters the camera components in TypeRegistry, one call per type.
 */
#include "camera/register_camera_types.h"

#include "camera/CamScript.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "camera/FirstPersonCamera.h"
#include "camera/FollowDinoCam.h"
#include "camera/RadarHandler.h"
#include "camera/SmooothCamera.h"
#include "platform/reflect.h"

namespace ds {

void RegisterCameraTypes() {
  // Each type is named explicitly, so a new camera component needs both its include above and a
  // Register line in this list.
  TypeRegistry::Register<CameraSmoothFollowWithRotation>();
  TypeRegistry::Register<CamScript>();
  TypeRegistry::Register<FollowDinoCam>();
  TypeRegistry::Register<SmooothCamera>();
  TypeRegistry::Register<FirstPersonCamera>();
  TypeRegistry::Register<RadarHandler>();
}

}  // namespace ds
