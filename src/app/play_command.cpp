#include "app/play_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "menu/LevelSelectionPage.h"
#include "menu/Levelcompletepage.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"
#include "menu/UpgardePage.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/system_browser.h"
#include "platform/ui.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLoadFrameLimit = 30;
// Long enough for a page's entry animation to bring its buttons in.
constexpr float kPageSettle = 2.2f;
// After the level ends: the complete page opens 2 s after the last hit, the fail page at once.
constexpr float kResultWait = 3;
// The game's own countdown ends the level; this only guards against a level that never ends.
constexpr float kOvertime = 90;
// The menu's waits: a pop-up springing in, the buttons' lock after a press, and the launch's wait
// for the menu (8 s without the advert picture) with room to spare.
constexpr float kPopUpSettle = 0.5f;
constexpr float kButtonLock = 0.8f;
constexpr float kMenuWaitLimit = 12;

// Steering: the stick turns at full deflection from this heading error on; beyond the slow-turn
// error the bot walks instead of running, which turns in a much tighter circle.
constexpr float kFullTurnError = 30;
constexpr float kSlowTurnError = 45;
constexpr float kRunStick = 1, kWalkStick = 0.4f;
// A target is touched once it is this much nearer than the dinosaur's half length.
constexpr float kReach = 2;
constexpr float kRetargetEvery = 0.5f;
// A target the dinosaur has come no nearer to for this long is given up.
constexpr float kStuckAfter = 4;
constexpr float kProgress = 1;
// The way is planned on the navigation mesh, which keeps half a unit from walls: corners are
// taken this much wider, on the outside of the turn, so the dinosaur's flank clears them.
constexpr float kCornerClearance = 3;
// A corner nearer than this is passed; the last stretch to the target is walked straight.
constexpr float kCornerReached = 3;
constexpr float kStraightWithin = 10;
// Moving targets are led by where they will be when the dinosaur gets there, a few seconds ahead
// at most, at its running speed.
constexpr float kLeadAtMost = 3;
constexpr float kDinoRunSpeed = 15;
// Wedged against something (a house corner, a prop come to rest in a gap): when the dinosaur has
// moved less than this in that long while driving, it backs up, turning, for a moment.
constexpr float kWedgedWithin = 1;
constexpr double kWedgedAfter = 1.5;
constexpr double kBackUpFor = 1.2;

// The bot reads what scores from the scorer's own contact table, so the two never disagree.
// Tags that advance a category's counter, in table order.
std::vector<std::string_view> TagsCounting(TargetKind kind) {
  std::vector<std::string_view> tags;
  for (const DinoCollider::ScoringTag& t : DinoCollider::ScoringTags())
    if (t.counter == kind) tags.push_back(t.tag);
  return tags;
}

// What the bot tramples for a damage target: everything worth this much or more.
constexpr int kDamageWorthChasing = 30;
std::vector<std::string_view> DamageTags() {
  std::vector<std::string_view> tags;
  for (const DinoCollider::ScoringTag& t : DinoCollider::ScoringTags())
    if (t.points >= kDamageWorthChasing) tags.push_back(t.tag);
  return tags;
}

