#pragma once
// `dinostomp play`: a city level played headless by a simple bot, narrated as it goes.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace ds {

struct PlayOptions {
  /// The city level to play (1 to 20).
  int level = 1;
  /// The saved-progress file to play with; empty plays on fresh progress that is not kept.
  std::string prefsPath;
  std::optional<std::uint64_t> seed;
  /// The asset folder (--assets); empty finds it.
  std::string assets;
  /// Start as a launch does and tap through the menu to the level (the welcome gift on a first
  /// launch, the dinosaur page, the level selection), as a player would, before the bot plays.
  bool fromMenu = false;
  /// The remote configuration's base address (--config-url); empty: none.
  std::string configUrl;
};

/// Launches the level as the menu does (through the loading scene), or from the menu itself
/// (`fromMenu`), continues past the preview and the control panel, and lets the bot walk the
/// dinosaur into the objects the targets need (and into anything worth damage while a damage
/// target is open), printing the targets, every hit, the result page and the coins paid. Returns
/// 0 when the level was completed, 1 when the time ran out, 2 when the level could not be started.
int RunPlay(const PlayOptions& options, std::ostream& out);

}  // namespace ds
