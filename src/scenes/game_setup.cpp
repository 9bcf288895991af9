#include "scenes/game_setup.h"

#include "platform/app_settings.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"

namespace ds {
namespace {

// Every shipped asset folder holds it; a folder without it is not ours.
constexpr const char* kAssetMarker = "levels.json";
// The package identifier the store and the category configuration file know the game by.
constexpr const char* kPackageIdentifier = "com.dinostomp.game";

std::string NoAssetFolder(const std::string& named, const std::vector<std::string>& tried) {
  std::string message = named.empty() ? "no asset folder found; looked in" : "not an asset folder (no ";
  if (!named.empty()) message.append(kAssetMarker).append(" in it):");
  for (const std::string& folder : tried) message.append(" ").append(folder);
  if (named.empty()) message.append("; name one with --assets DIR");
  return message;
}

}  // namespace

Game::Game(const GameOptions& options) {
  std::vector<std::string> tried;
  assets_ = std::make_unique<FolderAssets>(FindAssetFolder(options.assets, kAssetMarker, &tried));
  if (assets_->folder().empty()) error_ = NoAssetFolder(options.assets, tried);
  else Debug::Log("assets: " + assets_->folder());
  Assets::Use(assets_.get());

  prefs_ = options.prefsPath.empty() ? PrefsStore::OpenInMemory() : PrefsStore::Open(options.prefsPath);
  PlayerPrefs::Use(prefs_.get());
  if (options.seed) Random::InitState(*options.seed);
  AppSettings::SetIdentifier(kPackageIdentifier);

  engine_ = std::make_unique<Engine>();
  RegisterGameTypes();
  RegisterGameScenes(*engine_);
  // Before the input system: the window's events must be fed before input is sampled.
  if (options.window && ok()) {
    if (auto window = GameWindow::Open(*engine_, *options.window, windowError_)) engine_->AdoptSystem(std::move(window));
  }
  EventSystem::Ensure(*engine_);
  InstallWorldPicker(*engine_);
  // Made here so their order in the frame is fixed: tweens, then agents.
  TweenSystem::Of(*engine_);
  NavigationSystem::Ensure(*engine_);
}

GameWindow* Game::window() const { return engine_ ? GameWindow::Of(*engine_) : nullptr; }

Game::~Game() {
  engine_.reset();
  PlayerPrefs::Use(nullptr);
  Assets::Use(nullptr);
}

}  // namespace ds