std::string Fixed(double v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string PadLeft(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Heading of a flat direction in degrees: 0 along +z, growing towards +x.
float HeadingOf(const Vector3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a <= -180) a += 360;
  return a;
}

float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

// How the bot's hands reach the game. Headless, it feeds the input sources directly and touches
// what it reaches through the contact path; in a window it can instead play through SDL's event
// queue as a person does (mouse, keyboard, controller), and then has to really run into things.
class Hands {
 public:
  virtual ~Hands() = default;
  virtual void Press(Vector2 at) = 0;
  virtual void Release(Vector2 at) = 0;
  /// turn and throttle from -1 to 1, as the stick's axes.
  virtual void Steer(float turn, float throttle) = 0;
  virtual void Stop() = 0;
  /// Touches the target it reaches through the physics contact path (headless only).
  virtual bool touchesByContact() const { return false; }
};

class BotHands final : public Hands {
 public:
  explicit BotHands(InputSystem& input) : input_(input) {}
  void Press(Vector2 at) override {
    input_.SetPointer(at, true);
    input_.QueueTouch(TouchPhase::Began, at, 0);
  }
  void Release(Vector2 at) override {
    input_.SetPointer(at, false);
    input_.QueueTouch(TouchPhase::Ended, at, 0);
  }
  void Steer(float turn, float throttle) override {
    input_.SetAxis("Horizontal", turn);
    input_.SetAxis("Vertical", throttle);
  }
  void Stop() override { Steer(0, 0); }
  bool touchesByContact() const override { return true; }

 private:
  InputSystem& input_;
};

// Buttons are tapped with the mouse; the stick is the on-screen one, held down with the mouse.
class MouseHands : public Hands {
 public:
  explicit MouseHands(GameWindow& window) : window_(window) {}
  void Press(Vector2 at) override { window_.PushMouseButton(at, true); }
  void Release(Vector2 at) override { window_.PushMouseButton(at, false); }
  void Steer(float turn, float throttle) override {
    const OnScreenJoystick* stick = Engine::Current().FindObjectOfType<OnScreenJoystick>();
    if (!stick) return;
    const Rect r = stick->ScreenRect();
    const Vector2 centre = r.center();
    const float reach = std::min(r.width, r.height) * 0.45f;
    if (!holding_) {
      window_.PushMouseButton(centre, true);
      holding_ = true;
    }
    window_.PushMouseMotion(centre + Vector2{turn, throttle} * reach, true);
    last_ = centre + Vector2{turn, throttle} * reach;
  }
  void Stop() override {
    if (!holding_) return;
    window_.PushMouseButton(last_, false);
    holding_ = false;
  }

 protected:
  GameWindow& window_;

 private:
  bool holding_ = false;
  Vector2 last_{0, 0};
};

// The arrow keys steer (held while the turn is large enough), up runs, down backs; buttons by mouse.
class KeyboardHands final : public MouseHands {
 public:
  using MouseHands::MouseHands;
  void Steer(float turn, float throttle) override {
    Hold("left", turn < -0.25f);
    Hold("right", turn > 0.25f);
    // The keys know only running, and a running turn is wide. For a tight turn a person lets go
    // of up, taps down once (the dinosaur stops going forward) and turns on the spot.
    const bool tight = throttle > 0.05f && throttle < 0.7f;
    if (tight) {
      Hold("up", false);
      Hold("down", !turningOnTheSpot_);
      turningOnTheSpot_ = true;
    } else {
      turningOnTheSpot_ = false;
      Hold("up", throttle > 0.05f);
      Hold("down", throttle < -0.05f);  // backing out
    }
  }
  void Stop() override { Steer(0, 0); }

 private:
  void Hold(const std::string& key, bool down) {
    bool& held = held_[key];
    if (held != down) window_.PushKey(key, down);
    held = down;
  }
  std::map<std::string, bool> held_;
  bool turningOnTheSpot_ = false;
};

// A game controller's left stick steers; buttons by mouse.
class ControllerHands final : public MouseHands {
 public:
  using MouseHands::MouseHands;
  void Steer(float turn, float throttle) override { window_.SetVirtualStick({turn, throttle}); }
  void Stop() override { window_.SetVirtualStick({0, 0}); }
};

class PlaySession {
 public:
  PlaySession(Engine& engine, Hands& hands, std::ostream& out) : engine_(engine), hands_(hands), out_(out) {}

  int Run(int level, bool fromMenu);
  const PlayOutcome& outcome() const { return outcome_; }

 private:
  void Frame() { engine_.Frame(kFrame); }
  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(std::ceil(seconds / kFrame)); ++i) Frame();
  }
  bool Shown(const char* name) const { return engine_.Find(name) != nullptr; }
  // The same for a question asked every frame: the objects of the name are looked up once a
  // second of real time (a search of the whole scene costs as much as a good part of a frame),
  // and whether one of them is shown is asked every time.
  struct ShownWatch {
    const char* name;
    std::vector<Ref<GameObject>> objects;
    double lookedAt = -1;
  };
  bool Shown(ShownWatch& w) {
    if (w.lookedAt < 0 || engine_.unscaledTime() - w.lookedAt >= 1) {
      const std::vector<GameObject*> found = engine_.FindAll(w.name);
      w.objects.assign(found.begin(), found.end());
      w.lookedAt = engine_.unscaledTime();
    }
    return std::any_of(w.objects.begin(), w.objects.end(), [](const Ref<GameObject>& o) {
      const GameObject* g = o.get();
      return g && !g->destroyed() && g->activeInHierarchy();
    });
  }
  bool Tap(const char* name);
  std::string Stamp() const { return std::string("[").append(PadLeft(Fixed(engine_.time() - startTime_, 1), 6)) + " s] "; }
  void Say(const std::string& line) { out_ << line << '\n'; }

  bool OpenLevel();
  bool OpenLevelFromMenu(int level);
  bool WaitForScene(const std::string& name, float seconds);
  void ChooseDinosaur();
  void ChooseLevel(int level);
  void StartPlay();
  void PrintTargets(int level);
  bool Steer();
  GameObject* PickTarget(const Vector3& from) const;
  std::vector<std::string_view> WantedTags() const;
  void Stop();
  void SnapshotCity();
  void ReportHits();
  int Finish();

  Engine& engine_;
  Hands& hands_;
  std::ostream& out_;
  double startTime_ = 0;

  // Where the way to the target goes, planned at `plannedAt` towards `aim`.
  void Plan(const Vector3& from, GameObject* target);
  Vector3 Lead(GameObject* target);
  Vector3 NextCorner(const Vector3& from);
  void GiveUp(GameObject* target, const std::string& why);

  Ref<GameObject> target_;
  float bestDistance_ = 0;
  double bestSince_ = 0, pickedAt_ = -1;
  std::set<const GameObject*> givenUp_;
  std::vector<Vector3> corners_;
  std::size_t nextCorner_ = 0;
  Vector3 aim_{0, 0, 0};
  // The target's last seen place and its velocity, for leading it.
  Vector3 seenAt_{0, 0, 0}, seenVelocity_{0, 0, 0};
  double seenWhen_ = -1;
  // Where the dinosaur stood when last checked for being wedged, and how long it backs up.
  Vector3 checkedAt_{0, 0, 0};
  double checkedWhen_ = -1, backUntil_ = -1;
  float backTurn_ = 1;

  struct Watched {
    Ref<GameObject> object;
    std::string tag;
    bool active;
  };
  std::vector<Watched> city_;
  int lastScore_ = 0;
  PlayOutcome outcome_;
};

