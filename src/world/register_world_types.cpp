/*
 * Enters six component types in the type registry through one function; a new world component
 * needs both its include and its own line in the list to be covered.
 */
#include "world/register_world_types.h"

#include "platform/reflect.h"
#include "world/CarSpeedControoler.h"
#include "world/NaviMeshManager.h"
#include "world/PeopleRunning.h"
#include "world/RoamAnim1.h"
#include "world/generatepeople.h"
#include "world/myrefMaps.h"

namespace ds {

void RegisterWorldTypes() {
  TypeRegistry::Register<PeopleRunning>();
  TypeRegistry::Register<generatepeople>();
  TypeRegistry::Register<RoamAnim1>();
  TypeRegistry::Register<NaviMeshManager>();
  TypeRegistry::Register<myrefMaps>();
  TypeRegistry::Register<CarSpeedControoler>();
}

}  // namespace ds
