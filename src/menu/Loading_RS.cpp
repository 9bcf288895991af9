#include "menu/Loading_RS.h"

#include "menu/MenuScript.h"
#include "platform/log.h"

namespace ds {

void Loading_RS::Start() {
  if (!engine().HasScene(levelName)) {
    // A wrong name would otherwise leave the player on the loading screen for good.
    Debug::LogError("Loading_RS: no scene named \"" + levelName + "\" to open");
    if (levelName == kMenuScene || !engine().HasScene(kMenuScene)) return;
    Debug::LogError(std::string("Loading_RS: opening \"") + kMenuScene + "\" instead");
    levelName = kMenuScene;
  }
  load_ = SceneManager::LoadSceneAsync(levelName);
  // Hold the scene back so that it is opened by LoadLevel, the one place that logs the switch.
  load_->allowSceneActivation = false;
}

void Loading_RS::Update() {
  // 0.9 is as far as a held-back load goes: the scene is fully available.
  if (opening_ || !load_ || load_->progress < 0.9f) return;
  opening_ = true;
  Invoke("LoadLevel", 0);
}

void Loading_RS::LoadLevel() {
  Debug::Log(levelName);
  SceneManager::LoadScene(levelName);
}

void Loading_RS::BackToMenu() {
  MenuScript::ComingForLevels = true;
  levelName = kMenuScene;
  SceneManager::LoadScene(kLoadingScene);
}

void Loading_RS::Reflect(TypeBuilder<Loading_RS>& t) {
  t.StaticField("levelName", &levelName);
  t.Computed("progress", [](const Loading_RS& l) { return l.load_ ? l.load_->progress : 0.0f; });
  t.Op("LoadLevel", &Loading_RS::LoadLevel);
}

}  // namespace ds
