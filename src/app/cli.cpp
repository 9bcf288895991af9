#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "app/bake_command.h"
#include "app/notifications_command.h"
#include "app/play_command.h"
#include "app/script_host.h"
#include "platform/app_settings.h"
#include "platform/log.h"
#include "platform/prefs_store.h"
#include "platform/window.h"

namespace ds {

int RunCommandLine(int argc, char** argv) {
  CLI::App app{"Dinostomp: trample the city."};
  app.require_subcommand(1);
  app.fallthrough();

  std::string prefsPath;
  std::uint64_t seed = 0;
  bool verbose = false;
  app.add_option("--prefs", prefsPath,
                 "the saved-progress file (default: $DINOSTOMP_PREFS, else dinostomp/prefs.sqlite in the user's "
                 "data folder)");
  std::string assets;
  app.add_option("--assets", assets,
                 "the folder of designer data (default: $DINOSTOMP_ASSETS, else assets beside the binary, in an "
                 "installed copy or in the source tree)");
  std::string configUrl;
  app.add_option("--config-url", configUrl,
                 "base address of the remote configuration files (default: $DINOSTOMP_CONFIG_URL, else none: the game "
                 "plays as it does offline)");
  CLI::Option* seedOption = app.add_option("--seed", seed, "seed of the random generator, to repeat a run exactly");
  app.add_flag("-v,--verbose", verbose, "echo every log line to stderr");

  std::vector<std::string> files;
  bool narrate = false;
  CLI::App* script = app.add_subcommand("script", "run scenario scripts headless, each from a fresh process state");
  script->add_option("FILE", files, "scenario script files (see docs/scripting.md)")->required();
  script->add_flag("--narrate", narrate, "print each command as it runs and every log line written");
  bool scriptWindow = false;
  script->add_flag("--window", scriptWindow,
                   "run through the real renderer in a window (SDL's offscreen driver where there is no display); "
                   "enables the screenshot command");

  int level = 1;
  CLI::App* play = app.add_subcommand(
      "play", "play a city level headless: a bot walks the dinosaur into what the targets need, narrated as it goes "
              "(exit 0 completed, 1 time ran out, 2 the level did not start)");
  CLI::Option* levelOption =
      play->add_option("--level", level, "the city level to play (1 to 20, default 1)")->check(CLI::Range(1, 20));
  bool fromMenu = false;
  play->add_flag("--from-menu", fromMenu,
                 "start as a launch does and tap through the menu to the level (welcome gift, dinosaur page, level "
                 "selection) before the bot plays; a locked level plays the highest unlocked one, as the menu does");
  bool allLevels = false;
  play->add_flag("--all", allLevels, "play the twenty levels and print one table (exit 1 when one is lost)")
      ->excludes(levelOption);

  std::string bakeOut;
  CLI::App* bake = app.add_subcommand(
      "bake-navmesh", "build the city's navigation mesh and write it beside the city data, for levels to load");
  bake->add_option("--out", bakeOut, "write it here instead");
  bool playWindow = false;
  play->add_flag("--window", playWindow,
                 "watch the bot in a window (SDL's offscreen driver where there is no display); prints a render: line "
                 "at the end");
  std::string shadows = "auto";
  play->add_option("--shadows", shadows, "with --window: the shadow map on, off, or auto (on with 4 or more cores)")
      ->check(CLI::IsMember({"on", "off", "auto"}));
  int windowWidth = 1280;
  std::string playInput = "bot";
  play->add_option("--input", playInput,
                   "with --window: how the bot plays: bot (its own feeds, the default), or through SDL's events as a "
                   "person: mouse, keyboard or controller")
      ->check(CLI::IsMember({"bot", "mouse", "keyboard", "controller"}));
  play->add_option("--size", windowWidth, "with --window: the window's width (its height follows at 16:9)");
  std::string frameLog;
  play->add_option("--frame-log", frameLog,
                   "with --window: write every frame's milliseconds, draw calls and triangles to this file");

  int windowLevel = 0;
  CLI::App* window = app.add_subcommand(
      "window", "play in a window with the mouse, the keyboard or a game controller, from the launch and the menu; "
                "with no display it says so and the bot plays headless");
  window->add_option("--level", windowLevel, "go straight into this city level (1 to 20) instead of the menu")
      ->check(CLI::Range(1, 20));

  CLI::App* notifications = app.add_subcommand(
      "notifications", "list the reminders the push service holds for the saved progress (--prefs): pending ones with "
                       "their delivery moment, text and data, and how many are in the tray");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  if (verbose) LogCapture::SetEcho(true);
  ScriptRunSettings settings;
  settings.script.prefsPath = prefsPath;
  settings.assets = assets;
  if (seedOption->count() > 0) settings.seed = seed;
  // The configuration's address holds for every subcommand (and the script runs' own processes);
  // a script's `remote` replaces it with its server's.
  if (const char* env = std::getenv("DINOSTOMP_CONFIG_URL"); configUrl.empty() && env) configUrl = env;
  AppSettings::SetConfigBaseUrl(configUrl);

  if (*script) {
    settings.script.narrate = narrate;
    settings.window = scriptWindow;
    return RunScriptFiles(files, settings, std::cout);
  }
  if (*notifications) return RunNotifications(prefsPath, std::cout);
  if (*play) {
    PlayOptions options;
    options.level = level;
    options.all = allLevels;
    options.fromMenu = fromMenu;
    // Saved progress only when one is named; otherwise the bot plays on fresh progress.
    options.prefsPath = prefsPath;
    if (const char* env = std::getenv("DINOSTOMP_PREFS"); options.prefsPath.empty() && env) options.prefsPath = env;
    options.seed = settings.seed;
    options.assets = assets;
    options.input = playInput;
    if (playWindow) {
      options.window = WindowOptions{};
      options.window->width = windowWidth;
      options.window->height = windowWidth * 9 / 16;
      options.window->vsync = false;
      options.frameLog = frameLog;
      options.window->shadows = shadows == "on"    ? WindowOptions::Shadows::On
                                : shadows == "off" ? WindowOptions::Shadows::Off
                                                   : WindowOptions::Shadows::Auto;
    }
    return RunPlay(options, std::cout);
  }
  if (*bake) {
    BakeOptions options;
    options.assets = assets;
    options.out = bakeOut;
    return RunBakeNavMesh(options, std::cout);
  }
  if (*window) {
    PlayOptions options;
    options.level = windowLevel;
    options.prefsPath = prefsPath.empty() ? DefaultPrefsPath() : prefsPath;
    if (const char* env = std::getenv("DINOSTOMP_PREFS"); prefsPath.empty() && env) options.prefsPath = env;
    options.seed = settings.seed;
    options.assets = assets;
    return RunWindow(options, std::cout);
  }
  return 2;
}

}  // namespace ds
