#pragma once
// The one way outside libraries' callbacks (ad networks, the platform activity) reach the game:
// posted to this queue, run at the start of a frame (the engine's BeginFrame, before any
// component's Start or Update), never from inside a walk, a handler or the library call that
// caused them.
//
// Rules it keeps:
// - Callbacks run in the order they were posted.
// - A callback posted while the queue is being drained (a callback that causes another) runs at
//   the start of the next frame, so one event never nests inside another.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace ds {

class CallbackQueue final : public EngineSystem {
 public:
  static CallbackQueue& Ensure(Engine& engine);
  void Post(std::function<void()> callback);
  std::size_t pending() const { return pending_.size(); }
  void BeginFrame() override;

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace ds
