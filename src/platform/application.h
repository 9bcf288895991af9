#pragma once
// The application as a whole: quitting it. Headless there is nothing to close, so a quit is only
// written down and remembered; a front end with a window installs `onQuit` and closes it.
#include <functional>

namespace ds {

class Application {
 public:
  /// Asks the app to quit.
  static void Quit();
  /// Whether a quit was asked for during this run.
  static bool quitRequested() { return quitRequested_; }
  /// Set by a front end that can close: called when a quit is asked for.
  static inline std::function<void()> onQuit;

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace ds