bool PlaySession::Tap(const char* name) {
  GameObject* o = engine_.Find(name);
  std::optional<Vector2> at = o ? ScreenCentreOf(*o) : std::nullopt;
  if (!at) return false;
  hands_.Press(*at);
  Frame();
  hands_.Release(*at);
  Frame();
  return true;
}

// The menu's way into a level: the level number saved, then the loading scene opens it.
bool PlaySession::OpenLevel() {
  Loading_RS::levelName = MenuScript::MainGameScene;
  engine_.LoadScene(Loading_RS::kLoadingScene);
  engine_.ApplyPendingLoad();
  for (int i = 0; i < kLoadFrameLimit && engine_.activeScene().name != MenuScript::MainGameScene; ++i) Frame();
  Frame();  // the level's components start
  return engine_.activeScene().name == MenuScript::MainGameScene && PlayerDinosaur() && DinoCollider::myScript &&
         CityTaskScript::myScript && PlayArea::mYScript;
}

bool PlaySession::WaitForScene(const std::string& name, float seconds) {
  for (int i = 0; i < static_cast<int>(std::ceil(seconds / kFrame)) && engine_.activeScene().name != name; ++i)
    Frame();
  return engine_.activeScene().name == name;
}

// The player's way in: a launch, the welcome gift on the first one, the menu, the dinosaur page
// and the level selection, each control tapped through the event path a finger takes.
bool PlaySession::OpenLevelFromMenu(int level) {
  engine_.LoadScene(0);
  engine_.ApplyPendingLoad();
  Frame();  // the scheduler starts
  if (Shown("WelcomeGiftPage")) {
    Wait(kPopUpSettle);
    const int before = PlayerPrefs::GetInt(MyGameprefs::Coinns);
    if (!Tap("ClaimBtn")) return false;
    Say("first launch: the welcome gift claimed, " + std::to_string(PlayerPrefs::GetInt(MyGameprefs::Coinns) - before) +
        " coins");
  }
  const double launched = engine_.time();
  if (!WaitForScene(Loading_RS::kMenuScene, kMenuWaitLimit)) return false;
  const double opened = engine_.time() - launched;
  Wait(kPageSettle);  // the menu seeds the progress as it starts
  Say("the menu opens after " + Fixed(opened, 1) + " s (" + std::to_string(PlayerPrefs::GetInt(MyGameprefs::Coinns)) +
      " coins, levels 1 to " + std::to_string(PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1)) + " unlocked)");
  if (!Tap("MenuPlay")) return false;
  Wait(kPageSettle);
  ChooseDinosaur();
  if (!Tap("DinoPlay")) return false;
  Wait(kPageSettle);
  ChooseLevel(level);
  if (!Tap("LevelPlay")) return false;
  if (!WaitForScene(MenuScript::MainGameScene, kLoadFrameLimit * kFrame)) return false;
  Frame();  // the level's components start
  return PlayerDinosaur() && DinoCollider::myScript && CityTaskScript::myScript && PlayArea::mYScript;
}

