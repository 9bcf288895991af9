#pragma once
// What the scheduler opens above it. The welcome-gift pop-up is a page (in menu/, above ads/), so
// the scheduler cannot include it; the scene set-up fills this hook in. An empty hook says so in
// an error line and the launch goes on to the menu.
#include <functional>

namespace ds {

struct AdHooks {
  /// Shows the welcome-gift pop-up; false when there is none to show.
  static inline std::function<bool()> openWelcomeGift;
};

}  // namespace ds
