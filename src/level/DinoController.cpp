/*
 * Turns stick, arrow-key and jump input into movement of the controller's transform and into an
 * animation state on the played model. Awake settles which model plays before placing it at the
 * level's start point, and Start then takes the camera anchor from that model. Update reads the
 * axes into shared fields first, because the walk, run and turn steps work from MoveDir,
 * Forward_speed, HorizontalForce and IsForward and take nothing from their callers. Is_Jump locks
 * out a second jump until a timed call clears it.
 */
#include "level/DinoController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "level/GameTimerHandler.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// An impulse divided by the body's mass is the speed it adds: a body of mass 300 would leave the
// ground at 10 units per second.
constexpr float kJumpImpulse = 3000;
constexpr float kJumpLock = 1;     // seconds before the next jump may start
constexpr float kFootStepDelay = 0.1f;
// With MoveSpeed 10 and the stick at 0.5, MoveDir is 5 long and walking covers 5 * 0.9 = 4.5 units
// per second. Backing up at full stick covers 10 * 0.5 = 5.
constexpr float kWalkFactor = 0.9f, kRunFactor = 1.5f, kBackFactor = 0.5f;
constexpr float kTurnRate = 60;    // degrees per second at full stick
// The one model whose run animation is driven by its own state machine: running leaves it alone.
constexpr int kDinoKeepingStateWhileRunning = 3;
const Vector3 kJoystickLeftHand{0, 0, 0};
const Vector3 kJoystickRightHand{1005, 20, 0};

float Vertical() { return Input::GetAxis("Vertical"); }
float Horizontal() { return Input::GetAxis("Horizontal"); }