// The saved dinosaur when the player owns it, else the first one; the page opens on dinosaur 0.
void PlaySession::ChooseDinosaur() {
  const int saved = PlayerPrefs::GetInt(MyGameprefs::SelectedDino);
  const int wanted = saved > 0 && saved < UpgardePage::kDinosaurCount && IsDinoOwned(saved) ? saved : 0;
  for (int i = 0; i < wanted; ++i) {
    Tap("NextDino");
    Wait(kButtonLock);
  }
  const UpgardePage* page = UpgardePage::mee;
  const std::string name = page && page->DinoName_txt ? page->DinoName_txt->text : std::string("?");
  Say("dinosaur page: " + name + " selected");
}

// The level selection opens on the highest unlocked level; the bot steps to the one asked for,
// or, as a player would when it is still locked (its play button does not take taps), to the
// highest unlocked one.
void PlaySession::ChooseLevel(int level) {
  const int unlocked = PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1);
  const int target = std::min(level, unlocked);
  if (target < level)
    Say("level " + std::to_string(level) + " is still locked; playing level " + std::to_string(target));
  while (LevelSelectionPage::CurrentLevel > target && Tap("prevLevel")) Wait(kButtonLock);
  while (LevelSelectionPage::CurrentLevel < target && Tap("NextLevel")) Wait(kButtonLock);
  Say("level selection: level " + std::to_string(LevelSelectionPage::CurrentLevel));
}

void PlaySession::PrintTargets(int level) {
  const CityTaskScript& tasks = *CityTaskScript::myScript;
  Say("Level " + std::to_string(level) + ": " + std::to_string(tasks.LevelTime) + " s, target count " +
      std::to_string(tasks.TargetCount));
  const CityLevel* design = FindCityLevel(level);
  if (!design) {
    Say("  no targets: any hit completes it");
    return;
  }
  std::size_t row = 0;
  for (const CityTargetRow& r : design->Rows()) {
    const std::string text = row < MenuScript::TaskTextt.size() ? MenuScript::TaskTextt[row] : std::string();
    std::string need;
    if (r.kind == TargetKind::damage) {
      need = "a damage score of " + std::to_string(r.count);
    } else if (const auto tags = TagsCounting(r.kind); !tags.empty()) {
      need = std::to_string(r.count) + " x ";
      for (std::size_t i = 0; i < tags.size(); ++i) need.append(i ? "/" : "").append(tags[i]);
    }
    Say("  " + std::to_string(++row) + ". " + Pad(text, 28) + need);
  }
}

// Past the help panel (level 1), the preview and, the first time, the control panel.
void PlaySession::StartPlay() {
  Wait(kPageSettle);
  if (Shown("HelpPanel")) {
    Say("help panel shown; closing it");
    Tap("HelpcloseBtn");
    Wait(kPageSettle);
  }
  Tap("MissionContinue");
  if (Shown("ChangeControlsPanel")) {
    Say("control panel shown; keeping the left-hand layout");
    Tap("ControlsContinue");
  }
  startTime_ = engine_.time();
  Say(Stamp() + "play starts");
}

std::vector<std::string_view> PlaySession::WantedTags() const {
  CityTaskScript& tasks = *CityTaskScript::myScript;
  const DinoCollider& scorer = *DinoCollider::myScript;
  std::vector<std::string_view> tags;
  for (const DinoCollider::ScoringTag& t : DinoCollider::ScoringTags()) {
    if (!t.counter) continue;
    const int required = tasks.RequiredCount(*t.counter);
    if (required > 0 && scorer.Counter(*t.counter) < required) tags.push_back(t.tag);
  }
  if (tags.empty() && scorer.ScoreInGame < tasks.RequiredCount(TargetKind::damage)) tags = DamageTags();
  return tags;
}

GameObject* PlaySession::PickTarget(const Vector3& from) const {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (std::string_view tag : WantedTags())
    for (GameObject* o : engine_.FindGameObjectsWithTag(tag)) {
      if (givenUp_.contains(o)) continue;
      const float d = Flat(from, o->transform.position());
      if (d < bestDistance) bestDistance = d, best = o;
    }
  return best;
}

void PlaySession::Stop() { hands_.Stop(); }

void PlaySession::GiveUp(GameObject* target, const std::string& why) {
  Say(Stamp() + "cannot get at " + target->name + ": " + why + "; trying another");
  givenUp_.insert(target);
  target_ = nullptr;
  corners_.clear();
}

