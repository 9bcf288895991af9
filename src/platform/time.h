#pragma once
// Game time. Game (scaled) time stops when the time scale is 0, and with it everything that runs
// on it: frame deltas, physics steps, delayed calls and game-time waits. Real (unscaled) time
// always runs.
namespace ds {

class Time {
 public:
  /// Game seconds of this frame (0 while the time scale is 0).
  static float deltaTime();
  /// Real seconds of this frame.
  static float unscaledDeltaTime();
  /// Game seconds since launch.
  static float time();
  static double timeAsDouble();
  /// Real seconds since launch.
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup() { return unscaledTime(); }
  /// The physics step, in game seconds.
  static float fixedDeltaTime();
  static float timeScale();
  /// Sets the time scale; a negative or non-finite value is refused with an error line.
  static void SetTimeScale(float scale);
  /// Frames run since launch (the first frame is 1).
  static int frameCount();
};

}  // namespace ds
