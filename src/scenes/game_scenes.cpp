#include "scenes/game_scenes.h"

#include "ads/register_ads_types.h"
#include "camera/register_camera_types.h"
#include "controls/register_controls_types.h"
#include "level/register_level_types.h"
#include "menu/register_menu_types.h"
#include "notify/register_notify_types.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/path_follower.h"
#include "platform/pointer_relay.h"
#include "platform/reflect.h"
#include "platform/ui.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_page_hooks.h"
#include "scenes/menu_scene.h"
#include "scenes/service_managers.h"
#include "scenes/startup_scene.h"
#include "services/register_services_types.h"
#include "world/register_world_types.h"

namespace ds {

// Build positions: 0 is where a launch starts; the scheduler opens the menu by its position, 1.
constexpr int kStartupScene = 0;
constexpr int kMenuScene = 1;
constexpr int kLoadingScene = 2;
constexpr int kGamePlayScene = 3;

void RegisterGameTypes() {
  // The engine's widget types register themselves when the first one is built; registering them
  // up front lets a script name a type before the scene holds one ("no live Text", not "no type").
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<ScreenPicture>();
  TypeRegistry::Register<Button>();
  TypeRegistry::Register<Toggle>();
  TypeRegistry::Register<Camera>();
  RegisterLevelTypes();
  RegisterControlsTypes();
  RegisterMenuTypes();
  RegisterAdsTypes();
  RegisterNotifyTypes();
  RegisterServicesTypes();
  RegisterWorldTypes();
  RegisterCameraTypes();
  TypeRegistry::Register<PointerRelay>();
  // Engine parts the city's life uses, so scripts can name them before one exists.
  TypeRegistry::Register<NavMeshAgent>();
  TypeRegistry::Register<PathFollower>();
  TypeRegistry::Register<AnimationPlayer>();
}

void RegisterGameScenes(Engine& engine) {
  WireLevelPages();
  WireStartupPages();
  WireNotifyHooks();
  engine.RegisterScene("Startup", kStartupScene, BuildStartupScene);
  engine.RegisterScene("Menu", kMenuScene, BuildMenuScene);
  engine.RegisterScene("Loading", kLoadingScene, BuildLoadingScene);
  engine.RegisterScene("GamePlay", kGamePlayScene, BuildGamePlayScene);
}

}  // namespace ds
