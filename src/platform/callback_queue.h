#pragma once
// The one way outside libraries' callbacks (ad networks, the platform activity) reach the game:
// posted to this queue, run at the start of a frame (the engine's BeginFrame, before any
// component's Start or Update), never from inside a walk, a handler or the library call that
// caused them.
//
// Rules it keeps:
// - Callbacks run in the order they were posted.
// - A callback runs at the start of the frame after the one it was posted in (or after the last
//   frame, when it was posted between frames), whatever the order the engine's systems run in: a
//   callback caused by a tap routed at a frame's start, or by another callback, waits for the next
//   frame, so one event never nests inside another and an answer never comes in its question's
//   frame.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace ds {

class CallbackQueue final : public EngineSystem {
 public:
  explicit CallbackQueue(Engine& engine) : engine_(engine) {}
  static CallbackQueue& Ensure(Engine& engine);
  void Post(std::function<void()> callback);
  std::size_t pending() const { return pending_.size(); }
  void BeginFrame() override;

 private:
  struct Pending {
    int frame;  // the frame it was posted in
    std::function<void()> callback;
  };
  Engine& engine_;
  std::vector<Pending> pending_;
};

}  // namespace ds
