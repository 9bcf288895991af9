// The engine: the moments components hear and their order, delayed calls and routines, time,
// scenes; lifetimes across walks and teardown, shown/hidden notice pairing, look-ups of dying
// objects, transform maths and the long-run clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace ds {
namespace {

// Memory faults run in a child process, so a sanitizer report fails that one test instead of
// ending the whole run.
#define EXPECT_SURVIVES(statement) \
  EXPECT_EXIT({ statement; std::exit(0); }, ::testing::ExitedWithCode(0), "")

// One frame at 60 Hz in seconds, so RunFrames(60) at this length covers one second of unscaled
// time.
constexpr double kFrame = 1.0 / 60;

// Records every moment it hears, with its object's name, into a shared journal.
class Recorder : public Component {
  DS_COMPONENT(Recorder)
 public:
  // Static, so it outlives each engine. The fixture clears it before a test, because the tests
  // compare the whole journal and a leftover line would break them.
  static inline std::vector<std::string> journal;
  // Set in Awake and registered by address in Reflect. Nothing in this class resets it: the tests
  // expect the engine to null it when the holder is destroyed or its scene is unloaded.
  static inline Recorder* current = nullptr;
  // Plain counters, so runs of many frames can be checked by number while the journal stays short
  // enough to compare in full.
  int updates = 0, fixed = 0, late = 0;
  int pings = 0;

  void Awake() override {
    note("Awake");
    SetInstance(current);
  }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    // The post-increment lets only the first Update into the journal; later ones just count.
    if (updates++ == 0) note("Update");
  }
  void FixedUpdate() override { ++fixed; }
  void LateUpdate() override { ++late; }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() { ++pings; }

  // Makes Ping reachable by name, which Invoke("Ping", ...) depends on. A name not listed here is
  // refused, as the NoSuchThing test checks.
  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Instance("current", &current);
    t.Field("pings", &Recorder::pings);
    t.Op("Ping", &Recorder::Ping);
  }

 private:
  // Builds entries such as "a.Awake". It reads the name from the owner at call time, so the object
  // must still be usable while OnDestroy runs.
  void note(const char* what) { journal.push_back(gameObject()->name + "." + what); }
};

// Overrides nothing. It serves where a test needs a component only as a routine host, a victim or
// something to look up.
class Inert : public Component {
  DS_COMPONENT(Inert)
};

// Logs the moments it hears, noting an OnEnable that arrives while its object is hidden.
class NoticeLog : public Component {
  DS_COMPONENT(NoticeLog)
 public:
  static inline std::vector<std::string> heard;
  // The flag reaches this constructor through the arguments of AddComponent, so it is already set
  // when Awake runs inside that same call.
  explicit NoticeLog(bool hideInAwake = false) : hideInAwake_(hideInAwake) {}
  void Awake() override {
    heard.push_back("Awake");
    // Hides the object in the gap between Awake and OnEnable, after Awake has been logged.
    if (hideInAwake_) gameObject()->SetActive(false);
  }
  // The active state is sampled at the moment of the call, so a wrongly timed notice leaves a
  // distinct entry instead of looking like a normal one.
  void OnEnable() override { heard.push_back(gameObject()->activeInHierarchy() ? "OnEnable" : "OnEnable(hidden)"); }
  void OnDisable() override { heard.push_back("OnDisable"); }
  void OnDestroy() override { heard.push_back("OnDestroy"); }

 private:
  bool hideInAwake_;
};

class Pinger : public Component {
  DS_COMPONENT(Pinger)
 public:
  // Static so that a test can still read the count after the Pinger and its object have been
  // freed, which a member such as Recorder::pings would not allow.
  static inline int fired = 0;
  void Ping() { ++fired; }
  static void Reflect(TypeBuilder<Pinger>& t) { t.Op("Ping", &Pinger::Ping); }
};

class EngineTest : public ::testing::Test {
 protected:
  // Resets the static records, which the new fixture object does not do by itself. Both types with
  // named operations are registered here, before a test body can call Invoke on them.
  void SetUp() override {
    Recorder::journal.clear();
    TypeRegistry::Register<Recorder>();
    NoticeLog::heard.clear();
    Pinger::fired = 0;
    TypeRegistry::Register<Pinger>();
  }
  // GoogleTest builds a new fixture for each test, so clock, frame count, scenes and objects start
  // afresh. The engine is destroyed after the test body, and so outlives the body's local
  // variables.
  Engine engine;
  using J = std::vector<std::string>;
  const J& journal() { return Recorder::journal; }
};

