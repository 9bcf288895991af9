#pragma once
// The loading scene's component: every scene change goes through the scene "Loading", which
// streams in the scene named in `levelName` and opens it as soon as it is available.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "state/SceneHandover.h"

namespace ds {

class Loading_RS final : public Component {
  DS_COMPONENT(Loading_RS)
 public:
  /// Scene to open next; kept across scene loads (in state/, so the level can set it too).
  static inline std::string& levelName = SceneHandover::levelName;
  static constexpr const char* kLoadingScene = SceneHandover::kLoadingScene;
  static constexpr const char* kMenuScene = SceneHandover::kMenuScene;

  void Start() override;
  void Update() override;
  /// Writes levelName as a debug line and loads it.
  void LoadLevel();

  /// The way back from the level scene: the menu opens on its dinosaur page.
  static void BackToMenu();

  static void Reflect(TypeBuilder<Loading_RS>& t);

 private:
  std::shared_ptr<AsyncOperation> load_;
  bool opening_ = false;
};

}  // namespace ds
