// Script commands that act as the player: taps, presses, keys, axes, raw touches, the screen,
// and contacts of the player dinosaur.
#include <algorithm>
#include <limits>

#include "app/script_command_handlers.h"
#include "app/script_hooks.h"
#include "app/script_values.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace ds {
namespace {

// The script's finger is finger 0; it also drives the pointer, as a phone's first finger does.
void PointerDown(ScriptRunner& r, Vector2 at) {
  // The pointer state and the touch are set together so that game code reading either one sees the
  // same finger. Both wait for a frame, which the calling command runs.
  r.input().SetPointer(at, true);
  r.input().QueueTouch(TouchPhase::Began, at, 0);
}
void PointerMove(ScriptRunner& r, Vector2 at) {
  r.input().SetPointer(at, true);
  r.input().QueueTouch(TouchPhase::Moved, at, 0);
}
void PointerUp(ScriptRunner& r, Vector2 at) {
  // The position is still given on release, so the touch ends where the finger last was.
  r.input().SetPointer(at, false);
  r.input().QueueTouch(TouchPhase::Ended, at, 0);
}

// Looks only at the object itself, not at its parents or children; a widget of any kind or a
// pointer handler is enough.
bool HearsTaps(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const Widget*>(c.get()) || dynamic_cast<const PointerHandler*>(c.get())) return true;
  return false;
}

// An object counts as within itself. A null on either side gives false, which is how TapPoint
// learns that a tap hits nothing.
bool Within(const GameObject* inner, const GameObject* outer) {
  for (; inner; inner = inner->parent())
    if (inner == outer) return true;
  return false;
}

/// Where a tap on the object named `name` lands, after checking that one can.
Vector2 TapPoint(ScriptRunner& r, std::string_view command, const std::string& name) {
  // There is one script finger, so a second press while it is down would lose track of the first.
  // Click goes through this check too.
  if (r.pointer.down)
    throw ScriptError(std::string(command) + ": the pointer is still pressed on " + QuoteArg(r.pointer.target) +
                      "; release it first");
  GameObject* o = ActiveObject(r, name);
  const bool widget = o->GetComponent<Widget>() != nullptr;
  if (!HearsTaps(*o))
    throw ScriptError(QuoteArg(name) + " has no widget and no pointer handler, so nothing on it hears a tap");
  // Empty when the object has no place on the screen; the hint about the camera is added only for
  // an object without a widget.
  auto centre = ScreenCentreOf(*o);
  if (!centre)
    throw ScriptError(QuoteArg(name) + " is not on the screen" +
                      (widget ? std::string() : " (a 3D object needs a main camera that sees it)"));
  // A widget needs no picker, but an object with only a pointer handler can be reached only
  // through worldPicker, so its absence is an error here.
  EventSystem* events = r.engine().GetSystem<EventSystem>();
  if (!widget && !(events && events->worldPicker))
    throw ScriptError(QuoteArg(name) + " is a 3D object, and nothing picks 3D objects under the pointer");
  // A finger lands wherever the object shows; say so when something else takes the tap there.
  GameObject* target = events ? events->TargetAt(*centre) : nullptr;
  // Either direction is accepted: a button hit through its own label is fine, and so is an object
  // whose parent takes the tap. Anything else gives a note, not an error, and the tap still goes
  // ahead.
  if (!Within(target, o) && !Within(o, target))
    r.Note("the tap at " + FormatVector({centre->x, centre->y, 0}) + " lands on " +
           (target ? QuoteArg(target->name) : std::string("nothing")) + ", not " + QuoteArg(name));
  return *centre;
}

}  // namespace

// Down in one frame, up in the next: two frames, as a real tap takes at least.
void CmdClick(ScriptRunner& r, CommandArgs a) {
  // All the checks run before the pointer goes down, so a refused click leaves no half-finished
  // tap behind.
  const Vector2 at = TapPoint(r, "click", a[0]);
  PointerDown(r, at);
  r.RunFrames(1);
  PointerUp(r, at);
  r.RunFrames(1);
}

void CmdPress(ScriptRunner& r, CommandArgs a) {
  const Vector2 at = TapPoint(r, "press", a[0]);
  PointerDown(r, at);
  r.RunFrames(1);
  // Remembers the position and the name for the commands that follow: drag moves from this
  // position, release lifts there, and TapPoint names the target when it refuses another tap.
  r.pointer = {true, at, a[0]};
}

void CmdDrag(ScriptRunner& r, CommandArgs a) {
  if (!r.pointer.down) throw ScriptError("drag needs a press first");
  // The arguments are distances, not a destination, and successive drags add up. A press at (400,
  // 300), then drag 50 -20 and drag 10 0, leaves the finger at (460, 280).
  const Vector2 d{static_cast<float>(NumberArg("drag", a[0])), static_cast<float>(NumberArg("drag", a[1]))};
  r.pointer.position += d;
  PointerMove(r, r.pointer.position);
  r.RunFrames(1);
}

void CmdRelease(ScriptRunner& r, CommandArgs) {
  if (!r.pointer.down) throw ScriptError("release needs a press first");
  // The finger lifts where the last drag left it, or at the press position if there was none.
  // Clearing the flag afterwards lets click and press work again.
  PointerUp(r, r.pointer.position);
  r.pointer.down = false;
  r.RunFrames(1);
}

void CmdToggle(ScriptRunner& r, CommandArgs a) {
  GameObject* o = ActiveObject(r, a[0]);
  const bool on = OnOffArg("toggle", a[1]);
  auto* t = o->GetComponent<Toggle>();
  if (!t) throw ScriptError(QuoteArg(a[0]) + " has no toggle");
  // Sets the toggle directly, without a tap, so nothing on the screen can get in the way and no
  // frame is run.
  t->SetIsOn(on);
}

