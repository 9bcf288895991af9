#include "level/DinoObjCollider.h"

namespace ds {

void DinoObjCollider::Start() {}

}  // namespace ds
