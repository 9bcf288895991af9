#pragma once
// The application as a whole: its package identifier, the base address of its remote
// configuration (a launch setting; empty when none was given, which the game treats as having no
// network for it) and quitting. Quit() only raises a flag
// (with a log line); the front end that runs the main loop stops at the end of the frame that
// raised it, so no component is torn down in the middle of a handler.
#include <string>

namespace ds {

class Application {
 public:
  /// The application's package identifier ("com.maker.game"), set by the game's set-up.
  static const std::string& identifier();
  static void SetIdentifier(std::string identifier);
  /// "http://host:port" or "https://host", no trailing slash; empty: none.
  static const std::string& configBaseUrl();
  static void SetConfigBaseUrl(std::string url);
  static void Quit();
  static bool quitRequested();
  /// Forgets a quit (a new run in the same process).
  static void ResetQuit();
};

}  // namespace ds
