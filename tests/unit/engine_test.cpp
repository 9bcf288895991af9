#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace ds {
namespace {

// Records every moment it hears, with its object's name, into a shared journal.
class Recorder : public Component {
  DS_COMPONENT(Recorder)
 public:
  static inline std::vector<std::string> journal;
  static inline Recorder* current = nullptr;
  int updates = 0, fixed = 0, late = 0;
  int pings = 0;

  void Awake() override {
    note("Awake");
    SetInstance(current);
  }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override {
    if (updates++ == 0) note("Update");
  }
  void FixedUpdate() override { ++fixed; }
  void LateUpdate() override { ++late; }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void Ping() { ++pings; }

  static void Reflect(TypeBuilder<Recorder>& t) {
    t.Instance(&current);
    t.Field("pings", &Recorder::pings);
    t.Op("Ping", &Recorder::Ping);
  }

 private:
  void note(const char* what) { journal.push_back(gameObject()->name + "." + what); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::journal.clear();
    TypeRegistry::Register<Recorder>();
  }
  Engine engine;
  using J = std::vector<std::string>;
  const J& journal() { return Recorder::journal; }
};

TEST_F(EngineTest, StartComesBeforeTheFirstFrameAndAfterAwakeAndEnable) {
  auto* a = engine.CreateObject("a")->AddComponent<Recorder>();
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
  Recorder::journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal(), (J{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  Recorder::journal.clear();
  child->SetActive(false);  // already hidden by its parent: no notice
  parent->SetActive(true);
  EXPECT_EQ(journal(), (J{"p.OnEnable"}));
  child->SetActive(true);
  EXPECT_EQ(journal(), (J{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(EngineTest, ComponentOnInactiveObjectWakesOnFirstShow) {
  GameObject* o = engine.CreateObject("late");
  o->SetActive(false);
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
  EXPECT_EQ(engine.FindAll("Twin"), (std::vector<GameObject*>{a, b}));
}

TEST_F(EngineTest, DestroyIsAppliedAtFrameEndAndClearsCurrentInstance) {
  GameObject* o = engine.CreateObject("gone");
  auto* r = o->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  engine.Frame(1.0 / 60);
  ASSERT_EQ(Recorder::current, r);
  engine.Destroy(o);
  EXPECT_EQ(engine.Find("gone"), nullptr);  // gone from look-ups at once
  EXPECT_TRUE(ref);                         // but still in memory until the frame ends
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(ref);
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

  o->SetParent(holder, true);
  Vector3 p = o->transform.position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  EXPECT_NEAR(p.z, 1, 1e-4);
  EXPECT_NEAR(o->transform.lossyScale().x, 1, 1e-4);
  EXPECT_NEAR(o->transform.eulerAngles().y, 0, 1e-3);

  GameObject* o2 = engine.CreateObject("o2");
  o2->transform.localPosition = {0, 0, 1};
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
  o->transform.SetEulerAngles({30, 200, 10});
  Vector3 e = o->transform.eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 200, 1e-3);
  EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST_F(EngineTest, DelayedCallsRunOnGameTimeAndFreezeAtTimeScaleZero) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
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
  LogCapture::Clear();
  r->Invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(r->IsInvoking("NoSuchThing"));
  EXPECT_TRUE(LogCapture::Contains("Recorder has no operation NoSuchThing"));
}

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
  engine.RunFrames(120);
  EXPECT_EQ(steps.size(), 1u);  // game-time wait frozen
  engine.SetTimeScale(1);
  engine.RunFrames(61);
  EXPECT_EQ(steps.back(), "game");
  engine.SetTimeScale(0);
  engine.RunFrames(61);  // real-time wait runs on while game time is stopped
  EXPECT_EQ(steps.back(), "real");
  EXPECT_EQ(engine.pendingRoutines(), 0u);
}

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
  EXPECT_EQ(ticks, 4);
  o->SetActive(false);
  engine.RunFrames(3);
  EXPECT_EQ(ticks, 4);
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
  auto routine = [](bool& flag, int& at) -> Routine {
    co_await WaitUntil([&flag] { return flag; });
    at = Time::frameCount();
  };
  r->StartCoroutine(routine(open, resumedAt));
  engine.RunFrames(5);
  EXPECT_EQ(resumedAt, -1);
  open = true;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(resumedAt, 6);
}

TEST_F(EngineTest, FixedStepsFollowGameTimeWithACatchUpCap) {
  auto* r = engine.CreateObject("r")->AddComponent<Recorder>();
  engine.RunFrames(60, 1.0 / 30);  // 2 s of 30 Hz frames: two steps each
  EXPECT_EQ(r->fixed, 120);
  engine.SetTimeScale(0);
  engine.RunFrames(10);
  EXPECT_EQ(r->fixed, 120);
  engine.SetTimeScale(1);
  engine.Frame(1.0);  // a stall: capped at five steps, the rest dropped
  EXPECT_EQ(r->fixed, 125);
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
  engine.RegisterScene("First", 0, [](Engine& e) {
    GameObject* keeper = e.CreateObject("Keeper");
    keeper->AddComponent<DontDestroyOnLoad>();
    e.CreateObject("Local")->AddComponent<Recorder>();
  });
  engine.RegisterScene("Second", 1, [](Engine& e) { e.CreateObject("Other"); });
  engine.AddSceneLoaded([&](const Scene&) { ++loadedNotices; });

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

class Spawner : public Component {
  DS_COMPONENT(Spawner)
 public:
  Recorder* spawned = nullptr;
  void Update() override {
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
  EXPECT_EQ(journal(), (J{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

}  // namespace
}  // namespace ds
