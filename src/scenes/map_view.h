#pragma once
// Where a map camera draws on the screen: in its small corner rectangle of the page while the
// full-screen map is closed, over the whole screen while it is open. Set each late step, after
// the level has moved and zoomed the camera, so the window always draws the map where the page
// shows it. Headless, nothing draws, and the viewport is only a value.
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace ds {

class MapView final : public Component {
  DS_COMPONENT(MapView)
 public:
  /// The small map's rectangle on the 1280 x 800 page.
  Rect pageRect{1030, 440, 240, 240};
  /// Shown while the full-screen map is open.
  Ref<GameObject> fullMap;

  void LateUpdate() override;
};

}  // namespace ds
