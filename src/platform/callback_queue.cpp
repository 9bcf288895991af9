/*
 * Stamps callbacks with the frame they were posted in and runs the older ones when a frame begins.
 */
#include "platform/callback_queue.h"

namespace ds {

CallbackQueue& CallbackQueue::Ensure(Engine& engine) {
  if (CallbackQueue* q = engine.GetSystem<CallbackQueue>()) return *q;
  return engine.AddSystem<CallbackQueue>(engine);
}

void CallbackQueue::Post(std::function<void()> callback) {
  pending_.push_back({engine_.frameCount(), std::move(callback)});
}

void CallbackQueue::BeginFrame() {
  const int frame = engine_.frameCount();
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (Pending& p : pending_) (p.frame < frame ? due : later).push_back(std::move(p));
  // Stored before the callbacks run, so one that posts again adds to pending_, not to the list
  // being walked.
  pending_ = std::move(later);
  for (Pending& p : due) p.callback();
}

}  // namespace ds