// Where a moving target will be by the time the dinosaur can be there.
Vector3 PlaySession::Lead(GameObject* target) {
  const Vector3 at = target->transform.position();
  const double now = engine_.time();
  if (seenWhen_ >= 0 && now > seenWhen_) seenVelocity_ = (at - seenAt_) / static_cast<float>(now - seenWhen_);
  seenAt_ = at;
  seenWhen_ = now;
  const float distance = Flat(PlayerDinosaur()->transform.position(), at);
  const float ahead = std::min(kLeadAtMost, distance / kDinoRunSpeed);
  Vector3 aim = at + Vector3(seenVelocity_.x, 0, seenVelocity_.z) * ahead;
  aim.y = 0;
  return aim;
}

// The shortest way on the mesh, each turn taken wide on its outside.
void PlaySession::Plan(const Vector3& from, GameObject* target) {
  aim_ = Lead(target);
  std::vector<Vector3> path;
  const NavPathStatus status = NavMesh::CalculatePath(from, aim_, NavMesh::AllAreas, path);
  corners_.clear();
  nextCorner_ = 0;
  if (status == NavPathStatus::Invalid || path.size() < 2) return;
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    const Vector3 in = path[i] - path[i - 1], out = path[i + 1] - path[i];
    Vector3 turn = glm::normalize(Vector3(out.x, 0, out.z) + Vector3(1e-6f, 0, 0)) -
                   glm::normalize(Vector3(in.x, 0, in.z) + Vector3(1e-6f, 0, 0));
    const float bend = glm::length(turn);
    corners_.push_back(bend > 1e-3f ? path[i] - turn / bend * kCornerClearance : path[i]);
  }
  // A way that stops short of the target still leads as near as the mesh goes.
  corners_.push_back(status == NavPathStatus::Partial ? path.back() : aim_);
}

Vector3 PlaySession::NextCorner(const Vector3& from) {
  while (nextCorner_ + 1 < corners_.size() && Flat(from, corners_[nextCorner_]) < kCornerReached) ++nextCorner_;
  return nextCorner_ < corners_.size() ? corners_[nextCorner_] : aim_;
}

// One frame of driving: heads for the nearest wanted object along the mesh and touches it when
// close. False when nothing is left to go for.
bool PlaySession::Steer() {
  GameObject* dino = PlayerDinosaur();
  const Vector3 at = dino->transform.position();
  const double now = engine_.time();
  GameObject* target = target_.get();
  const std::vector<std::string_view> wanted = WantedTags();
  const bool stillWanted =
      target && target->activeInHierarchy() &&
      std::any_of(wanted.begin(), wanted.end(), [&](std::string_view t) { return target->tag == t; });
  if (!stillWanted || now - pickedAt_ >= kRetargetEvery) {
    GameObject* next = PickTarget(at);
    if (next != target) {
      target_ = next;
      target = next;
      bestDistance_ = target ? Flat(at, target->transform.position()) : 0;
      bestSince_ = now;
      seenWhen_ = -1;
      seenVelocity_ = Vec3::zero;
    }
    pickedAt_ = now;
    if (target) {
      Plan(at, target);
      if (corners_.empty()) {
        GiveUp(target, "it stands off the navigation mesh (" + FormatVector(target->transform.position()) + ")");
        return true;
      }
    }
  }
  if (!target) {
    Stop();
    return false;
  }

  const float distance = Flat(at, target->transform.position());
  if (distance < bestDistance_ - kProgress) {
    bestDistance_ = distance;
    bestSince_ = now;
  } else if (now - bestSince_ > kStuckAfter) {
    const bool partial = !corners_.empty() && Flat(corners_.back(), aim_) > kReach;
    GiveUp(target, partial ? "no way through to it on the navigation mesh"
                           : "no nearer for " + Fixed(kStuckAfter, 0) + " s, " + Fixed(distance, 0) + " away");
    return true;
  }

  // Near enough: the dinosaur's body touches it, through the physics contact path.
  const BoxCollider* body = dino->GetComponent<BoxCollider>();
  const float halfLength = body ? body->size.x / 2 : 0;
  if (distance < halfLength + kReach && hands_.touchesByContact()) {
    PhysicsSystem::Ensure(engine_).DeliverContact(dino, target);
    pickedAt_ = -1;  // choose again once this one is scored
  }

  const Vector3 toward = distance < kStraightWithin ? aim_ : NextCorner(at);
  const Vector3 to = toward - at;
  const DinoController& controller = *DinoController::myScript;
  const float error = WrapDegrees(HeadingOf(to) - HeadingOf(dino->transform.right()));
  if (now < backUntil_) {
    hands_.Steer(backTurn_, -kRunStick);
    return true;
  }
  if (checkedWhen_ < 0 || Flat(at, checkedAt_) >= kWedgedWithin) {
    checkedAt_ = at;
    checkedWhen_ = now;
  } else if (now - checkedWhen_ > kWedgedAfter) {
    // Backing up turns the other way round: this swings the nose towards where it wants to go.
    backTurn_ = error > 0 ? -1.0f : 1.0f;
    backUntil_ = now + kBackUpFor;
    checkedWhen_ = -1;
    return true;
  }
  // Backing up turns the other way round, so the stick is mirrored until it walks forward again.
  const float sense = controller.IsForward ? 1.0f : -1.0f;
  hands_.Steer(std::clamp(error / kFullTurnError, -1.0f, 1.0f) * sense,
               std::abs(error) > kSlowTurnError ? kWalkStick : kRunStick);
  return true;
}

