/*
 * Adds the touch-control components to the TypeRegistry, one Register call per class, so another
 * component needs its own call here.
 */
#include "controls/register_controls_types.h"

#include "controls/ChangeControls.h"
#include "controls/MoveMap.h"
#include "controls/PauseScript.h"
#include "controls/SwipeHandler.h"
#include "platform/reflect.h"

namespace ds {

void RegisterControlsTypes() {
  TypeRegistry::Register<ChangeControls>();
  TypeRegistry::Register<PauseScript>();
  TypeRegistry::Register<SwipeHandler>();
  TypeRegistry::Register<MoveMap>();
}

}  // namespace ds