TEST_F(EngineTest, StartComesBeforeTheFirstFrameAndAfterAwakeAndEnable) {
  auto* a = engine.CreateObject("a")->AddComponent<Recorder>();
  // Outside a build scope, Awake and OnEnable run inside AddComponent, before it returns. Start
  // has to wait for the first frame.
  EXPECT_EQ(journal(), (J{"a.Awake", "a.OnEnable"}));
  engine.Frame(1.0 / 60);
  EXPECT_EQ(journal(), (J{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(a->fixed, 1);
  EXPECT_EQ(a->late, 1);
}

TEST_F(EngineTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
  Recorder* r = nullptr;
  {
    // Awake is held back until this scope is destroyed at the closing brace. The inner block is
    // therefore part of the test: the journal must be empty inside it and filled right after it.
    Engine::BuildScope scope(engine);
    r = engine.CreateObject("built")->AddComponent<Recorder>();
    EXPECT_TRUE(journal().empty());
    r->pings = 7;  // a designer value, visible to Awake
  }
  EXPECT_EQ(journal(), (J{"built.Awake", "built.OnEnable"}));
  EXPECT_EQ(Recorder::current, r);
}

TEST_F(EngineTest, ShownAndHiddenNoticesRunParentsFirstAndOnlyOnChange) {
  GameObject* parent = engine.CreateObject("p");
  GameObject* child = engine.CreateObject("c", parent);
  parent->AddComponent<Recorder>();
  child->AddComponent<Recorder>();
  // Drops the Awake and OnEnable entries from the set-up, so only the effects of SetActive are
  // compared below.
  Recorder::journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal(), (J{"p.OnDisable", "c.OnDisable"}));
  // Hiding the parent changes what the child is in the hierarchy, not the child's own flag. That
  // flag decides whether it returns with its parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  Recorder::journal.clear();
  child->SetActive(false);  // already hidden by its parent: no notice
  // The child's own flag is now false, so showing the parent tells the parent alone. The child
  // gets its notice from its own SetActive(true) below.
  parent->SetActive(true);
  EXPECT_EQ(journal(), (J{"p.OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(journal(), (J{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(EngineTest, ComponentOnInactiveObjectWakesOnFirstShow) {
  GameObject* o = engine.CreateObject("late");
  o->SetActive(false);
  // The object is already hidden, so even Awake waits. The first show delivers Awake and OnEnable,
  // and the next frame adds Start and the first Update.
  auto* r = o->AddComponent<Recorder>();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(r->updates, 0);
  o->SetActive(true);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(journal(), (J{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(EngineTest, FindSeesActiveObjectsOnlyAndFindAllSeesEvery) {
  GameObject* a = engine.CreateObject("Twin");
  GameObject* b = engine.CreateObject("Twin");
  a->SetActive(false);
  EXPECT_EQ(engine.Find("Twin"), b);
  b->SetActive(false);
  EXPECT_EQ(engine.Find("Twin"), nullptr);
  // FindAll ignores the active state and returns the objects in creation order, a before b. The
  // comparison depends on that order.
  EXPECT_EQ(engine.FindAll("Twin"), (std::vector<GameObject*>{a, b}));
}

TEST_F(EngineTest, DestroyIsAppliedAtFrameEndAndClearsCurrentInstance) {
  GameObject* o = engine.CreateObject("gone");
  auto* r = o->AddComponent<Recorder>();
  // A Ref turns false once its target is freed, so it can be tested after the second frame, when o
  // and r must no longer be dereferenced.
  Ref<Recorder> ref(r);
  engine.Frame(1.0 / 60);
  ASSERT_EQ(Recorder::current, r);
  engine.Destroy(o);
  EXPECT_EQ(engine.Find("gone"), nullptr);  // gone from look-ups at once
  EXPECT_TRUE(ref);                         // but still in memory until the frame ends
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(ref);
  // Recorder has no code that clears this pointer; the null comes from the engine, through the
  // instance registered in Reflect.
  EXPECT_EQ(Recorder::current, nullptr);
  EXPECT_EQ(journal().back(), "gone.OnDestroy");
}

TEST_F(EngineTest, ReparentingKeepsWorldPoseOrLocalPose) {
  GameObject* holder = engine.CreateObject("holder");
  holder->transform.localPosition = {10, 0, 0};
  holder->transform.SetLocalEulerAngles({0, 90, 0});
  holder->transform.localScale = {2, 2, 2};
  GameObject* o = engine.CreateObject("o");
  o->transform.localPosition = {0, 5, 1};

  // Keeping the world pose means new local values. The offset from the holder is (-10, 5, 1);
  // undoing the 90 degree turn and the scale of 2 gives local (-0.5, 2.5, -5) with a local scale
  // of 0.5.
  o->SetParent(holder, true);
  Vector3 p = o->transform.position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(o->transform.lossyScale().x, 1, 1e-4);
  EXPECT_NEAR(o->transform.eulerAngles().y, 0, 1e-3);

  GameObject* o2 = engine.CreateObject("o2");
  o2->transform.localPosition = {0, 0, 1};
  // Keeping the local pose leaves (0, 0, 1) as it is and lets the object jump in the world: x
  // becomes 10 + 2 * 1 = 12.
  o2->SetParent(holder, false);
  p = o2->transform.position();  // heading 90 maps local +z to world +x, scaled by 2
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
}

TEST_F(EngineTest, HeadingConventionAndEulerRoundTrip) {
  GameObject* o = engine.CreateObject("o");
  o->transform.SetEulerAngles({0, 90, 0});
  Vector3 f = o->transform.forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  o->transform.SetEulerAngles({90, 0, 0});  // a map camera looking straight down
  EXPECT_NEAR(o->transform.forward().y, -1, 1e-5);
  // Three non-zero angles catch a wrong rotation order, which the single-axis cases above cannot.
  // The heading of 200 also shows that angles read back in 0 to 360, not as -160.
  o->transform.SetEulerAngles({30, 200, 10});
  Vector3 e = o->transform.eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST_F(EngineTest, DelayedCallsRunOnGameTimeAndFreezeAtTimeScaleZero) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  // Due at 0.5 s, which is 30 frames. The 20 frames before the freeze and the 10 after it add up
  // to exactly that, so the 600 stopped frames between must count for nothing.
  r->Invoke("Ping", 0.5f);
  engine.RunFrames(20);  // 0.333 s
  EXPECT_EQ(r->pings, 0);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  engine.SetTimeScale(0);
  engine.RunFrames(600);
  EXPECT_EQ(r->pings, 0);
  engine.SetTimeScale(1);
  engine.RunFrames(10);
  EXPECT_EQ(r->pings, 1);
  EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(EngineTest, DelayedCallsRepeatAndCancelByName) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  r->InvokeRepeating("Ping", 0, 0.25f);
  int other = 0;
  // "Other" is not a registered operation; this overload carries its own callable. It is due at
  // 0.1 s, so a count of 1 after 121 frames shows that it does not repeat.
  r->Invoke("Other", 0.1f, [&] { ++other; });
  engine.RunFrames(61);  // just past 1 s: fired at 0, .25, .5, .75, 1
  EXPECT_EQ(r->pings, 5);
  r->CancelInvoke("Ping");
  engine.RunFrames(60);
  EXPECT_EQ(r->pings, 5);
  EXPECT_EQ(other, 1);
}

TEST_F(EngineTest, UnknownOperationIsRefusedWithAnErrorLine) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  // Empties the capture so that the line found below can only come from this Invoke. The name is
  // checked when Invoke is called, not when the delay ends, so no frame is needed.
  LogCapture::Clear();
  r->Invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(r->IsInvoking("NoSuchThing"));
  EXPECT_TRUE(LogCapture::Contains("Recorder has no operation NoSuchThing"));
}

// A coroutine keeps a reference parameter as a reference, not as a copy, so the vector must stay
// alive until the routine has finished or been dropped.
Routine WaitBoth(std::vector<std::string>& out) {
  out.push_back("begin");
  co_await WaitForSeconds(1);
  out.push_back("game");
  co_await WaitForSecondsRealtime(1);
  out.push_back("real");
}

TEST_F(EngineTest, RoutinesWaitOnGameOrRealTime) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  std::vector<std::string> steps;
  r->StartCoroutine(WaitBoth(steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));  // ran at once to its first wait
  engine.SetTimeScale(0);
  // 120 frames are 2 s of real time, twice the length of the wait, so a wait that ran on the wrong
  // clock would have ended here.
  engine.RunFrames(120);
  EXPECT_EQ(steps.size(), 1u);  // game-time wait frozen
  engine.SetTimeScale(1);
  engine.RunFrames(61);
  EXPECT_EQ(steps.back(), "game");
  engine.SetTimeScale(0);
  engine.RunFrames(61);  // real-time wait runs on while game time is stopped
  EXPECT_EQ(steps.back(), "real");
  // A routine that has run to its end must leave the engine's list as well as stop.
  EXPECT_EQ(engine.pendingRoutines(), 0u);
}

// Ticks once when started and once per resumed frame. It has no end of its own, so only the engine
// can stop it, by dropping it.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(EngineTest, RoutinesEndWhenTheirObjectIsHiddenOrDestroyed) {
  GameObject* o = engine.CreateObject("r");
  auto* r = o->AddComponent<Recorder>();
  int ticks = 0;
  r->StartCoroutine(Forever(ticks));
  engine.RunFrames(3);
  // One tick from the start, which runs at once to the first wait, plus one for each of the three
  // frames.
  EXPECT_EQ(ticks, 4);
  o->SetActive(false);
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 4);
  // Showing the object again does not revive the old routine. The new one ticks once on starting,
  // making 5, and the Destroy right after it prevents any further tick.
  o->SetActive(true);
  r->StartCoroutine(Forever(ticks));
  engine.Destroy(o);
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(engine.pendingRoutines(), 0u);
}

TEST_F(EngineTest, WaitUntilResumesOnTheFrameTheConditionHolds) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  bool open = false;
  int resumedAt = -1;
  // The lambda takes references as parameters instead of capturing them. Captures live in the
  // closure object, not in the coroutine's frame, so a routine outliving its closure would read
  // dead captures.
  auto routine = [](bool& flag, int& at) -> Routine {
    co_await WaitUntil([&flag] { return flag; });
    at = Time::frameCount();
  };
  r->StartCoroutine(routine(open, resumedAt));
  engine.RunFrames(5);
  EXPECT_EQ(resumedAt, -1);
  open = true;
  engine.Frame(1.0 / 60);
  // Frames 1 to 5 found the flag false. It was set before frame 6, and the routine resumes within
  // that frame, not the one after.
  EXPECT_EQ(resumedAt, 6);
}

TEST_F(EngineTest, FixedStepsFollowGameTimeWithACatchUpCap) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  // The fixed step is 1/60 s, so each 1/30 s frame owes two steps and 60 frames give 120.
  engine.RunFrames(60, 1.0 / 30);  // 2 s of 30 Hz frames: two steps each
  EXPECT_EQ(r->fixed, 120);
  engine.SetTimeScale(0);
  engine.RunFrames(10);
  EXPECT_EQ(r->fixed, 120);
  engine.SetTimeScale(1);
  engine.Frame(1.0);  // a stall: capped at five steps, the rest dropped
  EXPECT_EQ(r->fixed, 125);
  // The stall owed 60 steps, ran 5 and dropped 55. A single step here proves the drop: a kept
  // backlog would have run five more and reached 130.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(r->fixed, 126);
}

TEST_F(EngineTest, TimeScaleStopsGameTimeButNotRealTime) {
  engine.RunFrames(60);
  EXPECT_NEAR(engine.time(), 1.0, 1e-9);
  engine.SetTimeScale(0);
  engine.RunFrames(60);
  EXPECT_NEAR(engine.time(), 1.0, 1e-9);
  EXPECT_NEAR(engine.unscaledTime(), 2.0, 1e-9);
  EXPECT_EQ(engine.deltaTime(), 0.0);
  EXPECT_EQ(engine.frameCount(), 120);
  engine.SetTimeScale(-1);  // refused
  EXPECT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(EngineTest, SceneLoadKeepsPersistentObjectsAndClearsCurrentInstances) {
  int loadedNotices = 0;
  // The builder runs when the load is applied, not when the scene is registered, so these objects
  // do not exist until the frame after LoadScene.
  engine.RegisterScene("First", 0, [](Engine& e) {
    GameObject* keeper = e.CreateObject("Keeper");
    keeper->AddComponent<DontDestroyOnLoad>();
    e.CreateObject("Local")->AddComponent<Recorder>();
  });
  engine.RegisterScene("Second", 1, [](Engine& e) { e.CreateObject("Other"); });
  engine.AddSceneLoaded([&](const Scene&) { ++loadedNotices; });

  // True means only that the request was accepted; the active scene changes in the Frame call
  // below.
  ASSERT_TRUE(engine.LoadScene(0));
  EXPECT_EQ(engine.activeScene().name, "");  // loads happen at the end of the frame
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name, "First");
  ASSERT_NE(Recorder::current, nullptr);

  engine.LoadScene("Second");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.activeScene().name, "Second");
  EXPECT_EQ(engine.activeScene().buildIndex, 1);
  EXPECT_NE(engine.Find("Keeper"), nullptr);
  EXPECT_EQ(engine.Find("Local"), nullptr);
  EXPECT_EQ(Recorder::current, nullptr);
  EXPECT_EQ(loadedNotices, 2);
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
}

TEST_F(EngineTest, AsyncLoadReportsProgressAndCanWaitForActivation) {
  engine.RegisterScene("Big", 3, [](Engine& e) { e.CreateObject("BigThing"); });
  auto op = engine.LoadSceneAsync("Big");
  // Set before any frame runs, so the load has no chance to activate. Progress then stays at 0.9
  // until the flag is turned back on.
  op->allowSceneActivation = false;
  engine.RunFrames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine.activeScene().name, "Big");
  EXPECT_NE(engine.Find("BigThing"), nullptr);
}

// Adds a component to its own object while the engine is in the middle of the Update walk, so the
// set being walked grows under it.
class Spawner : public Component {
  DS_COMPONENT(Spawner)
 public:
  Recorder* spawned = nullptr;
  void Update() override {
    // The check limits this to one Recorder; without it, one would be added on every Update.
    if (!spawned) spawned = gameObject()->AddComponent<Recorder>();
  }
};

TEST_F(EngineTest, ComponentsAddedDuringUpdateStartNextFrame) {
  auto* s = engine.CreateObject("s")->AddComponent<Spawner>();
  engine.Frame(1.0 / 60);
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(s->spawned->updates, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(s->spawned->updates, 1);
  // All four entries appear once after two frames. The zero count after the first frame shows that
  // the newcomer was not picked up by the walk that created it.
  EXPECT_EQ(journal(), (J{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

// --- lifetimes across walks and teardown ---------------------------------------------------------

Routine DestroyOwnObjectThenCount(Component* self, int& afterDestroy) {
  // The wait makes sure the rest runs while the engine is resuming routines, not inside
  // StartCoroutine.
  co_await NextFrame();
  self->engine().Destroy(self->gameObject());  // the routine is still running here
  ++afterDestroy;
}

TEST_F(EngineTest, RoutineThatDestroysItsOwnObjectFinishesItsStep) {
  // The block runs in a child process, so nothing it does to the engine is seen by the parent.
  // Exit code 2 marks a step that did not finish exactly once, as opposed to a crash.
  EXPECT_SURVIVES({
    auto* c = engine.CreateObject("bomb")->AddComponent<Inert>();
    int after = 0;
    c->StartCoroutine(DestroyOwnObjectThenCount(c, after));
    engine.RunFrames(3);
    if (after != 1) std::exit(2);
  });
}

class DestroysSiblingOnDisable : public Component {
  DS_COMPONENT(DestroysSiblingOnDisable)
 public:
  Component* sibling = nullptr;
  // Works on the hide walk only if this component was added before its sibling: its OnDisable then
  // comes first and asks for the destruction of a component still waiting for its own notice.
  void OnDisable() override { engine().Destroy(sibling); }
};

TEST_F(EngineTest, DestroyedComponentStaysInMemoryUntilTheFrameEnds) {
  GameObject* o = engine.CreateObject("o");
  auto* victim = o->AddComponent<Inert>();
  Ref<Inert> ref(victim);
  engine.Destroy(victim);
  EXPECT_TRUE(ref) << "Destroy(component) freed it at once, mid-frame";
  engine.Frame(kFrame);
  EXPECT_FALSE(ref);

  // What freeing at once does to a walk: the hide walk still holds the sibling it is about to tell.
  EXPECT_SURVIVES({
    GameObject* p = engine.CreateObject("p");
    auto* killer = p->AddComponent<DestroysSiblingOnDisable>();
    killer->sibling = p->AddComponent<Inert>();
    p->SetActive(false);
  });
}

TEST_F(EngineTest, ComponentNeverAwakeHearsNoOnDestroy) {
  GameObject* o = engine.CreateObject("shelf");
  // Hiding the object before adding the component is what keeps Awake from running. Destroying a
  // component that never woke must then give no notice at all, hence the comparison with an empty
  // list.
  o->SetActive(false);
  auto* c = o->AddComponent<NoticeLog>();
  engine.Destroy(c);
  engine.Frame(kFrame);
  EXPECT_EQ(NoticeLog::heard, std::vector<std::string>{});
}

class DestroysHelperOnDestroy : public Component {
  DS_COMPONENT(DestroysHelperOnDestroy)
 public:
  GameObject* helper = nullptr;
  // Asks for a destruction while a teardown is already under way, for an object which that same
  // teardown will also reach.
  void OnDestroy() override { engine().Destroy(helper); }
};

TEST_F(EngineTest, SceneUnloadWhoseOnDestroyDestroysAnotherSceneObjectLeavesNothingDangling) {
  engine.RegisterScene("Level", 0, [](Engine& e) {
    // Dino's OnDestroy requests the destruction of Shadow, and the unload then frees Shadow
    // itself. A request left in the queue would point at freed memory, which the extra frame at
    // the end would touch.
    GameObject* shadow = e.CreateObject("Shadow");  // made first, so torn down after its owner
    e.CreateObject("Dino")->AddComponent<DestroysHelperOnDestroy>()->helper = shadow;
  });
  engine.RegisterScene("Menu", 1, [](Engine& e) { e.CreateObject("Title"); });
  EXPECT_SURVIVES({
    engine.LoadScene("Level");
    engine.Frame(kFrame);
    engine.LoadScene("Menu");
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the next frame's destroy pass
  });
}

class AddsComponentOnDestroy : public Component {
  DS_COMPONENT(AddsComponentOnDestroy)
 public:
  // Grows the object's component list while that list is being torn down. The new component has to
  // go with the object, including from any engine-wide list.
  void OnDestroy() override { gameObject()->AddComponent<Inert>(); }
};

TEST_F(EngineTest, ComponentAddedByOnDestroyDiesWithItsObject) {
  EXPECT_SURVIVES({
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<AddsComponentOnDestroy>();
    engine.Destroy(o);
    engine.Frame(kFrame);
    engine.Frame(kFrame);  // the engine's list must not still hold the added one
  });
}

class AdoptsChildOnDestroy : public Component {
  DS_COMPONENT(AdoptsChildOnDestroy)
 public:
  GameObject* child = nullptr;
  GameObject* heir = nullptr;
  // Runs during the teardown of the parent and moves the child out of it. The test sets both
  // pointers, and the heir must still be alive at this moment.
  void OnDestroy() override { child->SetParent(heir); }
};

TEST_F(EngineTest, ReparentingADyingObjectLeavesNoZombieAndNoDanglingChild) {
  // A child taken off a parent that was destroyed this frame is either alive or gone at frame
  // end, never flagged destroyed forever.
  GameObject* car = engine.CreateObject("car");
  GameObject* camera = engine.CreateObject("camera", car);
  // The raw camera pointer may dangle after the frame. The Ref allows both outcomes to be checked:
  // the || reads destroyed() only if the camera still exists.
  Ref<GameObject> cameraRef(camera);
  engine.Destroy(car);
  // Destroy(car) covers its children too, so the camera leaves its parent while its own
  // destruction is pending.
  camera->SetParent(nullptr);
  engine.Frame(kFrame);
  EXPECT_TRUE(!cameraRef || !cameraRef->destroyed()) << "left alive but flagged destroyed: never updated, never freed";

  // A dying parent's OnDestroy handing its (already torn down) child to a survivor.
  EXPECT_SURVIVES({
    GameObject* world = engine.CreateObject("world");
    GameObject* crate = engine.CreateObject("crate");
    auto* handler = crate->AddComponent<AdoptsChildOnDestroy>();
    handler->child = engine.CreateObject("coin", crate);
    handler->heir = world;
    engine.Destroy(crate);
    engine.Frame(kFrame);
    for (GameObject* c : world->children()) (void)c->name.size();
  });
}

class SpawnsChildOnDestroy : public Component {
  DS_COMPONENT(SpawnsChildOnDestroy)
 public:
  // Creates an object under a parent that is being destroyed. If it outlived the parent, its
  // parent link would dangle, and reading its world position would follow that link.
  void OnDestroy() override { engine().CreateObject("Sparks", gameObject()); }
};

TEST_F(EngineTest, ChildMadeByOnDestroyUnderItsDyingObjectDoesNotOutliveIt) {
  EXPECT_SURVIVES({
    engine.CreateObject("crate")->AddComponent<SpawnsChildOnDestroy>();
    engine.Destroy(engine.Find("crate"));
    engine.Frame(kFrame);
    for (GameObject* sparks : engine.FindAll("Sparks")) (void)sparks->transform.position();  // walks up to its parent
  });
}

TEST_F(EngineTest, SceneRegisteredWhileALoadIsPendingDoesNotLoseTheLoad) {
  // After LoadScene("A"), 39 more scenes are registered to make the scene storage grow. The
  // pending load must not rely on the address of an entry that such growth could move.
  engine.RegisterScene("A", 0, [](Engine& e) { e.CreateObject("InA"); });
  EXPECT_SURVIVES({
    engine.LoadScene("A");
    for (int i = 1; i < 40; ++i) engine.RegisterScene("Extra" + std::to_string(i), i, [](Engine&) {});
    engine.Frame(kFrame);
    if (engine.activeScene().name != "A") std::exit(2);
  });
}

// --- shown / hidden notices ----------------------------------------------------------------------

TEST_F(EngineTest, AwakeThatHidesItsObjectGetsNoOnEnableWhileHidden) {
  GameObject* popup = engine.CreateObject("popup");
  popup->AddComponent<NoticeLog>(true);  // outside a build: Awake, then OnEnable only if still shown
  EXPECT_EQ(std::count(NoticeLog::heard.begin(), NoticeLog::heard.end(), "OnEnable(hidden)"), 0)
      << ::testing::PrintToString(NoticeLog::heard);

  popup->SetActive(true);
  // Shown now: the shown/hidden notices alternate, so OnEnable never comes twice in a row.
  std::vector<std::string> notices;
  // Drops the Awake entries and keeps the order of the rest, so neighbours in the new list are
  // consecutive shown or hidden notices.
  for (auto& h : NoticeLog::heard)
    if (h != "Awake") notices.push_back(h);
  // Fatal, because back() on an empty vector is undefined. The prefix tests below match both
  // spellings of OnEnable.
  ASSERT_FALSE(notices.empty());
  EXPECT_TRUE(notices.back().starts_with("OnEnable"));
  for (std::size_t i = 1; i < notices.size(); ++i)
    EXPECT_FALSE(notices[i].starts_with("OnEnable") && notices[i - 1].starts_with("OnEnable"))
        << ::testing::PrintToString(NoticeLog::heard);
}

class ShowsInAwake : public Component {
  DS_COMPONENT(ShowsInAwake)
 public:
  GameObject* target = nullptr;
  // The target must be set before Awake runs, so this component has to be added inside a
  // BuildScope; elsewhere AddComponent would call Awake with a null target.
  void Awake() override { target->SetActive(true); }
};

class EnableCounter : public Component {
  DS_COMPONENT(EnableCounter)
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST_F(EngineTest, SceneBuildShowsAPanelShownByAnEarlierAwakeOnlyOnce) {
  EnableCounter* counter = nullptr;
  {
    Engine::BuildScope scope(engine);
    auto* menu = engine.CreateObject("menu")->AddComponent<ShowsInAwake>();
    GameObject* panel = engine.CreateObject("panel");
    counter = panel->AddComponent<EnableCounter>();
    // The panel is hidden when the scope ends. The menu, created first, wakes first and shows it
    // while its counter is still waiting for its own Awake. OnEnable could come from that show or
    // from the build pass, but must not come from both.
    panel->SetActive(false);
    menu->target = panel;
  }
  EXPECT_EQ(counter->enables, 1);
}

// --- dying objects ---------------------------------------------------------------------------------

TEST_F(EngineTest, DelayedCallOfAnObjectDestroyedThisFrameDoesNotRun) {
  auto* p = engine.CreateObject("mine")->AddComponent<Pinger>();
  // With a delay of 0 the call is due in the very next frame, so only the Destroy below can keep
  // it from running.
  p->Invoke("Ping", 0);
  engine.Destroy(p->gameObject());  // it stops being updated and resumed at once
  engine.Frame(kFrame);
  EXPECT_EQ(Pinger::fired, 0);
}

TEST_F(EngineTest, TypeLookUpsDoNotFindADestroyedObject) {
  GameObject* parent = engine.CreateObject("parent");
  GameObject* child = engine.CreateObject("child", parent);
  child->AddComponent<Inert>();
  // No frame follows, so the child and its Inert are still in memory. All four look-ups have to
  // skip it by its destroyed state: by type, all of a type, by type name, and down from the
  // parent.
  engine.Destroy(child);
  EXPECT_EQ(engine.FindObjectOfType<Inert>(), nullptr);
  EXPECT_TRUE(engine.FindObjectsOfType<Inert>().empty());
  EXPECT_TRUE(engine.ComponentsOfType("Inert", false).empty());
  EXPECT_EQ(parent->GetComponentInChildren<Inert>(), nullptr);
}

// --- transforms ------------------------------------------------------------------------------------

glm::mat3 WorldAxes(const Transform& t) { return glm::mat3(t.localToWorldMatrix()); }

TEST_F(EngineTest, UnparentingARotatedChildOfAStretchedParentKeepsItsWorldShape) {
  GameObject* parent = engine.CreateObject("stretched");
  parent->transform.localScale = {2, 1, 1};
  GameObject* child = engine.CreateObject("turned", parent);
  // After the turn, a stretch along one parent axis still lies along one child axis. A local scale
  // of (1, 1, 2) can therefore hold the shape exactly, whereas a 45 degree turn would add shear
  // that no local scale can express.
  child->transform.SetLocalEulerAngles({0, 90, 0});  // its local z lies along the stretched x

  const Vector3 lossy = child->transform.lossyScale();
  EXPECT_NEAR(lossy.x, 1, 1e-4);
  EXPECT_NEAR(lossy.z, 2, 1e-4);

  const glm::mat3 before = WorldAxes(child->transform);
  child->SetParent(nullptr, true);
  const glm::mat3 after = WorldAxes(child->transform);
  // GLM matrices are indexed column first; a column is the world direction and length of one local
  // axis. The 3x3 part leaves out the translation, so only rotation and scale are compared.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) EXPECT_NEAR(after[col][row], before[col][row], 1e-4) << "axis " << col;
}

TEST_F(EngineTest, PlacingAChildOfAZeroScaleParentKeepsItsPositionFinite) {
  // A pop-in tween starts its panel at scale 0; children placed meanwhile must not turn NaN.
  GameObject* panel = engine.CreateObject("panel");
  panel->transform.localScale = {0, 0, 0};
  GameObject* badge = engine.CreateObject("badge", panel);
  // Turning a world position into a local one undoes the parent's scale, which would mean dividing
  // by zero here. SetParent with the world pose kept does the same for the coin.
  badge->transform.SetPosition({3, 4, 0});
  GameObject* coin = engine.CreateObject("coin");
  coin->transform.localPosition = {1, 2, 0};
  coin->SetParent(panel, true);
  // Ends the scale at 1, as the tween would, and then reads the positions. Only finiteness is
  // checked, because a zero scale leaves no way to recover the exact place.
  panel->transform.localScale = {1, 1, 1};
  for (GameObject* o : {badge, coin}) {
    const Vector3 p = o->transform.position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << o->name << " " << FormatVector(p);
  }
}

TEST_F(EngineTest, LookingStraightDownReadsBackItsHeading) {
  GameObject* cam = engine.CreateObject("mapCamera");
  // At a pitch of 90, heading and roll turn about the same axis, so many angle pairs describe one
  // rotation. The test pins the choice: the whole turn is reported as heading and roll is zero.
  for (float heading : {0.f, 30.f, 90.f, 200.f}) {
    cam->transform.SetEulerAngles({90, heading, 0});
    const Vector3 e = cam->transform.eulerAngles();
    EXPECT_NEAR(e.x, 90, 1e-3) << "heading " << heading;
    EXPECT_NEAR(e.y, heading, 1e-3) << "heading " << heading << " read back as " << FormatVector(e);
    // Folds a full turn onto zero, so a roll of 359.9995 counts as -0.0005 and passes just as 0
    // does.
    EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, 0, 1e-3) << "heading " << heading;
  }
}

TEST_F(EngineTest, PitchJustShortOfStraightDownReadsBack) {
  GameObject* cam = engine.CreateObject("tilted");
  // The sine of 89.99 degrees is about 1 - 1.5e-8, which rounds to 1 in a float. An arcsine of it
  // would give 90, ten times the tolerance away. The value 270.05 covers the same trouble near
  // straight up.
  for (float pitch : {89.9f, 89.99f, 270.05f}) {
    cam->transform.SetEulerAngles({pitch, 0, 0});
    EXPECT_NEAR(cam->transform.eulerAngles().x, pitch, 1e-3) << "pitch " << pitch;
  }
}

// --- clock -----------------------------------------------------------------------------------------

TEST_F(EngineTest, TenMinuteDelayedCallFiresOnTimeAfterAnHourOfPlay) {
  // A float near 3900 has steps of 1/4096 s, so a float clock would round each added 1/60 s and
  // drift over the next 36,000 frames. Starting this late exposes such a drift.
  engine.RunFrames(60 * 3900);  // 65 minutes
  auto* p = engine.CreateObject("timer")->AddComponent<Pinger>();
  p->Invoke("Ping", 600);
  int frames = 0;
  // The limit of ten frames past the due time ends the loop if the call never fires. The exact
  // count, 600 * 60 = 36000, is checked below.
  while (Pinger::fired == 0 && frames < 36010) {
    engine.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 36000);
}

}  // namespace
}  // namespace ds