// Everything that can score, the city's props and its life alike, in the order it was made.
void PlaySession::SnapshotCity() {
  city_.clear();
  std::set<std::string_view> scoring;
  for (const DinoCollider::ScoringTag& t : DinoCollider::ScoringTags()) scoring.insert(t.tag);
  for (const auto& o : engine_.objects())
    if (!o->destroyed() && o->activeInHierarchy() && scoring.contains(o->tag))
      city_.push_back({o.get(), o->tag, true});
  lastScore_ = DinoCollider::myScript->ScoreInGame;
}

// Every hit shows as a change of the score and of the hit object's tag (or, for people, as the
// object leaving the street).
void PlaySession::ReportHits() {
  const int score = DinoCollider::myScript->ScoreInGame;
  if (score == lastScore_) return;
  std::vector<std::pair<std::string, int>> hit;  // tag and how many, in city order
  for (Watched& w : city_) {
    GameObject* o = w.object.get();
    if (!o) continue;
    const bool active = o->activeInHierarchy();
    if (o->tag == w.tag && active == w.active) continue;
    if (w.tag != "SecondHit" && w.tag != "Finish") {
      auto same = std::find_if(hit.begin(), hit.end(), [&](const auto& h) { return h.first == w.tag; });
      if (same == hit.end()) hit.emplace_back(w.tag, 1);
      else ++same->second;
    }
    w.tag = o->tag;
    w.active = active;
  }
  std::string tags;
  for (const auto& [tag, count] : hit)
    tags += (tags.empty() ? "" : " + ") + (count > 1 ? std::to_string(count) + " " : std::string()) + tag;
  const std::string counter = PlayArea::mYScript->Text_TargetCount ? PlayArea::mYScript->Text_TargetCount->text : "";
  Say(Stamp() + "hit " + Pad(tags.empty() ? "?" : tags, 28) +
      PadLeft(std::string("+").append(std::to_string(score - lastScore_)), 5) + "   score " +
      PadLeft(std::to_string(score), 5) + "   " + counter);
  lastScore_ = score;
}

int PlaySession::Finish() {
  Stop();
  Wait(kResultWait);
  if (Shown("LevelCompletePage")) {
    const Levelcompletepage* page = Levelcompletepage::mee;
    Say(Stamp() + "level complete");
    outcome_.won = true;
    if (page) {
      outcome_.coins = page->TotalEarned;
      for (const Ref<Text>& line : {page->LevelScore, page->RewardCoins, page->Coinsearned})
        if (line) Say("    " + line->text);
      Say("Coins paid: " + std::to_string(page->TotalEarned) + " (balance " + std::to_string(page->myCoins) + ")");
    }
    Say("Unlocked up to level " + std::to_string(PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1)));
    Wait(1);  // the scheduler's call after the page opened
    return 0;
  }
  if (Shown("LevelFailPage")) {
    Say(Stamp() + "level failed: no coins");
    return 1;
  }
  Say(Stamp() + "the level did not end");
  return 1;
}

int PlaySession::Run(int level, bool fromMenu) {
  if (!(fromMenu ? OpenLevelFromMenu(level) : OpenLevel())) {
    Say(fromMenu ? "play: the menu did not lead to the level" : "play: the level scene did not open");
    return 2;
  }
  PrintTargets(CityTaskScript::myScript->CurrentLevel);
  StartPlay();
  SnapshotCity();

  const GameTimerHandler* timer = GameTimerHandler::myScript;
  outcome_.level = CityTaskScript::myScript->CurrentLevel;
  outcome_.limit = CityTaskScript::myScript->LevelTime;
  const double giveUpAt = engine_.time() + CityTaskScript::myScript->LevelTime + kOvertime;
  bool announcedDone = false;
  ShownWatch timeUp{"TimeUpPopUp", {}, -1};
  while (engine_.time() < giveUpAt) {
    outcome_.used = engine_.time() - startTime_;
    outcome_.damage = DinoCollider::myScript ? DinoCollider::myScript->ScoreInGame : 0;
    if (DinoCollider::Is_LeveComplete || (timer && timer->Is_Temp1 && !timer->Is_LevelFail)) {
      ReportHits();
      outcome_.damage = DinoCollider::myScript->ScoreInGame;
      return Finish();
    }
    if (Shown(timeUp)) {
      Stop();
      Say(Stamp() + "time's up; giving up");
      Tap("retryLevel");
      return Finish();
    }
    if (!Steer() && !announcedDone) {
      Say(Stamp() + "nothing left to go for");
      announcedDone = true;
    }
    Frame();
    ReportHits();
  }
  return Finish();
}

}  // namespace

