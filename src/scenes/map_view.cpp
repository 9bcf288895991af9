/*
 * Recomputes the camera's viewport on every late step, so a change of screen size or map state
 * needs no separate notice.
 */
#include "scenes/map_view.h"

#include "platform/input.h"

namespace ds {

void MapView::LateUpdate() {
  Camera* cam = gameObject()->GetComponent<Camera>();
  if (!cam) return;
  if (fullMap && fullMap->activeInHierarchy()) {
    cam->viewport = {0, 0, 1, 1};
    return;
  }
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Two opposite corners become screen points, then fractions of the screen's size.
  const Vector2 lo = Canvas::PageToScreen({pageRect.x, pageRect.y});
  const Vector2 hi = Canvas::PageToScreen({pageRect.x + pageRect.width, pageRect.y + pageRect.height});
  cam->viewport = {lo.x / w, lo.y / h, (hi.x - lo.x) / w, (hi.y - lo.y) / h};
}

}  // namespace ds
