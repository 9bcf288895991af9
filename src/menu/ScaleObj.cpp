/*
 * Runs one scale tween whose target is the size the object has at Start, so that size needs no
 * designer field; z stays as it is throughout.
 */
#include "menu/ScaleObj.h"

namespace ds {

void ScaleObj::Start() {
  const Vector3 present = transform().localScale;
  Tween::Scale(gameObject(), present, _time)
      .SetFrom(Vector3(_xx, _yy, present.z))
      .SetDelay(_delay)
      .SetEase(_easetype)
      .SetLoop(_looptype);
}

void ScaleObj::Reflect(TypeBuilder<ScaleObj>& t) {
  t.Field("_xx", &ScaleObj::_xx);
  t.Field("_yy", &ScaleObj::_yy);
  t.Field("_time", &ScaleObj::_time);
  t.Field("_delay", &ScaleObj::_delay);
  t.Field("_easetype", &ScaleObj::_easetype);
  t.Field("_looptype", &ScaleObj::_looptype);
}

}  // namespace ds