void CmdKey(ScriptRunner& r, CommandArgs a) {
  static const std::pair<std::string_view, KeyCode> keys[] = {
      {"up", KeyCode::UpArrow},       {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow}, {"space", KeyCode::Space},    {"back", KeyCode::Escape}};
  const std::string& action = a[0];
  if (action != "down" && action != "up" && action != "tap")
    throw ScriptError("bad argument to key: " + QuoteArg(action) + " is not down, up or tap");
  // Points into the static table above. The loop variables are references to its entries, so the
  // address stays valid after the loop.
  const KeyCode* key = nullptr;
  for (const auto& [name, code] : keys)
    if (name == a[1]) key = &code;
  if (!key)
    throw ScriptError("bad argument to key: " + QuoteArg(a[1]) + " is not up, down, left, right, space or back");
  // Only tap runs frames: the key is held through one and let go in the next. With down or up the
  // script runs the frames itself, and a key that went down stays so until it is changed.
  if (action == "tap") {
    r.input().SetKey(*key, true);
    r.RunFrames(1);
    r.input().SetKey(*key, false);
    r.RunFrames(1);
  } else {
    r.input().SetKey(*key, action == "down");
  }
}

void CmdAxis(ScriptRunner& r, CommandArgs a) {
  const std::string& name = a[0];
  const auto& held = InputSystem::kHeldAxes;
  const auto& pointer = InputSystem::kPointerAxes;
  // Tested before the unknown-name check so that an axis driven by the pointer gets its own
  // explanation instead of being called unknown.
  if (std::find(pointer.begin(), pointer.end(), name) != pointer.end())
    throw ScriptError("bad argument to axis: " + QuoteArg(name) + " follows the pointer and cannot be held");
  if (std::find(held.begin(), held.end(), name) == held.end())
    throw ScriptError(Cat("bad argument to axis: no axis is named ", QuoteArg(name), " (the axes are ",
                          std::string(held[0]), " and ", std::string(held[1]), ")"));
  r.input().SetAxis(name, static_cast<float>(NumberArg("axis", a[1])));
}

void CmdTouch(ScriptRunner& r, CommandArgs a) {
  static const std::pair<std::string_view, TouchPhase> phases[] = {
      {"began", TouchPhase::Began}, {"moved", TouchPhase::Moved},        {"stationary", TouchPhase::Stationary},
      {"ended", TouchPhase::Ended}, {"cancelled", TouchPhase::Canceled}, {"canceled", TouchPhase::Canceled}};
  // Stays null unless the word matches an entry. Both spellings of cancelled lead to the same
  // phase.
  const TouchPhase* phase = nullptr;
  for (const auto& [name, p] : phases)
    if (name == a[0]) phase = &p;
  if (!phase)
    throw ScriptError("bad argument to touch: " + QuoteArg(a[0]) +
                      " is not began, moved, stationary, ended or cancelled");
  const Vector2 at{static_cast<float>(NumberArg("touch", a[1])), static_cast<float>(NumberArg("touch", a[2]))};
  // The finger number is optional and defaults to 0, the finger that click and press use as well.
  const int finger = a.size() > 3 ? WholeArg("touch", a[3]) : 0;
  if (finger < 0) throw ScriptError("bad argument to touch: a finger is a whole number from 0");
  // Only the touch is queued. Unlike the click and press commands, this does not move the pointer
  // or run a frame, so several fingers can be queued for the same frame.
  r.input().QueueTouch(*phase, at, finger);
}

void CmdScreen(ScriptRunner& r, CommandArgs a) {
  const int w = WholeArg("screen", a[0]), h = WholeArg("screen", a[1]);
  if (w <= 0 || h <= 0) throw ScriptError("bad argument to screen: both sizes must be positive");
  r.input().SetScreenSize(w, h);
}

// --- contacts ---------------------------------------------------------------------------------

namespace {
GameObject* PlayerBody() {
  // An unset hook and a hook that finds no player both lead to the error below, so callers receive
  // a player that exists.
  GameObject* player = ScriptHooks::playerBody ? ScriptHooks::playerBody() : nullptr;
  if (!player) throw ScriptError("contact needs the player dinosaur, which this scene does not have");
  return player;
}

// Queued with the physics system, so it arrives where a real contact would: after the next
// physics step, which needs game time to run.
void Deliver(ScriptRunner& r, GameObject* player, GameObject* other) {
  PhysicsSystem::Ensure(r.engine()).DeliverContact(player, other);
}
}  // namespace

void CmdContact(ScriptRunner& r, CommandArgs a) {
  GameObject* player = PlayerBody();
  const Vector3 from = player->transform.position();
  GameObject* nearest = nullptr;
  // Starts at infinity so the first candidate is taken whatever its distance. The strict
  // comparison below keeps the earlier object when two are equally far.
  float best = std::numeric_limits<float>::infinity();
  for (GameObject* o : r.engine().FindGameObjectsWithTag(a[0])) {
    // The player may carry the tag itself and would win at distance 0, so it is passed over. If it
    // is the only one tagged, the command fails as if none were.
    if (o == player) continue;
    const float d = glm::distance(from, o->transform.position());
    if (d < best) best = d, nearest = o;
  }
  if (!nearest) throw ScriptError("no active object is tagged " + QuoteArg(a[0]));
  Deliver(r, player, nearest);
}

void CmdContactObject(ScriptRunner& r, CommandArgs a) {
  GameObject* player = PlayerBody();
  GameObject* other = ActiveObject(r, a[0]);
  // CmdContact passes over the player without a word, but here the script named it outright, so it
  // is told.
  if (other == player) throw ScriptError("the player dinosaur cannot touch itself");
  Deliver(r, player, other);
}

}  // namespace ds
