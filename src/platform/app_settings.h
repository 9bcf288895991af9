#pragma once
// Launch settings of the application: its package identifier and the base address of its remote
// configuration (empty when none was given, which the game treats as having no network for it).
#include <string>

namespace ds {

class AppSettings {
 public:
  /// The application's package identifier ("com.maker.game"), set by the game's set-up.
  static const std::string& identifier();
  static void SetIdentifier(std::string identifier);
  /// "http://host:port" or "https://host", no trailing slash; empty: none.
  static const std::string& configBaseUrl();
  /// Trailing slashes are dropped.
  static void SetConfigBaseUrl(std::string url);
};

}  // namespace ds