namespace {

// What the menu does on its first start and when it launches a level.
void PrepareLevel(int level, const std::string& progress, std::ostream& out) {
  SeedOnMenuCreated();
  SeedOnMenuStarted();
  const int unlocked = PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1);
  out << "Dinostomp: level " << level << " on " << progress << " (" << PlayerPrefs::GetInt(MyGameprefs::Coinns)
      << " coins, levels 1 to " << unlocked << " unlocked)\n";
  if (level > unlocked) out << "  level " << level << " is still locked there; playing it anyway\n";
  PlayerPrefs::SetInt(MyGameprefs::GameTheme, 1);
  PlayerPrefs::SetInt(MyGameprefs::Current1Level, level);
  for (std::string& text : MenuScript::TaskTextt) text.clear();
  if (const MenuScript::Leveldata* data = MenuScript::LevelData(level)) MenuScript::TaskTextt = data->MissionData;
}

// A run in a window is a player's own: links open in the system's browser and store, and whether
// the network is reachable is the machine's answer. Headless runs and scripts keep recording the
// links they open and their settable reachability (`net on|off`).
void UseTheMachine(Engine& engine) {
  SystemBrowser::SetLive(true);
  engine.AddSystem<NetworkWatch>();
}

// The bot's hands: its own feeds headless, or a device through the window.
std::unique_ptr<Hands> MakeHands(const PlayOptions& options, Game& game, std::ostream& out) {
  GameWindow* window = game.window();
  if (options.input.empty() || options.input == "bot") return std::make_unique<BotHands>(InputSystem::Ensure(game.engine()));
  if (!window) {
    out << "dinostomp play: --input " << options.input << " needs --window\n";
    return nullptr;
  }
  if (options.input == "mouse") return std::make_unique<MouseHands>(*window);
  if (options.input == "keyboard") return std::make_unique<KeyboardHands>(*window);
  std::string error;
  if (!window->AttachVirtualController(error)) {
    out << "dinostomp play: " << error << '\n';
    return nullptr;
  }
  return std::make_unique<ControllerHands>(*window);
}

// Plays one level in a game of its own; `outcome` says how it went.
int PlayLevel(const PlayOptions& options, int level, std::ostream& out, PlayOutcome& outcome) {
  Game game({.assets = options.assets, .prefsPath = options.prefsPath, .seed = options.seed, .window = options.window});
  if (!game.ok()) {
    out << "dinostomp play: " << game.error() << '\n';
    return 2;
  }
  if (options.window && !game.window()) {
    out << "dinostomp play: " << game.windowError() << '\n';
    return 2;
  }
  if (game.window()) UseTheMachine(game.engine());
  std::unique_ptr<Hands> hands = MakeHands(options, game, out);
  if (!hands) return 2;
  // Every level starts from the same random state, alone or among all twenty.
  Random::InitState(options.seed.value_or(Random::kDefaultSeed));
  Engine& engine = game.engine();
  PrefsStore* prefs = game.prefs().get();
  const std::string progress =
      options.prefsPath.empty() ? std::string("fresh progress") : "the progress in " + prefs->Path();
  if (options.fromMenu) out << "Dinostomp: level " << level << " from the menu, on " << progress << "\n";
  else PrepareLevel(level, progress, out);
  if (!options.input.empty() && options.input != "bot") out << "The bot plays with the " << options.input << ".\n";
  PlaySession session(engine, *hands, out);
  const int status = session.Run(level, options.fromMenu);
  if (GameWindow* window = game.window()) {
    char first[64];
    std::snprintf(first, sizeof first, "%.0f ms", window->stats().firstFrameMs);
    out << "window: " << window->driver() << " driver, " << (window->shadows() ? "shadow map" : "blob shadows")
        << ", first frame " << first << " after opening\n";
    out << window->stats().Line() << '\n';
    if (!options.frameLog.empty()) {
      std::ofstream log(options.frameLog);
      window->stats().WriteFrames(log);
      if (!log) out << "dinostomp play: could not write the frame log " << options.frameLog << '\n';
    }
  }
  outcome = session.outcome();
  if (outcome.level == 0) outcome.level = level;
  outcome.simulated = engine.time();
  return status;
}

