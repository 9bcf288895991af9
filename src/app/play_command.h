#pragma once
// `dinostomp play`: a city level played headless by a simple bot, narrated as it goes.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window.h"

namespace ds {

struct PlayOptions {
  /// The city level to play (1 to 20).
  int level = 1;
  /// The saved-progress file to play with; empty plays on fresh progress that is not kept.
  std::string prefsPath;
  std::optional<std::uint64_t> seed;
  /// The asset folder (--assets); empty finds it.
  std::string assets;
  /// Watch the bot in a window; at the end a "render:" line gives the frame times and the cost.
  std::optional<WindowOptions> window;
  /// With a window: write every frame's time, draws and triangles to this file (RenderStats::WriteFrames).
  std::string frameLog;
  /// How the bot plays: empty or "bot" feeds the input sources and touches what it reaches; with a
  /// window, "mouse", "keyboard" or "controller" play through SDL's event queue as a person's
  /// device does, and the dinosaur must really run into what it tramples.
  std::string input;
  /// Start as a launch does and tap through the menu to the level (the welcome gift on a first
  /// launch, the dinosaur page, the level selection), as a player would, before the bot plays.
  bool fromMenu = false;
  /// Play the twenty levels one after the other, each in a game of its own, and print a table.
  bool all = false;
};

/// How a level went.
struct PlayOutcome {
  int level = 0;
  int limit = 0;     ///< the level's time limit, seconds
  double used = 0;   ///< game seconds from the start of play to the level's end
  int damage = 0;    ///< the damage score at the end
  int coins = 0;     ///< coins the level-complete page paid
  bool won = false;
  double simulated = 0;  ///< game seconds the whole run took, pages and result included
};

/// Launches the level as the menu does (through the loading scene), or from the menu itself
/// (`fromMenu`), continues past the preview and the control panel, and lets the bot walk the
/// dinosaur into the objects the targets need (and into anything worth damage while a damage
/// target is open), printing the targets, every hit, the result page and the coins paid. Returns
/// 0 when the level was completed, 1 when the time ran out, 2 when the level could not be started.
/// With `all`, the narration gives way to a line per level and one table (level, time limit, time
/// used and its share, damage, coins, won or lost); 1 when any level was lost. `outcomes`, when
/// given, receives how each level played went.
int RunPlay(const PlayOptions& options, std::ostream& out, std::vector<PlayOutcome>* outcomes = nullptr);

/// `dinostomp window`: the game in a window for a person to play, in real time, until the window is
/// closed: launched as a phone launches it (start-up, then the menu), or straight into
/// `options.level` when it is above 0. Where no display is, says so in one line and lets the bot
/// play the level (level 1 unless one is named) headless instead.
int RunWindow(const PlayOptions& options, std::ostream& out);

}  // namespace ds
