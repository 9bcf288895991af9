/*
 * Opens the SDL window with its GL context, renderer and sound, and runs the window's side of each
 * frame. BeginFrame turns SDL events into InputSystem calls, and Render draws, swaps and records
 * timings. Both first reconcile the window's pixel size with the screen size the InputSystem
 * holds. The scripted devices put their events into SDL or drive a virtual joystick, so they take
 * the same path through Pump as real hardware. The renderer and the sound output must be gone
 * before SdlState shuts SDL down.
 */
#include "platform/window.h"

#include <SDL2/SDL.h>
#if defined(__linux__)
#include <sched.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/renderer.h"

namespace ds {

// Owns what SDL hands out. Each handle is tested before release, so a half-opened window can be
// dropped at any step of Open. The order matters: devices are closed before the virtual one is
// detached, the context goes before its window, and SDL_Quit comes last.
struct SdlState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* virtualPad = nullptr;  // the scripted controller's device side
  int virtualIndex = -1;
  std::string driver;
  // Touch fingers by SDL id, as the small numbers the game reads (the mouse is finger 0).
  std::vector<SDL_FingerID> fingers;
  // Zero means that no size has been exchanged yet.
  int appliedW = 0, appliedH = 0;  // the screen size last told to the InputSystem
  // The last stick value passed on, after the dead zone and with y up; Pump compares against it to
  // skip unchanged readings.
  Vector2 stick{0, 0};
  ~SdlState() {
    if (controller) SDL_GameControllerClose(controller);
    if (virtualPad) SDL_JoystickClose(virtualPad);
    if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

namespace {

// The window constructed last, which Of hands out only to the engine it was opened for.
GameWindow* g_window = nullptr;
// Below this the controller's stick reads as centred.
constexpr float kStickDeadZone = 0.18f;

// Formats with a fixed number of decimals, so 16.66 with one decimal gives 16.7. Text over 31
// characters is cut by snprintf.
std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Letters and arrows share key codes, so the game cannot tell them apart. For an unmapped key it
// returns false and leaves out unset, so the caller must test the result first.
bool MapKey(SDL_Keycode k, KeyCode& out) {
  switch (k) {
    case SDLK_UP: case SDLK_w: out = KeyCode::UpArrow; return true;
    case SDLK_DOWN: case SDLK_s: out = KeyCode::DownArrow; return true;
    case SDLK_LEFT: case SDLK_a: out = KeyCode::LeftArrow; return true;
    case SDLK_RIGHT: case SDLK_d: out = KeyCode::RightArrow; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_ESCAPE: case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    default: return false;
  }
}

// The cores this process may run on (a process pinned to two of fifteen has two), which is also
// how many threads the software renderer starts.
unsigned UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // May return 0 when the count is unknown, which keeps automatic shadows off.
  return std::thread::hardware_concurrency();
}

}  // namespace

// Picks the nearest recorded time without interpolating. With 10 frames, p = 0.5 gives 0.5 * 9 +
// 0.5 = 5, the sixth smallest, and p = 0.99 gives 9.41, cut to 9, the slowest. The sort works on a
// copy because frameMs must stay in step with the draw and triangle lists.
double RenderStats::Percentile(double p) const {
  if (frameMs.empty()) return 0;
  std::vector<double> sorted = frameMs;
  std::sort(sorted.begin(), sorted.end());
  const auto index = static_cast<std::size_t>(std::clamp(p, 0.0, 1.0) * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[index];
}

// Rows are numbered from 1 and rely on the three lists having equal length, which Render keeps by
// pushing to them together. Row 1 is the second picture drawn, as the first is timed separately.
void RenderStats::WriteFrames(std::ostream& out) const {
  out << "frame ms draws triangles\n";
  for (std::size_t i = 0; i < frameMs.size(); ++i)
    out << i + 1 << ' ' << Fixed(frameMs[i], 3) << ' ' << frameDraws[i] << ' ' << frameTriangles[i] << '\n';
}

// The times cover all recorded frames, but draws and triangles are those of the latest frame, not
// totals.
std::string RenderStats::Line() const {
  return std::string("render: ")
      .append(std::to_string(frameMs.size()))
      .append(" frames, median ")
      .append(Fixed(Percentile(0.5), 1))
      .append(" ms, p99 ")
      .append(Fixed(Percentile(0.99), 1))
      .append(" ms, draws ")
      .append(std::to_string(draws))
      .append(", triangles ")
      .append(std::to_string(triangles));
}

// Returns null with error filled in when SDL, the window, the context or the renderer fails.
// Missing sound is only a warning.
std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options, std::string& error) {
  // Taken before SDL starts, so the first frame's time includes the whole start-up.
  const std::uint64_t opened = SDL_GetPerformanceCounter();
  // A machine with no display still draws: SDL's offscreen driver renders through EGL.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // SDL would otherwise copy touches into mouse events and the reverse, and one tap would arrive
  // both as finger 0 and as a numbered finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A window that never gets the focus (the offscreen driver's) still hears its controller; a
  // real one pauses the level when it loses the focus anyway.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Created before SDL_Init so that every early return below cleans up through its destructor.
  auto sdl = std::make_unique<SdlState>();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  sdl->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // GL attributes only affect windows created after them, so they are set before SDL_CreateWindow.
  if (options.gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  sdl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
  if (!sdl->window) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  sdl->context = SDL_GL_CreateContext(sdl->window);
  if (!sdl->context) {
    error = std::string("no OpenGL context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver's libraries are unloaded before the leak check runs, which then cannot name the
  // driver's own start-up allocations, so the narrow suppression file cannot match them. Kept
  // loaded in the sanitizer build only.
  for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX.so.1", "swrast_dri.so",
                          "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif

  RendererSettings settings;
  settings.gles = options.gles;
  // Auto asks for at least four usable cores: a process pinned to two gets no shadow map, while On
  // gives one regardless.
  settings.shadowMap = options.shadows == WindowOptions::Shadows::On ||
                       (options.shadows == WindowOptions::Shadows::Auto && UsableCores() >= 4);
  // Needs the context made current above. Being declared after sdl, the renderer is also destroyed
  // first if Init fails, while the context still exists.
  auto renderer = std::make_unique<Renderer>(settings);
  if (!renderer->Init(error)) return nullptr;

  std::unique_ptr<GameWindow> w(new GameWindow(engine, std::move(sdl), std::move(renderer), options));
  w->openedAt_ = opened;
  if (options.sound) {
    std::string why;
    if (auto out = OpenMixerOutput(why)) AudioSystem::Of(engine).SetOutput(std::move(out));
    else Debug::LogWarning(why + "; playing silently");
  }
  return w;
}

// Registers this window globally and as the handler of full screen requests; the destructor undoes
// both.
GameWindow::GameWindow(Engine& engine, std::unique_ptr<SdlState> sdl, std::unique_ptr<Renderer> renderer,
                       const WindowOptions& o)
    : engine_(engine), sdl_(std::move(sdl)), renderer_(std::move(renderer)), options_(o) {
  g_window = this;
  Screen::onFullScreen = [this](bool on) { SetFullScreen(on); };
}

GameWindow::~GameWindow() {
  // The hook captures this, so it must not outlive the window.
  Screen::onFullScreen = nullptr;
  if (g_window == this) g_window = nullptr;
  // Sound goes before SDL does.
  if (AudioSystem* audio = engine_.GetSystem<AudioSystem>()) audio->SetOutput(nullptr);
  // Released by hand, because its GL objects need the context that sdl_ owns and the members are
  // destroyed only after this body.
  renderer_.reset();
}

GameWindow* GameWindow::Of(Engine& engine) { return g_window && &g_window->engine_ == &engine ? g_window : nullptr; }

std::string GameWindow::driver() const { return sdl_->driver; }

std::string GameWindow::glVersion() const {
  // The string is null when no context is current.
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "";
}
bool GameWindow::shadows() const { return renderer_->shadowMap(); }

bool GameWindow::fullScreen() const {
  // The desktop flag contains the plain full screen bit, so a non-zero result covers both kinds of
  // full screen.
  return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void GameWindow::SetFullScreen(bool on) {
  if (on == fullScreen()) return;
  SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Input is pumped before the sound is updated; a time scale of 0 is passed on as the paused state.
void GameWindow::BeginFrame() {
  Pump();
  if (AudioSystem* audio = engine_.GetSystem<AudioSystem>()) FollowMixer(audio->output(), engine_.timeScale() == 0);
}

// Settles which side changed by comparing both with the size agreed last time. If that was
// 1280x720 and the InputSystem still says so while the drawable is 1600x900, the user resized the
// window and the InputSystem is told. If both changed, the InputSystem's size wins.
void GameWindow::FollowScreenSize() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  // A window without a usable area leaves the agreed size as it was.
  if (w <= 0 || h <= 0) return;
  if (sdl_->appliedW == 0) {
    // First sight: the window's size is the screen's.
    input->SetScreenSize(w, h);
  } else if (input->screenWidth() != sdl_->appliedW || input->screenHeight() != sdl_->appliedH) {
    // Someone else (a script's "screen") set the screen size: the window follows it.
    SDL_SetWindowSize(sdl_->window, input->screenWidth(), input->screenHeight());
    // The window system may refuse or adjust the request, so the size is read back and the
    // InputSystem gets what was really granted.
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    if (w != input->screenWidth() || h != input->screenHeight()) input->SetScreenSize(w, h);
  } else if (w != sdl_->appliedW || h != sdl_->appliedH) {
    input->SetScreenSize(w, h);
  }
  // Stored from the InputSystem, so a difference at the next call means that someone else set it.
  sdl_->appliedW = input->screenWidth();
  sdl_->appliedH = input->screenHeight();
}

// Turns SDL's events into the InputSystem's feeds. The screen's y runs up, SDL's down.
void GameWindow::Pump() {
  // May be null; the queue is still emptied then, and quit, focus and controller arrivals are
  // still handled.
  InputSystem* input = InputSystem::Current();
  FollowScreenSize();
  int winW = 1, winH = 1, pxW = 1, pxH = 1;
  SDL_GetWindowSize(sdl_->window, &winW, &winH);
  SDL_GL_GetDrawableSize(sdl_->window, &pxW, &pxH);
  // Mouse events come in window units but the game reads pixels. A window 1280 units wide with
  // 2560 pixels gives 2.
  const float sx = static_cast<float>(pxW) / static_cast<float>(std::max(winW, 1));
  const float sy = static_cast<float>(pxH) / static_cast<float>(std::max(winH, 1));
  // Scales and flips y: in a window 720 units and 1440 pixels high, y = 100 becomes 1440 - 200 =
  // 1240.
  auto mouseAt = [&](int x, int y) {
    return Vector2{static_cast<float>(x) * sx, static_cast<float>(pxH) - static_cast<float>(y) * sy};
  };
  // Gives a finger its slot position plus one. If A and B hold 1 and 2 and A lifts, a new finger C
  // takes 1 and B keeps 2. With make false an unknown finger yields -1.
  auto fingerIndex = [&](SDL_FingerID id, bool make) -> int {
    auto it = std::find(sdl_->fingers.begin(), sdl_->fingers.end(), id);
    if (it != sdl_->fingers.end()) return static_cast<int>(it - sdl_->fingers.begin()) + 1;
    if (!make) return -1;
    // The lowest free number above the mouse's 0.
    for (std::size_t i = 0; i < sdl_->fingers.size(); ++i)
      if (sdl_->fingers[i] == -1) {
        sdl_->fingers[i] = id;
        return static_cast<int>(i) + 1;
      }
    sdl_->fingers.push_back(id);
    return static_cast<int>(sdl_->fingers.size());
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        // The flag pairs the calls, so a repeated focus event does not pause or resume twice.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !focusLost_) {
          focusLost_ = true;
          engine_.SetApplicationPaused(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && focusLost_) {
          focusLost_ = false;
          engine_.SetApplicationPaused(false);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Key repeats are skipped, or holding F11 would keep switching back and forth.
        if (e.key.keysym.sym == SDLK_F11 && e.type == SDL_KEYDOWN && !e.key.repeat) {
          Screen::SetFullScreen(!fullScreen());
          break;
        }
        KeyCode k;
        if (input && MapKey(e.key.keysym.sym, k)) input->SetKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // The left button feeds both the pointer and touch finger 0, so code reading either one
        // sees the click. Mouse events that SDL made from touches are dropped.
        if (input && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          const Vector2 at = mouseAt(e.button.x, e.button.y);
          const bool down = e.type == SDL_MOUSEBUTTONDOWN;
          input->SetPointer(at, down);
          input->QueueTouch(down ? TouchPhase::Began : TouchPhase::Ended, at, 0);
        }
        break;
      case SDL_MOUSEMOTION:
        if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
          const Vector2 at = mouseAt(e.motion.x, e.motion.y);
          const bool held = (e.motion.state & SDL_BUTTON_LMASK) != 0;
          input->SetPointer(at, held);
          // Moving with the button up is hovering, which has no touch counterpart.
          if (held) input->QueueTouch(TouchPhase::Moved, at, 0);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!input) break;
        // Touch positions are fractions from the top: 0.25 down a drawable 1000 pixels high is y =
        // 750.
        const Vector2 at{e.tfinger.x * static_cast<float>(pxW), (1 - e.tfinger.y) * static_cast<float>(pxH)};
        // A lift never claims a number, so one from a finger not seen before is ignored.
        const int finger = fingerIndex(e.tfinger.fingerId, e.type != SDL_FINGERUP);
        if (finger < 0) break;
        if (e.type == SDL_FINGERUP) {
          input->QueueTouch(TouchPhase::Ended, at, finger);
          // Marked free instead of erased, since erasing would renumber the fingers after it.
          sdl_->fingers[static_cast<std::size_t>(finger - 1)] = -1;
        } else {
          input->QueueTouch(e.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Moved, at, finger);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, while in the removal event it is an instance id, hence the
        // different check there. One controller is used at a time and further ones are not opened.
        if (!sdl_->controller) sdl_->controller = SDL_GameControllerOpen(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (sdl_->controller &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(sdl_->controller)) == e.cdevice.which) {
          SDL_GameControllerClose(sdl_->controller);
          sdl_->controller = nullptr;
          // A stick held over at the moment of unplugging would otherwise leave the axes at their
          // last values.
          if (input) input->SetAxis("Horizontal", 0), input->SetAxis("Vertical", 0);
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        if (!input) break;
        // A raw 5000 is about 0.15 and becomes 0; 6000 is about 0.183 and passes unchanged, as the
        // range beyond the dead zone is not stretched.
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (std::fabs(v) < kStickDeadZone) v = 0;
        // Written only when the stick's value changes, like the on-screen stick, so the keys
        // still drive the axes while the stick rests.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && v != sdl_->stick.x) {
          sdl_->stick.x = v;
          input->SetAxis("Horizontal", v);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY && -v != sdl_->stick.y) {
          sdl_->stick.y = -v;
          input->SetAxis("Vertical", -v);  // up the stick is up the screen
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (!input) break;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Buttons are reported as keys, so the game needs no controller code of its own for them.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) input->SetKey(KeyCode::Space, down);
        else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
          input->SetKey(KeyCode::Escape, down);
        break;
      }
      default: break;
    }
  }
}

// The renderer forgets the objects before their scene is unloaded, not after.
void GameWindow::BeforeSceneUnload() { renderer_->ForgetObjects(); }

void GameWindow::Render() {
  // Repeated here because the size may have changed since BeginFrame.
  FollowScreenSize();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
  renderer_->Draw(engine_, w, h);
  stats_.draws = renderer_->draws();
  stats_.triangles = renderer_->triangles();
  // Timed to the finished picture, not to the commands handed over.
  if (!options_.vsync) glFinish();
  SDL_GL_SwapWindow(sdl_->window);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // The first picture is timed from Open and kept out of frameMs, so start-up does not distort the
  // percentiles. Ten calls therefore leave nine entries, each running from one swap to the next.
  if (lastFrameAt_ == 0) stats_.firstFrameMs = static_cast<double>(now - openedAt_) * 1000.0 / freq;
  else {
    stats_.frameMs.push_back(static_cast<double>(now - lastFrameAt_) * 1000.0 / freq);
    stats_.frameDraws.push_back(stats_.draws);
    stats_.frameTriangles.push_back(stats_.triangles);
  }
  lastFrameAt_ = now;
}

// Draws the scene again instead of reading the last picture, because the back buffer's content is
// undefined after a swap. Nothing is swapped, and stats_ is left alone.
std::vector<std::uint8_t> GameWindow::Capture(int& width, int& height) {
  SDL_GL_GetDrawableSize(sdl_->window, &width, &height);
  renderer_->Draw(engine_, width, height);
  std::vector<std::uint8_t> pixels = renderer_->ReadPixels(width, height);
  // Opaque, whatever the interface's blending left in the alpha channel.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool GameWindow::Screenshot(const std::string& path, std::string& error) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels = Capture(w, h);
  // The surface borrows the pixel memory without copying it, so pixels must live until
  // SDL_FreeSurface. On a little-endian machine this format means bytes in the order R, G, B, A.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    error = std::string("screenshot: ") + SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error = "screenshot: cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

// --- scripted devices ---------------------------------------------------------------------------

namespace {
// Window coordinates of a screen point (SDL's y runs down, in window units, not pixels).
void ToWindow(SDL_Window* w, Vector2 screen, int& x, int& y) {
  // The inverse of mouseAt in Pump: with 720 units and 1440 pixels, a screen y of 1240 becomes
  // (1440 - 1240) * 720 / 1440 = 100. Rounding to whole units can move a point slightly.
  int winW = 1, winH = 1, pxW = 1, pxH = 1;
  SDL_GetWindowSize(w, &winW, &winH);
  SDL_GL_GetDrawableSize(w, &pxW, &pxH);
  x = static_cast<int>(std::lround(screen.x * static_cast<float>(winW) / static_cast<float>(std::max(pxW, 1))));
  y = static_cast<int>(std::lround((static_cast<float>(pxH) - screen.y) * static_cast<float>(winH) / static_cast<float>(std::max(pxH, 1))));
}
}  // namespace

// Only queues the event; the game sees it at the next Pump. A which of 0 marks a real mouse, so
// the touch filter there lets it through.
void GameWindow::PushMouseButton(Vector2 screen, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(sdl_->window);
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  ToWindow(sdl_->window, screen, e.button.x, e.button.y);
  SDL_PushEvent(&e);
}

void GameWindow::PushMouseMotion(Vector2 screen, bool held) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(sdl_->window);
  e.motion.which = 0;
  // Pump reads this mask to tell a drag from a hover.
  e.motion.state = held ? SDL_BUTTON_LMASK : 0;
  ToWindow(sdl_->window, screen, e.motion.x, e.motion.y);
  SDL_PushEvent(&e);
}

// The id must not be -1, which Pump uses to mark a free slot. The same id has to be used from Down
// to Up for the touch to keep its number.
void GameWindow::PushFinger(std::int64_t id, Finger what, Vector2 screen) {
  int pxW = 1, pxH = 1;
  SDL_GL_GetDrawableSize(sdl_->window, &pxW, &pxH);
  SDL_Event e{};
  e.type = what == Finger::Down ? SDL_FINGERDOWN : what == Finger::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  // SDL's touch points are fractions of the window, y running down.
  e.tfinger.x = screen.x / static_cast<float>(std::max(pxW, 1));
  e.tfinger.y = 1 - screen.y / static_cast<float>(std::max(pxH, 1));
  e.tfinger.pressure = what == Finger::Up ? 0 : 1;
  e.tfinger.windowID = SDL_GetWindowID(sdl_->window);
  SDL_PushEvent(&e);
}

// Names must match exactly, in lower case. An unknown name queues nothing and returns false.
bool GameWindow::PushKey(std::string_view name, bool down) {
  static const std::pair<std::string_view, SDL_Keycode> keys[] = {
      {"up", SDLK_UP},     {"down", SDLK_DOWN},   {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
      {"w", SDLK_w},       {"a", SDLK_a},         {"s", SDLK_s},           {"d", SDLK_d},
      {"space", SDLK_SPACE}, {"escape", SDLK_ESCAPE}, {"back", SDLK_AC_BACK}, {"f11", SDLK_F11}};
  SDL_Keycode sdlKeycode = SDLK_UNKNOWN;
  for (const auto& [n, k] : keys)
    if (n == name) sdlKeycode = k;
  if (sdlKeycode == SDLK_UNKNOWN) return false;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(sdl_->window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdlKeycode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
  SDL_PushEvent(&e);
  return true;
}

// Goes through the same branch as a real focus change, so losing focus pauses the application and
// gaining it resumes.
void GameWindow::PushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(sdl_->window);
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

// Only creates the device and its joystick side. The controller the game listens to is opened by
// Pump when SDL announces the new device, so a Pump must run before the input counts.
bool GameWindow::AttachVirtualController(std::string& error) {
  if (sdl_->virtualIndex >= 0) return true;
  // The axis and button counts are those of SDL's controller layout, so its constants can serve as
  // indices below.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    error = std::string("no virtual controller: ") + SDL_GetError();
    return false;
  }
  sdl_->virtualIndex = index;
  sdl_->virtualPad = SDL_JoystickOpen(index);
  if (!sdl_->virtualPad) {
    error = std::string("no virtual controller: ") + SDL_GetError();
    return false;
  }
  return true;
}

void GameWindow::SetVirtualStick(Vector2 v) {
  if (!sdl_->virtualPad) return;
  // Clamped before scaling, as a larger value would not fit in 16 bits. 0.5 becomes 16384, which
  // Pump turns back into about 0.5.
  auto axis = [](float f) { return static_cast<Sint16>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767)); };
  SDL_JoystickSetVirtualAxis(sdl_->virtualPad, SDL_CONTROLLER_AXIS_LEFTX, axis(v.x));
  SDL_JoystickSetVirtualAxis(sdl_->virtualPad, SDL_CONTROLLER_AXIS_LEFTY, axis(-v.y));  // SDL's y runs down
}

// Button 0 is A and any other number is B, which Pump reports as Space and Escape. Without an
// attached controller nothing happens.
void GameWindow::SetVirtualButton(int button, bool down) {
  if (!sdl_->virtualPad) return;
  SDL_JoystickSetVirtualButton(sdl_->virtualPad, button == 0 ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_B,
                               down ? 1 : 0);
}

}  // namespace ds
