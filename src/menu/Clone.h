#pragma once
// Copies of template objects made at run time (the floating score texts). There are no prefabs:
// a template is an ordinary, usually hidden, object of the scene, and CloneObject copies what a
// template of the menus can carry:
//   - the name, tag, layer, active flag and local transform, under the template's parent;
//   - Text, Image and ScreenPicture components with their settings;
//   - TextUPtween with its settings.
// Children and other components are not copied. The copy's components wake only after all of it
// has been copied, as a scene object's do.
#include "platform/engine.h"

namespace ds {

GameObject* CloneObject(const GameObject& source);

}  // namespace ds
