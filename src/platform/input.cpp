/*
 * Turns raw key, touch, pointer and axis input into per-frame state that can be queried. Most
 * feeding calls only store values, pulses or queued touches; BeginFrame folds them into sampled
 * copies, handling touches before the pointer because the pointer may follow a finger. Key,
 * mouse-button and touch queries read those samples, so an edge is a difference between this
 * sample and the previous one. Held axes and virtual buttons bypass sampling: an axis reads its
 * stored value at once, and button edges come from recorded frame numbers. The input facades
 * forward to the current engine's InputSystem, with fixed defaults when there is none.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace ds {
namespace {
constexpr float kMouseAxisDivisor = 10;

bool IsDown(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Canceled; }

// Count is rejected along with out-of-range values, because the key arrays have exactly Count
// elements. Callers must test for -1 before indexing.
int KeyIndex(KeyCode k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < static_cast<int>(KeyCode::Count) ? i : -1;
}
}  // namespace

// --- access ----------------------------------------------------------------------------------

InputSystem* InputSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<InputSystem>() : nullptr;
}

InputSystem& InputSystem::Ensure(Engine& engine) {
  if (auto* s = engine.GetSystem<InputSystem>()) return *s;
  return engine.AddSystem<InputSystem>();
}

int InputSystem::FrameNow() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->frameCount() : 0;
}

// --- feeding ---------------------------------------------------------------------------------

void InputSystem::SetKey(KeyCode key, bool held) {
  int i = KeyIndex(key);
  if (i < 0) {
    Debug::LogError("SetKey: unknown key code " + std::to_string(static_cast<int>(key)));
    return;
  }
  // Only a change from up to down sets the pulse, and a release leaves it set. Down then up
  // between two samples gives keys_ false but keyPulse_ true, which BeginFrame still samples as
  // held for one frame.
  if (held && !keys_[i]) keyPulse_[i] = true;
  keys_[i] = held;
}

void InputSystem::SetAxis(std::string_view name, float value) {
  if (name == "Mouse X" || name == "Mouse Y") {
    Debug::LogError("SetAxis: " + std::string(name) + " follows the pointer and cannot be held");
    return;
  }
  // This has to come before the clamp: std::clamp returns NaN unchanged, and it would then stay
  // stored as the axis value.
  if (!std::isfinite(value)) {
    Debug::LogError("SetAxis: " + std::string(name) + " refused a value that is not a number");
    return;
  }
  axes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::QueueTouch(TouchPhase phase, Vector2 position, int fingerId) {
  // The delta is left at zero here; SampleTouches works out movement from positions once the
  // events are folded in.
  queued_.push_back({fingerId, position, {0, 0}, phase});
}

void InputSystem::SetPointer(Vector2 position, bool primaryDown) {
  pointerFed_ = position;
  if (primaryDown && !pointerDown_) pointerPulse_ = true;
  pointerDown_ = primaryDown;
}

void InputSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogError("SetScreenSize: " + std::to_string(width) + " x " + std::to_string(height) +
                    " refused: both sides must be positive");
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
}

// --- sampling --------------------------------------------------------------------------------

void InputSystem::BeginFrame() {
  sampledFrame_ = FrameNow();

  for (int i = 0; i < kKeys; ++i) {
    // The old sample must be saved before it is overwritten, since GetKeyDown and GetKeyUp compare
    // the two arrays.
    keysPrev_[i] = keysNow_[i];
    keysNow_[i] = keys_[i] || keyPulse_[i];
    keyPulse_[i] = false;
  }

  SampleTouches();

  pointerPrevDown_ = pointerNow_;
  pointerPrev_ = pointer_;
  // The pointer follows one finger from its begin to its end. A finger still down when that one
  // lifts does not take over: that would be a press nobody made.
  auto finger = [&](int id) {
    return std::find_if(fingers_.begin(), fingers_.end(), [id](const Touch& t) { return t.fingerId == id; });
  };
  // An ended finger stays in fingers_ for the frame that shows its end, so the lead is dropped one
  // frame later. From then on a newly begun finger can take it.
  if (leadFinger_ && finger(*leadFinger_) == fingers_.end()) leadFinger_.reset();
  if (!leadFinger_)
    for (const Touch& t : fingers_)
      if (t.phase == TouchPhase::Began) {
        leadFinger_ = t.fingerId;
        break;
      }
  bool fingerHeld = false;
  // In the frame the lead finger ends it is still found here, so the pointer takes its final
  // position while fingerHeld stays false. The button-up edge is therefore reported at the point
  // of lifting.
  if (auto lead = leadFinger_ ? finger(*leadFinger_) : fingers_.end(); lead != fingers_.end()) {
    pointerFed_ = lead->position;  // the pointer stays where the finger lifted
    fingerHeld = IsDown(lead->phase);
  }
  pointer_ = pointerFed_;
  pointerNow_ = pointerDown_ || pointerPulse_ || fingerHeld;
  pointerPulse_ = false;
  // With the pointer at (100, 100), a press at (400, 300) gives a delta of 0. If it is at (420,
  // 300) in the next frame the delta is (20, 0), and "Mouse X" reads 2.
  mouseDelta_ = pointerNow_ && !pointerPrevDown_ ? Vector2{0, 0} : pointer_ - pointerPrev_;
}

void InputSystem::SampleTouches() {
  // Fingers that ended last frame must go before the loop below, which would otherwise mark them
  // Stationary and so down again.
  std::erase_if(fingers_, [](const Touch& t) { return !IsDown(t.phase); });
  // Position of each finger before this frame's events, index for index with fingers_; whatever
  // adds a finger must push to both.
  std::vector<Vector2> start;
  for (Touch& t : fingers_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
    start.push_back(t.position);
  }

  std::vector<Touch> events;
  // Emptying the queue first lets postponed events be pushed back onto queued_ while the loop
  // walks the old ones.
  events.swap(queued_);
  std::vector<int> waiting;  // fingers whose later events wait for the next frame, in order
  for (const Touch& ev : events) {
    if (std::find(waiting.begin(), waiting.end(), ev.fingerId) != waiting.end()) {
      queued_.push_back(ev);
      continue;
    }
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Touch& t) { return t.fingerId == ev.fingerId; });
    if (it == fingers_.end()) {
      if (IsDown(ev.phase)) {
        fingers_.push_back({ev.fingerId, ev.position, {0, 0}, TouchPhase::Began});
        start.push_back(ev.position);
      }
      continue;
    }
    // One finger changes phase at most once a frame: an end right after a begin, or anything
    // after an end, is seen next frame.
    if (!IsDown(it->phase) || (!IsDown(ev.phase) && it->phase == TouchPhase::Began)) {
      // Once one event of a finger is postponed, its later ones must follow to keep their order.
      // Began, Ended, Began queued together for one finger show as Began, Ended and Began over
      // three successive frames.
      waiting.push_back(ev.fingerId);
      queued_.push_back(ev);
      continue;
    }
    // Comparing with the frame's starting position lets an event queued as Stationary or Began
    // still count as a move when the finger is elsewhere.
    const Vector2 from = start[static_cast<std::size_t>(it - fingers_.begin())];
    it->position = ev.position;
    if (!IsDown(ev.phase)) it->phase = ev.phase;
    else if (it->phase != TouchPhase::Began && (ev.phase == TouchPhase::Moved || ev.position != from))
      it->phase = TouchPhase::Moved;
  }

  // Several moves in one frame add up: from (10, 10) through (15, 10) to (22, 10) gives a delta of
  // (12, 0).
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].phase != TouchPhase::Began) fingers_[i].deltaPosition = fingers_[i].position - start[i];

  // Only the reported copy is shortened. fingers_ keeps the others, so they go on being tracked
  // and the pointer logic still sees them.
  touches_ = fingers_;
  if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);
}

// --- sampled state ---------------------------------------------------------------------------

bool InputSystem::GetKey(KeyCode k) const {
  int i = KeyIndex(k);
  return i >= 0 && keysNow_[i];
}
bool InputSystem::GetKeyDown(KeyCode k) const {
  int i = KeyIndex(k);
  return i >= 0 && keysNow_[i] && !keysPrev_[i];
}
bool InputSystem::GetKeyUp(KeyCode k) const {
  int i = KeyIndex(k);
  return i >= 0 && !keysNow_[i] && keysPrev_[i];
}

float InputSystem::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return mouseDelta_.x / kMouseAxisDivisor;
  if (name == "Mouse Y") return mouseDelta_.y / kMouseAxisDivisor;
  auto it = axes_.find(std::string(name));
  float held = it == axes_.end() ? 0.0f : it->second;
  if (held != 0) return held;
  // With nothing holding the axis, the arrow keys drive it (keyboard play on the desktop).
  auto key = [this](KeyCode k) { return keysNow_[static_cast<int>(k)] ? 1.0f : 0.0f; };
  // Opposite arrows held together cancel to 0.
  if (name == "Horizontal") return key(KeyCode::RightArrow) - key(KeyCode::LeftArrow);
  if (name == "Vertical") return key(KeyCode::UpArrow) - key(KeyCode::DownArrow);
  return 0.0f;
}

bool InputSystem::GetMouseButton(int button) const { return button == 0 && pointerNow_; }
bool InputSystem::GetMouseButtonDown(int button) const { return button == 0 && pointerNow_ && !pointerPrevDown_; }
bool InputSystem::GetMouseButtonUp(int button) const { return button == 0 && !pointerNow_ && pointerPrevDown_; }
Vector3 InputSystem::mousePosition() const { return {pointer_.x, pointer_.y, 0}; }

bool InputSystem::anyHeld() const {
  if (pointerNow_) return true;
  for (bool k : keysNow_)
    if (k) return true;
  // A touch in its Ended or Canceled frame is still listed but does not count as held.
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return IsDown(t.phase); });
}

// --- virtual buttons -------------------------------------------------------------------------

void InputSystem::RegisterVirtualButton(std::string_view name) { buttons_.try_emplace(std::string(name)); }

// Erasing the entry also discards its held state and any edge not yet read.
void InputSystem::UnregisterVirtualButton(std::string_view name) { buttons_.erase(std::string(name)); }

bool InputSystem::VirtualButtonExists(std::string_view name) const { return buttons_.contains(std::string(name)); }

void InputSystem::PressVirtualButton(std::string_view name) {
  ButtonState& b = buttons_[std::string(name)];
  // A repeated press while held keeps the first downFrame, so it produces no second down edge.
  if (b.held) return;
  b.held = true;
  b.downFrame = FrameNow();
}

void InputSystem::ReleaseVirtualButton(std::string_view name) {
  auto it = buttons_.find(std::string(name));
  if (it == buttons_.end() || !it->second.held) return;
  it->second.held = false;
  it->second.upFrame = FrameNow();
}

// Unlike the edges, this changes immediately. A press and release both made in frame 7 leave it
// false in frame 8, where GetButtonDown and GetButtonUp are both true.
bool InputSystem::GetButton(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  // The test for >= 0 matters at frame 0: the unset value -1 plus 1 would equal it and report a
  // press that did not happen.
  return it != buttons_.end() && it->second.downFrame >= 0 && it->second.downFrame + 1 == FrameNow();
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it != buttons_.end() && it->second.upFrame >= 0 && it->second.upFrame + 1 == FrameNow();
}

// --- facades ---------------------------------------------------------------------------------

bool Input::GetKey(KeyCode k) {
  auto* s = InputSystem::Current();
  return s && s->GetKey(k);
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = InputSystem::Current();
  return s && s->GetKeyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = InputSystem::Current();
  return s && s->GetKeyUp(k);
}
float Input::GetAxis(std::string_view name) {
  auto* s = InputSystem::Current();
  return s ? s->GetAxis(name) : 0.0f;
}
bool Input::GetMouseButton(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  auto* s = InputSystem::Current();
  return s && s->GetMouseButtonUp(button);
}
Vector3 Input::mousePosition() {
  auto* s = InputSystem::Current();
  return s ? s->mousePosition() : Vector3{0, 0, 0};
}
const std::vector<Touch>& Input::touches() {
  // Static, so the returned reference stays valid after the call when there is no InputSystem.
  static const std::vector<Touch> none;
  auto* s = InputSystem::Current();
  return s ? s->touches() : none;
}
int Input::touchCount() { return static_cast<int>(touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& t = touches();
  if (index < 0 || index >= static_cast<int>(t.size())) {
    Debug::LogError("GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(t.size()) +
                    " touches)");
    // The empty touch has finger 0 and phase Began, so it can't be told from a real one by its
    // phase; check touchCount first.
    return {};
  }
  return t[static_cast<std::size_t>(index)];
}
bool Input::anyKey() {
  auto* s = InputSystem::Current();
  return s && s->anyHeld();
}
void Input::SetMultiTouchEnabled(bool on) {
  // Takes effect at the next sampling, and the setting is dropped if no InputSystem exists yet.
  if (auto* s = InputSystem::Current()) s->multiTouchEnabled = on;
}

bool CrossPlatformInput::GetButtonDown(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButtonDown(name);
}
bool CrossPlatformInput::GetButtonUp(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButtonUp(name);
}
bool CrossPlatformInput::GetButton(std::string_view name) {
  auto* s = InputSystem::Current();
  return s && s->GetButton(name);
}

int Screen::width() {
  auto* s = InputSystem::Current();
  return s ? s->screenWidth() : 1280;
}
int Screen::height() {
  auto* s = InputSystem::Current();
  return s ? s->screenHeight() : 800;
}

void Screen::SetFullScreen(bool on) {
  // Stored before the callback runs, so a handler that reads fullScreen() sees the new mode. The
  // callback also runs when the mode is unchanged.
  fullScreen_ = on;
  if (onFullScreen) onFullScreen(on);
}

}  // namespace ds
