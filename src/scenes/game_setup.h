#pragma once
// One run of the game, set up the same way for every front end: `dinostomp play`, `dinostomp
// script`, the benchmarks, the tests and the window. In order: the asset folder, the saved
// progress, the random seed, the field and operation registry, the scenes with their page hooks,
// and the pointer routing (input first, then the event system, then the 3D picker).
//
//   Game game({.prefsPath = path});
//   if (!game.ok()) { print(game.error()); return 2; }
//   game.engine().LoadScene("GamePlay");
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/window.h"

namespace ds {

struct GameOptions {
  /// The asset folder (--assets DIR); empty finds it beside the binary, in an installed copy or
  /// in the source tree around the build.
  std::string assets;
  /// The saved-progress file; empty keeps the progress in memory for this run only.
  std::string prefsPath;
  /// Seeds the random generator, so a run can be repeated.
  std::optional<std::uint64_t> seed;
  /// Open a window that draws, sounds and takes input; empty runs headless. When the window cannot
  /// be opened the game still runs headless, and windowError() says why.
  std::optional<WindowOptions> window;
};

class Game {
 public:
  explicit Game(const GameOptions& options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  /// Whether the game could be set up; when not, error() says why and nothing should run.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  Engine& engine() { return *engine_; }
  /// The saved progress in use. Whoever swaps it (a script's "prefs fresh") must also name the
  /// new store to PlayerPrefs; ScriptRunner does both.
  std::unique_ptr<PrefsStore>& prefs() { return prefs_; }
  /// The asset folder in use.
  const std::string& assetFolder() const { return assets_->folder(); }
  /// The window, when one was asked for and could be opened; otherwise null.
  GameWindow* window() const;
  const std::string& windowError() const { return windowError_; }

 private:
  // Declared in this order so the engine goes first: components may still save while torn down.
  std::unique_ptr<FolderAssets> assets_;
  std::unique_ptr<PrefsStore> prefs_;
  std::string error_;
  std::string windowError_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace ds
