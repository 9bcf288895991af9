#pragma once
// The time's-up box shown before the fail page: a rewarded video buys another minute.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class InfoBoxFail final : public Component {
  DS_COMPONENT(InfoBoxFail)
 public:
  void WatchVideoClicked();

  static void Reflect(TypeBuilder<InfoBoxFail>& t);
};

}  // namespace ds
