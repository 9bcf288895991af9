/*
 * Smooths the unscaled frame time with a running average and writes it to an optional label on
 * each update.
 */
#include "menu/FPSDisplay.h"

#include <cstdio>

#include "platform/time.h"

namespace ds {

void FPSDisplay::Update() {
  // Real frame time: a paused game (time scale 0) still draws frames.
  const float dt = Time::unscaledDeltaTime();
  // Closes a tenth of the gap per frame: from the initial 0, a first frame of 0.0333 s gives
  // 0.00333 s, so the label starts near 300 fps and then settles.
  deltaTime += (dt - deltaTime) * 0.1f;
  msec = deltaTime * 1000.0f;
  fps = 1.0f / deltaTime;
  if (Fpstxtt) Fpstxtt->text = Format(msec, fps);
}

std::string FPSDisplay::Format(float ms, float framesPerSecond) {
  char line[64];
  std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", static_cast<double>(ms), static_cast<double>(framesPerSecond));
  return line;
}

void FPSDisplay::Reflect(TypeBuilder<FPSDisplay>& t) {
  t.Field("deltaTime", &FPSDisplay::deltaTime);
  t.Field("msec", &FPSDisplay::msec);
  t.Field("fps", &FPSDisplay::fps);
  t.Field("Fpstxtt", &FPSDisplay::Fpstxtt);
}

}  // namespace ds
