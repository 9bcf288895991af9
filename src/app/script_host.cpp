/*
 * Runs script files one after another, each in a forked child that builds a game, gives it to a
 * ScriptRunner and exits with the script's status. The parent waits for that child before starting
 * the next, prints the verdict and keeps the highest status. The two processes share one int of
 * mapped memory, where the child notes its current line so that the parent can still report it
 * after a crash.
 */
#include "app/script_host.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "app/script_hooks.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"
#include "scenes/test_scene.h"

namespace ds {
namespace {

// Where the child keeps the line it is running, so the parent can place a crash.
volatile int* g_lineSlot = nullptr;

}  // namespace

int RunScriptFileHere(const std::string& path, const ScriptRunSettings& settings, std::ostream& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out << path << ":0: cannot open the file: " << std::strerror(errno) << '\n';
    return 2;
  }
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int status = 0;
  {
    std::optional<WindowOptions> window;
    if (settings.window) {
      // The headless screen size, and no waiting for a display refresh between frames.
      window = WindowOptions{};
      window->width = 1280;
      window->height = 800;
      window->vsync = false;
      window->resizable = false;
    }
    const GameOptions options{.assets = settings.assets, .prefsPath = {}, .seed = settings.seed, .window = window};
    // Declared before the runner, so it is destroyed after it: the runner holds pointers to this
    // game's engine and store slot.
    std::optional<Game> game(std::in_place, options);
    if (!game->ok()) {
      out << path << ":0: " << game->error() << '\n';
      return 2;
    }
    if (settings.window && !game->window()) {
      out << path << ":0: " << game->windowError() << '\n';
      return 2;
    }
    ScriptHooks::playerBody = PlayerDinosaur;
    RegisterTestScenes(game->engine());
    ScriptRunner runner(game->engine(), game->prefs(), settings.script, out);
    runner.onLine = [](int line) {
      if (g_lineSlot) *g_lineSlot = line;
    };
    // A new launch in the same process: the old game goes entirely, then one is set up as at start.
    runner.relaunch = [&game, &options]() -> ScriptRunner::Launch {
      // From here until the return, the runner's engine and store pointers dangle; the addresses
      // returned below replace them. An empty Launch tells the runner that the set-up failed.
      game.reset();
      game.emplace(options);
      if (!game->ok()) return {};
      RegisterTestScenes(game->engine());
      return {&game->engine(), &game->prefs()};
    };
    status = runner.Run(path, source);
  }
  return status;
}

int RunScriptFiles(const std::vector<std::string>& paths, const ScriptRunSettings& settings, std::ostream& out) {
  void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  volatile int* line = shared == MAP_FAILED ? nullptr : static_cast<volatile int*>(shared);
  int worst = 0;
  for (const std::string& path : paths) {
    // Without the reset, a crash before the first command would show the previous file's line.
    if (line) *line = 0;
    // Anything buffered now would be written twice, once by each process.
    out.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      g_lineSlot = line;
      const int status = RunScriptFileHere(path, settings, out);
      out.flush();
      // The child must end here, or it would go on with the loop and run the remaining files too.
      std::exit(status);
    }
    // Stands when the fork fails or a signal ends the child.
    int status = 2;
    if (pid < 0) {
      out << path << ":0: cannot start a process for it: " << std::strerror(errno) << '\n';
    } else {
      int raw = 0;
      while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(raw)) {
        // The game may exit with a code of its own; 5, for example, counts as 2.
        status = WEXITSTATUS(raw) <= 2 ? WEXITSTATUS(raw) : 2;
      } else if (WIFSIGNALED(raw)) {
        out << path << ':' << (line ? *line : 0) << ": crashed (signal " << WTERMSIG(raw) << ", "
            << strsignal(WTERMSIG(raw)) << ")\n";
      }
    }
    out << (status == 0 ? "PASS " : "FAIL ") << path << '\n';
    worst = std::max(worst, status);
  }
  if (line) munmap(shared, sizeof(int));
  return worst;
}

}  // namespace ds
