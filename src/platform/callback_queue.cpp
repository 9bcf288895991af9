#include "platform/callback_queue.h"

namespace ds {

CallbackQueue& CallbackQueue::Ensure(Engine& engine) {
  if (CallbackQueue* q = engine.GetSystem<CallbackQueue>()) return *q;
  return engine.AddSystem<CallbackQueue>();
}

void CallbackQueue::Post(std::function<void()> callback) { pending_.push_back(std::move(callback)); }

void CallbackQueue::BeginFrame() {
  std::vector<std::function<void()>> now;
  now.swap(pending_);
  for (auto& callback : now) callback();
}

}  // namespace ds
