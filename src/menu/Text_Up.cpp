/*
 * Projects a world point to the screen and then to the interface page, and puts a copy of the
 * template there. Without a main camera or a template it logs an error and makes nothing.
 */
#include "menu/Text_Up.h"

#include "menu/Clone.h"
#include "menu/GuiSizing.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ds {

void Text_Up::Awake() { SetInstance(myScript); }

void Text_Up::TextUpClone2(int String_ToShow, Vector3 Pos) {
  Camera* cam = Camera::main();
  if (!cam) {
    Debug::LogError("Text_Up: no main camera to place the score text");
    return;
  }
  if (!MainText2) {
    Debug::LogError("Text_Up: no template MainText2");
    return;
  }
  const Vector3 screen = cam->WorldToScreenPoint(Pos);
  const Vector2 page = Canvas::ScreenToPage(Vector2(screen.x, screen.y));

  GameObject* copy = CloneObject(*MainText2);
  // Depth comes from the copy, since the page point has only x and y.
  copy->transform.SetPosition(Vector3(page.x, page.y, copy->transform.position().z));
  copy->transform.SetRotation(Quaternion(1, 0, 0, 0));
  Clone2 = copy;
  // A copy of a hidden template has to be switched on; doing so after placing it keeps it from
  // showing at the template's own spot.
  copy->SetActive(true);
  if (Text* text = copy->GetComponent<Text>()) {
    // Built with append: GCC 12 warns falsely (-Wrestrict) on "+" + std::to_string(...).
    text->text = std::string("+").append(std::to_string(String_ToShow));
    text->fontSize = ScreenFontSize();
  }
}

void Text_Up::Reflect(TypeBuilder<Text_Up>& t) {
  t.Instance("myScript", &myScript);
  t.Field("MainText2", &Text_Up::MainText2);
  t.Field("Clone2", &Text_Up::Clone2);
}

}  // namespace ds
