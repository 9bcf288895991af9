#include "scenes/game_scenes.h"

#include "ads/register_ads_types.h"
#include "controls/register_controls_types.h"
#include "level/register_level_types.h"
#include "menu/register_menu_types.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "scenes/gameplay_scene.h"
#include "platform/pointer_relay.h"

namespace ds {

// Build positions: 0 is where a launch starts; 1 is kept for the menu scene.
constexpr int kStartupScene = 0;
constexpr int kLoadingScene = 2;
constexpr int kGamePlayScene = 3;

void RegisterGameTypes() {
  RegisterLevelTypes();
  RegisterControlsTypes();
  RegisterMenuTypes();
  RegisterAdsTypes();
  TypeRegistry::Register<PointerRelay>();
}

void RegisterGameScenes(Engine& engine) {
  engine.RegisterScene("Startup", kStartupScene, [](Engine&) { Debug::Log("start-up scene loaded"); });
  engine.RegisterScene("Loading", kLoadingScene, BuildLoadingScene);
  engine.RegisterScene("GamePlay", kGamePlayScene, BuildGamePlayScene);
}

}  // namespace ds
