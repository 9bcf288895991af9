#pragma once
// The exit "web view" on the desktop: an in-game page showing the exit link as plain text (a tap
// on it opens it in the browser) with Exit and Stay, which report back as the activity would.
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class WebExitView final : public Component {
  DS_COMPONENT(WebExitView)
 public:
  std::string link;

  /// Builds pages/web_exit_view.json; null (and an error line) when the file cannot be read.
  static GameObject* Open(Engine& engine, const std::string& link);
  void LinkClick();
  void ExitClick();
  void StayClick();
  static void Reflect(TypeBuilder<WebExitView>& t);
};

}  // namespace ds
