#pragma once
// Waiting routines: C++20 coroutines that read like numbered steps.
//
//   Routine PlayArea::ShowLater() {
//     co_await WaitForSeconds(2);        // game time: frozen while the time scale is 0
//     co_await WaitForSecondsRealtime(1);
//     co_await WaitUntil([&] { return ready; });
//     co_await WaitFor(download);        // anything with isDone()
//   }
//   ...
//   StartCoroutine(ShowLater());
//
// A routine runs at once up to its first wait, then is resumed by the engine in the
// "delayed calls and waiting routines" phase of each frame once its wait is over.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace ds {

class Routine {
 public:
  struct promise_type {
    std::function<bool()> ready;  // the current wait; empty means "next frame"
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Base of the awaitables below: suspends with a readiness test.
struct WaitCondition {
  std::function<bool()> ready;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().ready = std::move(ready); }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (waits forever while time is stopped).
WaitCondition WaitForSeconds(double seconds);
/// Resumes once `seconds` of real time have passed, whatever the time scale.
WaitCondition WaitForSecondsRealtime(double seconds);
/// Resumes on the first frame where `condition` holds (tested once per frame).
WaitCondition WaitUntil(std::function<bool()> condition);
WaitCondition WaitWhile(std::function<bool()> condition);
/// Resumes on the next frame.
WaitCondition NextFrame();

/// Resumes when `op->isDone()` holds: downloads, scene loads.
template <class T>
WaitCondition WaitFor(std::shared_ptr<T> op) {
  return WaitUntil([op = std::move(op)] { return !op || op->isDone(); });
}

}  // namespace ds
