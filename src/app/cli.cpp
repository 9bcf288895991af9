#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>

#include "app/script_host.h"
#include "platform/log.h"
#include "scenes/game_scenes.h"

namespace ds {
namespace {

// Until the city level exists, `play` shows what the foundation can do: a narrated script.
int Play(ScriptRunSettings settings, int level) {
  bool hasLevel = false;
  {
    Engine probe;  // only to ask which scenes the game registers; gone before any run forks
    RegisterGameScenes(probe);
    hasLevel = probe.HasScene("GamePlay");
  }
  if (hasLevel) {
    std::cout << "play: the GamePlay scene exists, but play does not run it yet\n";
    return 2;
  }
  if (level > 0)
    std::cout << "play: --level " << level << " needs the city level, which this build does not have yet\n";
  std::cout << "Dinostomp: the foundation demonstration (the city level arrives in a later build)\n\n";
  settings.script.narrate = true;
  return RunScriptFiles({std::string(DINOSTOMP_ASSET_DIR) + "/demo/foundation_demo.ds"}, settings, std::cout);
}

}  // namespace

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
  CLI::Option* seedOption = app.add_option("--seed", seed, "seed of the random generator, to repeat a run exactly");
  app.add_flag("-v,--verbose", verbose, "echo every log line to stderr");

  std::vector<std::string> files;
  bool narrate = false;
  CLI::App* script = app.add_subcommand("script", "run scenario scripts headless, each from a fresh process state");
  script->add_option("FILE", files, "scenario script files (see docs/scripting.md)")->required();
  script->add_flag("--narrate", narrate, "print each command as it runs and every log line written");

  int level = 0;
  CLI::App* play = app.add_subcommand("play", "play the game (for now: the narrated foundation demonstration)");
  play->add_option("--level", level, "the city level to start (1 to 20)")->check(CLI::Range(1, 20));

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  if (verbose) LogCapture::SetEcho(true);
  ScriptRunSettings settings;
  settings.script.prefsPath = prefsPath;
  if (seedOption->count() > 0) settings.seed = seed;

  if (*script) {
    settings.script.narrate = narrate;
    return RunScriptFiles(files, settings, std::cout);
  }
  if (*play) return Play(settings, level);
  return 2;
}

}  // namespace ds
