/*
 * Enters the menu's component types in TypeRegistry through one function, so start-up code needs a
 * single call and no knowledge of the separate classes. The types are template arguments, which
 * fixes the list at compile time: a new menu component needs its header included above and its own
 * line in the function.
 */
#include "menu/register_menu_types.h"

#include "menu/ButtonClickEffect.h"
#include "menu/DailyReward_Scroll.h"
#include "menu/ExitPopUp.h"
#include "menu/FPSDisplay.h"
#include "menu/FullScreenController.h"
#include "menu/GUIFixerArray.h"
#include "menu/GUIFixerInGame.h"
#include "menu/GUIFixerNew.h"
#include "menu/HelpPopUp.h"
#include "menu/InfoBoxFail.h"
#include "menu/LevelFailPage.h"
#include "menu/LevelMissionpage.h"
#include "menu/LevelScroll.h"
#include "menu/LevelScroll2.h"
#include "menu/LevelSelectionPage.h"
#include "menu/Levelcompletepage.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"
#include "menu/Menupage.h"
#include "menu/PingPong.h"
#include "menu/RandomButtonsTween.h"
#include "menu/RotateDinoWithDrag.h"
#include "menu/ScaleObj.h"
#include "menu/FullScreenController.h"
#include "menu/Sound_RS.h"
#include "menu/Testanim.h"
#include "menu/TextSizer.h"
#include "menu/TextUPtween.h"
#include "menu/Text_Up.h"
#include "menu/UITween.h"
#include "menu/UpgardePage.h"
#include "menu/Upgrade_Scroll.h"
#include "menu/WelcomeGiftPage.h"
#include "menu/pingPongMove.h"
#include "menu/rotateComponent.h"

namespace ds {

// Works on types alone: no component object is created or needed here.
void RegisterMenuTypes() {
  TypeRegistry::Register<MenuScript>();
  TypeRegistry::Register<Menupage>();
  // UpgardePage describes an instance pointer, fields and operations in its Reflect, under names
  // given as strings. Renaming a member in C++ leaves those strings as they were, so the two can
  // be changed apart.
  TypeRegistry::Register<UpgardePage>();
  TypeRegistry::Register<LevelSelectionPage>();
  TypeRegistry::Register<LevelScroll>();
  TypeRegistry::Register<LevelScroll2>();
  TypeRegistry::Register<Upgrade_Scroll>();
  TypeRegistry::Register<DailyReward_Scroll>();
  // Like UpgardePage, WelcomeGiftPage lists its instance and its button operations as well as its
  // fields.
  TypeRegistry::Register<WelcomeGiftPage>();
  TypeRegistry::Register<ExitPopUp>();
  TypeRegistry::Register<FullScreenController>();
  TypeRegistry::Register<RotateDinoWithDrag>();
  TypeRegistry::Register<Testanim>();
  TypeRegistry::Register<LevelMissionpage>();
  TypeRegistry::Register<Levelcompletepage>();
  TypeRegistry::Register<LevelFailPage>();
  TypeRegistry::Register<InfoBoxFail>();
  TypeRegistry::Register<Loading_RS>();
  TypeRegistry::Register<Sound_RS>();
  TypeRegistry::Register<FullScreenController>();
  TypeRegistry::Register<HelpPopUp>();
  TypeRegistry::Register<FPSDisplay>();
  // UITween lists only a field, with no instance or operation: it acts from OnEnable and
  // OnDisable. pingPongMove and rotateComponent below are alike in this, acting from Start and
  // Update.
  TypeRegistry::Register<UITween>();
  TypeRegistry::Register<ScaleObj>();
  TypeRegistry::Register<PingPong>();
  TypeRegistry::Register<RandomButtonsTween>();
  TypeRegistry::Register<ButtonClickEffect>();
  TypeRegistry::Register<pingPongMove>();
  TypeRegistry::Register<rotateComponent>();
  TypeRegistry::Register<TextUPtween>();
  TypeRegistry::Register<Text_Up>();
  TypeRegistry::Register<GUIFixerArray>();
  TypeRegistry::Register<GUIFixerNew>();
  TypeRegistry::Register<GUIFixerInGame>();
  TypeRegistry::Register<TextSizer>();
}

}  // namespace ds