// As a stream writes it (six significant digits), without a stream: this runs every frame.
std::string Num(float v) {
  // The longest "%g" text of a float, such as -1.17549e-38, fits well within 32 characters, so the
  // returned length never runs past the buffer. A negative result, which signals a failure,
  // becomes an empty string.
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

// --- set-up ----------------------------------------------------------------------------------

void DinoController::Awake() {
  SetInstance(myScript);
  Forward_speed = Vertical();

  const int models = static_cast<int>(MyDino.size());
  DinoCount = PlayerPrefs::GetInt(MyGameprefs::SelectedDino);
  // The range tests come first so that the index is valid when the slot is read. An empty slot
  // counts as a missing model too.
  if (DinoCount < 0 || DinoCount >= models || !MyDino[static_cast<std::size_t>(DinoCount)]) {
    Debug::LogError("DinoController: no dinosaur model " + std::to_string(DinoCount) + " among " +
                    std::to_string(models) + "; playing dinosaur 0");
    DinoCount = 0;
  }
  // Dinosaur 0 may be missing as well, for instance when the list is empty, so the fallback is
  // checked again here.
  if (GameObject* model = PlayedModel()) {
    MainDino_player = model->GetComponentInChildren<Dino_Obj>(true);
    model->SetActive(true);
  } else {
    Debug::LogError("DinoController: no dinosaur model to play");
  }

  // Needs the final DinoCount, since the object to be moved is found through the played model.
  PlaceAtStartPoint();

  Joystick = FindObject("Joystick");
  UpdateJoystickPos();
}

void DinoController::PlaceAtStartPoint() {
  GameObject* places = MyDinoPlaces.get();
  if (!places || places->childCount() == 0) {
    Debug::LogError("DinoController: MyDinoPlaces holds no start points");
    return;
  }
  // Levels beyond the last start point (21 once level 20 is completed) start at the last one;
  // a level below 1 starts at the first.
  const int level = PlayerPrefs::GetInt(MyGameprefs::Current1Level);
  // The early return above guarantees at least one child, so last is never negative and the clamp
  // range is valid. With 20 start points, level 5 gives index 4, level 21 gives 19 and level 0
  // gives 0.
  const int last = places->childCount() - 1;
  const int index = std::clamp(level - 1, 0, last);
  if (index != level - 1)
    Debug::LogError("DinoController: level " + std::to_string(level) + " has no start point; starting at start point " +
                    std::to_string(index + 1));
  GameObject* start = places->GetChild(index);
  start->SetActive(true);

  // The models sit under the object that carries them about; with no model, this controller.
  GameObject* model = PlayedModel();
  GameObject* carrier = model && model->parent() ? model->parent() : gameObject();
  carrier->transform.SetPosition(start->transform.position());
  // Only the first start point also sets the heading; at the others the carrier keeps the rotation
  // it already has.
  if (index == 0) carrier->transform.SetRotation(start->transform.rotation());
}

// DinoCount is also open to the registry, so the range is checked on each call. The result is null
// for an index out of range or an empty slot, and callers must test it.
GameObject* DinoController::PlayedModel() const {
  if (DinoCount < 0 || DinoCount >= static_cast<int>(MyDino.size())) return nullptr;
  return MyDino[static_cast<std::size_t>(DinoCount)].get();
}

void DinoController::Start() {
  // Replaces whatever MoveSpeed held before Start, including a value set through the registry.
  MoveSpeed = 10;
  Is_Jump = false;
  Input::SetMultiTouchEnabled(true);
  Dino_Obj* played = MainDino_player.get();
  GameObject* anchor = played && !played->CamPos.empty() ? played->CamPos.front().get() : nullptr;
  if (MyCameraa && anchor) {
    MyCameraa->transform.SetPosition(anchor->transform.position());
    MyCameraa->transform.SetRotation(anchor->transform.rotation());
  }
}

// --- every frame -----------------------------------------------------------------------------

void DinoController::Update() {
  // After a failed level no input is handled, and DinoMovement keeps the value of the last full
  // frame.
  if (GameTimerHandler* timer = GameTimerHandler::myScript; timer && timer->Is_LevelFail) return;

  // The sign of the axis makes the vector point forwards or backwards. It is in world space, which
  // is why the steps translate in Space::World. It is computed before any turning, so a turn made
  // in this frame bends the path from the next frame on.
  MoveDir = transform().TransformDirection(Vec3::right) * Vertical() * MoveSpeed;
  VerticalForce = Vertical();
  HorizontalForce = Horizontal();

  // The up arrow satisfies both this test and the running test below, so the two steps add up:
  // with the axis at 1, 9 units per second from walking plus 15 from running.
  if (Input::GetKey(KeyCode::UpArrow) || (Vertical() > 0.1f && Vertical() < 0.7f)) {
    Forward_speed = Vertical();
    WalkForward();
    IsForward = true;
    // No step is scheduled while the sound is still playing, so a long walk does not keep cutting
    // it off.
    if (Sound_FootStep && !Sound_FootStep->isPlaying()) Invoke("FootStep", kFootStepDelay, [this] { FootStep(); });
  }
  if (Input::GetKey(KeyCode::UpArrow) || Vertical() > 0.7f) {
    Forward_speed = Vertical();
    RunForward();
  }
  if (Input::GetKey(KeyCode::DownArrow) || Vertical() < -0.1f) {
    IsForward = false;
    WalkBackward();
  }

  if (IsForward && (Input::GetKey(KeyCode::LeftArrow) || Horizontal() < -0.1f)) {
    // A hard turn adds a running step to the one already taken. With the stick at 0.5 forward that
    // is 5 * 0.5 * 1.5 = 3.75 units per second on top of 4.5 from walking. With no forward input
    // MoveDir is zero, so only the animation state changes.
    if (Horizontal() < -0.35f) RunForward();
    MoveLeft(HorizontalForce);
  }
  if (IsForward && (Input::GetKey(KeyCode::RightArrow) || Horizontal() > 0.1f)) {
    if (Horizontal() > 0.35f) RunForward();
    MoveRight(HorizontalForce);
  }
  if (!IsForward) {
    if (Input::GetKey(KeyCode::LeftArrow) || Horizontal() < -0.1f) MoveLeft(HorizontalForce);
    if (Input::GetKey(KeyCode::RightArrow) || Horizontal() > 0.1f) MoveRight(HorizontalForce);
  }

  if (Input::GetKeyDown(KeyCode::Space)) {
    JumpUp();
    Is_Jump = true;
  }
  // If both jump inputs arrive in one frame, the flag set by the first makes this JumpUp return at
  // once.
  if (CrossPlatformInput::GetButtonDown("Jump")) {
    JumpUp();
    Is_Jump = true;
  }

  // Comes after the movement steps so that Idle replaces any Walk or Run they set in this frame.
  if (!Input::anyKey()) SetPlayedState(DinoState::Idle);
  DinoMovement = MoveDir;
}

// --- movement steps --------------------------------------------------------------------------

void DinoController::WalkForward() {
  transform().Translate(MoveDir * (kWalkFactor * Time::deltaTime()), Space::World);
  if (!Is_Jump) SetPlayedState(DinoState::Walk);
}

// The stick counts twice, once in MoveDir and once in Forward_speed, so speed grows with its
// square: at 0.8 it is 8 * 0.8 * 1.5 = 9.6 units per second, at full stick 15.
void DinoController::RunForward() {
  transform().Translate(MoveDir * (Forward_speed * kRunFactor * Time::deltaTime()), Space::World);
  if (!Is_Jump && DinoCount != kDinoKeepingStateWhileRunning) SetPlayedState(DinoState::Run);
}

void DinoController::WalkBackward() {
  transform().Translate(MoveDir * (kBackFactor * Time::deltaTime()), Space::World);
  SetPlayedState(DinoState::Walk);
}

// Left and right share one step because the sign of HorizontalForce already carries the direction.
// The argument has no effect, so a caller other than Update turns by the last axis value read.
void DinoController::MoveLeft(float /*_rot*/) { Turn(); }
void DinoController::MoveRight(float /*_rot*/) { Turn(); }

// At full stick a frame of 0.02 seconds turns the model 60 * 0.02 = 1.2 degrees. The angle is
// negated when the last movement was not forward.
void DinoController::Turn() {
  RotateSpeed = HorizontalForce * kTurnRate;
  const float degrees = RotateSpeed * Time::deltaTime();
  transform().Rotate(Vec3::up, IsForward ? degrees : -degrees, Space::Self);
  if (MyHelpText) MyHelpText->text = Num(Vertical()) + "  :: " + Num(Horizontal()) + " ::: " + Num(RotateSpeed);
}

void DinoController::SetPlayedState(DinoState state) {
  if (Dino_Obj* played = MainDino_player.get()) played->dinoState = state;
}

// --- jumping, sounds, contacts ---------------------------------------------------------------

void DinoController::MakeIdle() { SetPlayedState(DinoState::Idle); }

void DinoController::JumpFromButton() {
  JumpUp();
  Is_Jump = true;
}

// Leaves Is_Jump for the caller to set afterwards; setting it first would make this return without
// jumping. The lock ends after kJumpLock seconds, whether or not the dinosaur has landed. The
// release is scheduled even without a body, since callers set the flag in that case too.
void DinoController::JumpUp() {
  if (Is_Jump) return;
  if (auto* body = gameObject()->GetComponent<Rigidbody>())
    body->AddForce(Vec3::up * kJumpImpulse, ForceMode::Impulse);
  else
    Debug::LogError("DinoController: no Rigidbody to jump with");
  Invoke("JumpFalse", kJumpLock, [this] { JumpFalse(); });
}

void DinoController::JumpFalse() { Is_Jump = false; }

void DinoController::FootStep() {
  // Runs 0.1 seconds after it was scheduled, so the source is tested again.
  if (Sound_FootStep) Sound_FootStep->Play();
}

void DinoController::OnCollisionEnter(const Collision& collision) {
  // A wall without a body is scenery until the dinosaur hits it; then it comes loose.
  GameObject* other = collision.gameObject;
  if (other && other->CompareTag("Wall") && !other->GetComponent<Rigidbody>()) other->AddComponent<Rigidbody>();
}

// --- the joystick ----------------------------------------------------------------------------

void DinoController::UpdateJoystickPos() {
  if (!Joystick)
    if (Engine* engine = Engine::CurrentOrNull()) Joystick = engine->Find("Joystick");
  GameObject* stick = Joystick.get();
  if (!stick) {
    Debug::Log("UpdateJoystickPos: no Joystick object");
    return;
  }
  const int layout = PlayerPrefs::GetInt(MyGameprefs::LeftHandControls);
  if (layout == 1) stick->transform.SetPosition(kJoystickRightHand);
  else if (layout == 0) stick->transform.SetPosition(kJoystickLeftHand);
}

// --- registry --------------------------------------------------------------------------------

void DinoController::Reflect(TypeBuilder<DinoController>& t) {
  t.Instance("myScript", &myScript);
  t.StaticField("Joystick", &Joystick);
  t.Field("MyDino", &DinoController::MyDino);
  t.Field("DinoCount", &DinoController::DinoCount);
  t.Field("MainDino_player", &DinoController::MainDino_player);
  t.Field("MyDinoPlaces", &DinoController::MyDinoPlaces);
  t.Field("MyCameraa", &DinoController::MyCameraa);
  t.Field("Sound_FootStep", &DinoController::Sound_FootStep);
  t.Field("MyHelpText", &DinoController::MyHelpText);
  t.Field("MoveSpeed", &DinoController::MoveSpeed);
  t.Field("MoveDir", &DinoController::MoveDir);
  t.Field("DinoMovement", &DinoController::DinoMovement);
  t.Field("RotateSpeed", &DinoController::RotateSpeed);
  t.Field("Forward_speed", &DinoController::Forward_speed);
  t.Field("VerticalForce", &DinoController::VerticalForce);
  t.Field("HorizontalForce", &DinoController::HorizontalForce);
  t.Field("IsForward", &DinoController::IsForward);
  t.Field("Is_Jump", &DinoController::Is_Jump);
  t.Op("MakeIdle", &DinoController::MakeIdle);
  t.Op("JumpFromButton", &DinoController::JumpFromButton);
  t.Op("JumpUp", &DinoController::JumpUp);
  t.Op("JumpFalse", &DinoController::JumpFalse);
  t.Op("FootStep", &DinoController::FootStep);
  t.Op("WalkForward", &DinoController::WalkForward);
  t.Op("RunForward", &DinoController::RunForward);
  t.Op("WalkBackward", &DinoController::WalkBackward);
  t.Op("MoveLeft", &DinoController::MoveLeft);
  t.Op("MoveRight", &DinoController::MoveRight);
  // UpdateJoystickPos is static and has no member pointer to register, so a private member that
  // forwards to it stands in under the public name.
  t.Op("UpdateJoystickPos", &DinoController::PlaceJoystick);
}

}  // namespace ds
