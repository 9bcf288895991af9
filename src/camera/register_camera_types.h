#pragma once

namespace ds {

/// Registers the camera components (follow camera, switcher, map follow, top-down follower,
/// swipe turning, radar).
void RegisterCameraTypes();

}  // namespace ds