// Discards what it is given: the narration of levels played for the table only.
class Silent final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

void PrintTable(const std::vector<PlayOutcome>& outcomes, std::ostream& out) {
  out << "level   limit    used   share   damage   coins   result\n";
  for (const PlayOutcome& o : outcomes) {
    const double share = o.limit > 0 ? 100.0 * o.used / o.limit : 0;
    out << PadLeft(std::to_string(o.level), 5) << PadLeft(std::to_string(o.limit) + " s", 8)
        << PadLeft(Fixed(o.used, 1) + " s", 8) << PadLeft(Fixed(share, 0) + " %", 8)
        << PadLeft(std::to_string(o.damage), 9) << PadLeft(std::to_string(o.coins), 8) << "   "
        << (o.won ? "won" : "lost") << '\n';
  }
}

}  // namespace

int RunPlay(const PlayOptions& options, std::ostream& out, std::vector<PlayOutcome>* played) {
  std::vector<PlayOutcome> outcomes;
  if (!options.all) {
    PlayOutcome outcome;
    const int status = PlayLevel(options, options.level, out, outcome);
    if (played) played->push_back(outcome);
    return status;
  }
  int worst = 0;
  for (int level = 1; level <= kCityLevelCount; ++level) {
    Silent sink;
    std::ostream quiet(&sink);
    PlayOutcome outcome;
    const int status = PlayLevel(options, level, quiet, outcome);
    if (status == 2) {
      out << "level " << level << ": the level did not start\n";
      return 2;
    }
    worst = std::max(worst, status);
    out << "level " << level << ": " << (outcome.won ? "won in " + Fixed(outcome.used, 1) + " s" : std::string("lost"))
        << '\n';
    outcomes.push_back(outcome);
  }
  PrintTable(outcomes, out);
  if (played) *played = outcomes;
  return worst;
}

int RunWindow(const PlayOptions& options, std::ostream& out) {
  // Without a display there is nothing to show: the offscreen driver is for scripts and timing.
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
  if (!display) {
    out << "dinostomp window: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set); the bot plays headless\n";
    PlayOptions headless = options;
    headless.prefsPath.clear();
    headless.level = std::max(options.level, 1);
    return RunPlay(headless, out);
  }
  Game game({.assets = options.assets, .prefsPath = options.prefsPath, .seed = options.seed, .window = WindowOptions{}});
  if (!game.ok()) {
    out << "dinostomp window: " << game.error() << '\n';
    return 2;
  }
  GameWindow* window = game.window();
  if (!window) {
    out << "dinostomp window: " << game.windowError() << "; the bot plays headless\n";
    PlayOptions headless = options;
    headless.prefsPath.clear();
    headless.level = std::max(options.level, 1);
    return RunPlay(headless, out);
  }
  Engine& engine = game.engine();
  UseTheMachine(engine);
  out << "Steer with the arrow keys, WASD, the on-screen stick or a controller's left stick; space or the A button "
         "jumps; Escape or B is back; F11 switches full screen.\n"
      << "Window: " << window->driver() << (window->shadows() ? " driver, shadow map on" : " driver, blob shadows") << std::endl;
  if (options.level > 0) {
    // Straight into a level, as the menu would open it.
    PrepareLevel(options.level, "the progress in " + game.prefs()->Path(), out);
    Loading_RS::levelName = MenuScript::MainGameScene;
    engine.LoadScene(Loading_RS::kLoadingScene);
  } else {
    engine.LoadScene(0);  // a launch: the start-up scene, then the menu
  }
  engine.ApplyPendingLoad();
  using Clock = std::chrono::steady_clock;
  constexpr auto kFrameBudget = std::chrono::microseconds(16667);
  auto last = Clock::now();
  while (!window->quitRequested()) {
    const auto start = Clock::now();
    engine.Frame(std::chrono::duration<double>(start - last).count());
    last = start;
    // The display's refresh paces the loop where there is one; elsewhere about 60 frames a second.
    const auto spent = Clock::now() - start;
    if (spent < kFrameBudget) std::this_thread::sleep_for(kFrameBudget - spent);
  }
  out << window->stats().Line() << '\n';
  return 0;
}

}  // namespace ds
