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

#include "app/script_hooks.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "scenes/test_scene.h"

namespace ds {
namespace {

// Where the child keeps the line it is running, so the parent can place a crash.
volatile int* g_lineSlot = nullptr;

// The engine's widget types register themselves when the first one is built; registering them up
// front lets a script name a type before the scene holds one ("no live Text", not "no type").
void RegisterEngineTypes() {
  TypeRegistry::Register<Canvas>();
  TypeRegistry::Register<Text>();
  TypeRegistry::Register<Image>();
  TypeRegistry::Register<ScreenPicture>();
  TypeRegistry::Register<Button>();
  TypeRegistry::Register<Toggle>();
  TypeRegistry::Register<Camera>();
}

}  // namespace

int RunScriptFileHere(const std::string& path, const ScriptRunSettings& settings, std::ostream& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out << path << ":0: cannot open the file: " << std::strerror(errno) << '\n';
    return 2;
  }
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (settings.seed) Random::InitState(*settings.seed);

  // Declared before the engine so it outlives it: components may still save while torn down.
  std::unique_ptr<PrefsStore> prefs;
  int status = 0;
  {
    Engine engine;
    RegisterEngineTypes();
    RegisterGameTypes();
    RegisterGameScenes(engine);
    ScriptHooks::playerBody = PlayerDinosaur;
    RegisterTestScenes(engine);
    EventSystem::Ensure(engine);  // the InputSystem first, then the EventSystem
    InstallWorldPicker(engine);
    ScriptRunner runner(engine, prefs, settings.script, out);
    runner.onLine = [](int line) {
      if (g_lineSlot) *g_lineSlot = line;
    };
    status = runner.Run(path, source);
  }
  PlayerPrefs::Use(nullptr);
  return status;
}

int RunScriptFiles(const std::vector<std::string>& paths, const ScriptRunSettings& settings, std::ostream& out) {
  void* shared = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  volatile int* line = shared == MAP_FAILED ? nullptr : static_cast<volatile int*>(shared);
  int worst = 0;
  for (const std::string& path : paths) {
    if (line) *line = 0;
    // Anything buffered now would be written twice, once by each process.
    out.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      g_lineSlot = line;
      const int status = RunScriptFileHere(path, settings, out);
      out.flush();
      std::exit(status);
    }
    int status = 2;
    if (pid < 0) {
      out << path << ":0: cannot start a process for it: " << std::strerror(errno) << '\n';
    } else {
      int raw = 0;
      while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
      }
      if (WIFEXITED(raw)) {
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
