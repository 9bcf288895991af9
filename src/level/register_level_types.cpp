/*
 * Makes the level components known to TypeRegistry, one Register call per type. The component
 * headers are included because each class is named as a template argument.
 */
#include "level/register_level_types.h"

#include "level/ButtonB.h"
#include "level/ButtonDownTextureChange.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/DinoObjCollider.h"
#include "level/DinoRunUpgrade.h"
#include "level/DinoSoundController.h"
#include "level/Dino_Obj.h"
#include "level/GamePlayScript.h"
#include "level/GameTimerHandler.h"
#include "level/JumpButton.h"
#include "level/PlayArea.h"
#include "platform/reflect.h"

namespace ds {

// A new component of this folder needs its header and a line here. HitReceiver has none, being a
// plain interface and not a component.
void RegisterLevelTypes() {
  TypeRegistry::Register<PlayArea>();
  TypeRegistry::Register<GamePlayScript>();
  TypeRegistry::Register<CityTaskScript>();
  TypeRegistry::Register<DinoCollider>();
  TypeRegistry::Register<DinoObjCollider>();
  TypeRegistry::Register<GameTimerHandler>();
  TypeRegistry::Register<DinoController>();
  TypeRegistry::Register<Dino_Obj>();
  TypeRegistry::Register<JumpButton>();
  TypeRegistry::Register<ButtonB>();
  TypeRegistry::Register<DinoSoundController>();
  TypeRegistry::Register<DinoRunUpgrade>();
  TypeRegistry::Register<ButtonDownTextureChange>();
}

}  // namespace ds
