#pragma once
// A toast on screen: a short line over everything, gone after its time (real time, so a paused
// game still loses it).
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class ToastView final : public Component {
  DS_COMPONENT(ToastView)
 public:
  double shownAt = 0;
  double seconds = 2;

  /// Builds pages/toast.json showing `message` as plain text; null (and an error line) when the
  /// file cannot be read.
  static GameObject* Show(Engine& engine, const std::string& message, double seconds);
  void Update() override;
  static void Reflect(TypeBuilder<ToastView>& t);
};

}  // namespace ds
