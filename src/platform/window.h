#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, the renderer that draws the
// engine's cameras and widgets into it, SDL input fed to the InputSystem, and SDL_mixer sound.
//
// Rules it keeps:
// - It is an engine system added before the InputSystem, so its BeginFrame (which drains SDL's
//   event queue into the input sources) runs before input is sampled: an event is seen by the
//   frame that follows it, as the headless feeds are.
// - It draws in Render, the last step of a frame. Nothing it does changes game state, except what
//   a player does through input and the two things a window owns: the screen size (the
//   InputSystem's, which follows the window) and full-screen mode.
// - Where no display is, SDL's offscreen driver draws through EGL on the software renderer; where
//   no sound device is, sound falls back to the silent output.
// - Game code never sees SDL or GL: it reads Screen, Input and the widgets as before.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace ds {

struct WindowOptions {
  int width = 1280, height = 720;
  std::string title = "Dinostomp";
  /// Shadow map (true), round blob shadows (false), or the machine's choice: on with 4 cores or more
  /// to run on (the process's own: one pinned to two cores gets blobs).
  enum class Shadows { Auto, On, Off } shadows = Shadows::Auto;
  /// Wait for the display's refresh between frames (a person playing); off for scripts and timing.
  bool vsync = true;
  bool resizable = true;
  /// Play sound through SDL_mixer (falls back to silence without a device).
  bool sound = true;
  /// Ask for a GLES 3.0 context instead of GL 3.3 core (what Android gets); same shaders.
  bool gles = false;
};

/// What the renderer did: per frame and over the run.
struct RenderStats {
  int draws = 0;      ///< draw calls of the last frame
  long triangles = 0; ///< triangles of the last frame, over every pass
  std::vector<double> frameMs;  ///< wall time of each frame, start of one to the start of the next
  std::vector<int> frameDraws;        ///< draw calls of each frame of `frameMs`
  std::vector<long> frameTriangles;   ///< triangles of each frame of `frameMs`
  double firstFrameMs = 0;      ///< window opened to first frame shown
  /// "render: FRAMES frames, median MS ms, p99 MS ms, draws N, triangles N".
  std::string Line() const;
  double Percentile(double p) const;
  /// Every frame as a line "FRAME MS DRAWS TRIANGLES" under a header line, for a benchmark's log.
  void WriteFrames(std::ostream& out) const;
};

class Renderer;
struct SdlState;

class GameWindow final : public EngineSystem {
 public:
  /// Opens the window. Null, with `error` saying why in one line, when it cannot be opened.
  static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options, std::string& error);
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// The engine's window, or null (headless).
  static GameWindow* Of(Engine& engine);

  void BeginFrame() override;
  void Render() override;
  void BeforeSceneUnload() override;

  /// The window was asked to close (its close button, the system).
  bool quitRequested() const { return quit_; }
  /// Draws the current state again and writes it as a PNG.
  bool Screenshot(const std::string& path, std::string& error);
  /// Draws the current state again and reads it back: RGBA, top row first, width x height.
  std::vector<std::uint8_t> Capture(int& width, int& height);
  bool fullScreen() const;
  void SetFullScreen(bool on);
  bool shadows() const;
  const RenderStats& stats() const { return stats_; }
  /// Forget the frame times so far (a benchmark's warm-up).
  void ResetStats() {
    stats_.frameMs.clear();
    stats_.frameDraws.clear();
    stats_.frameTriangles.clear();
  }
  std::string driver() const;
  /// The context's version text (GL_VERSION): "4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ...".
  std::string glVersion() const;

  // --- scripted devices -------------------------------------------------------------------------
  // Events put into SDL's own queue, read by the next frame exactly as a real device's are: the
  // way tests and the play command's device bots play through the window's input path.
  /// The mouse's left button goes down or up at a screen point (pixels from the bottom-left).
  void PushMouseButton(Vector2 screen, bool down);
  /// The mouse moves to a screen point, its left button held or not.
  void PushMouseMotion(Vector2 screen, bool held);
  /// A finger on the touch screen goes down, moves or lifts at a screen point (pixels from the
  /// bottom-left); `id` is the touch device's own number for the finger, as SDL reports it.
  enum class Finger { Down, Move, Up };
  void PushFinger(std::int64_t id, Finger what, Vector2 screen);
  /// A key of the keyboard by name: up, down, left, right, w, a, s, d, space, escape, back, f11.
  /// False for a name that is none of these.
  bool PushKey(std::string_view name, bool down);
  /// The window loses or gets back the keyboard focus (the player switched to another window).
  void PushFocus(bool gained);
  /// Plugs in a virtual game controller (SDL's own), which then reports like a real one. False
  /// with `error` when SDL cannot make one.
  bool AttachVirtualController(std::string& error);
  /// The virtual controller's left stick (-1..1 each, y up) and its A (0) and B (1) buttons.
  void SetVirtualStick(Vector2 value);
  void SetVirtualButton(int button, bool down);

 private:
  GameWindow(Engine& engine, std::unique_ptr<SdlState> sdl, std::unique_ptr<Renderer> renderer, const WindowOptions& o);
  void Pump();
  void FollowScreenSize();

  Engine& engine_;
  std::unique_ptr<SdlState> sdl_;
  std::unique_ptr<Renderer> renderer_;
  WindowOptions options_;
  RenderStats stats_;
  bool quit_ = false;
  bool focusLost_ = false;
  std::uint64_t openedAt_ = 0, lastFrameAt_ = 0;
};

}  // namespace ds
