/*
 * Starts tweens on plain objects, advances an engine by a chosen number of frames and checks where
 * the values stand. Tween calls return a handle whose chained setters adjust ease, delay, loop and
 * callbacks before the first frame runs; after that only engine frames move anything. Tests that
 * check values partway mostly use linear ease and quarter-second steps, which add up exactly in
 * binary, while the end values are compared for exact equality. Callbacks capture locals by
 * reference, so a tween has to finish or be stopped before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60;

class TweenTest : public ::testing::Test {
 protected:
  GameObject* Make(const char* name = "thing") { return engine.CreateObject(name); }
  // Runs the nearest whole number of frames. The added half guards against truncation: 0.2 s at
  // 1/60 may divide to a hair under 12, and a bare cast would then run 11. A time below half a
  // step runs no frame at all.
  void Run(double seconds, double step = kFrame) {
    int frames = static_cast<int>(seconds / step + 0.5);
    engine.RunFrames(frames, step);
  }
  Engine engine;
};

// Values chosen so that from + (to - from) * 1 does not land exactly on `to` in float.
constexpr float kFrom = 1.3f, kTo = 7.77f;

TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
  struct Case {
    const char* name;
    // The second argument is the storage that Value and Alpha rows drive; the rows that move an
    // object ignore it.
    std::function<TweenHandle(GameObject*, float&)> start;   // float: a driven value
    std::function<Vector3(GameObject*, float)> read;
    Vector3 expected;
    // Only the punch rows override this, since a punch comes back to where it began and so expects
    // home as its end.
    Ease ease = Ease::InOutSine;
  };
  const Vector3 home{kFrom, kFrom, kFrom};
  // Three different components, one of them negative, so that a swapped or skipped axis shows up.
  const Vector3 target{kTo, -kTo, 3.3f};
  auto pos = [](GameObject* o, float) { return o->transform.position(); };
  auto local = [](GameObject* o, float) { return o->transform.localPosition; };
  auto scale = [](GameObject* o, float) { return o->transform.localScale; };
  auto driven = [](GameObject*, float v) { return Vector3(v); };
  const std::vector<Case> cases{
      {"Move", [&](GameObject* o, float&) { return Tween::Move(o, target, 0.37f); }, pos, target},
      {"MoveX", [](GameObject* o, float&) { return Tween::MoveX(o, kTo, 0.37f); }, pos, {kTo, kFrom, kFrom}},
      {"MoveY", [](GameObject* o, float&) { return Tween::MoveY(o, kTo, 0.37f); }, pos, {kFrom, kTo, kFrom}},
      {"MoveZ", [](GameObject* o, float&) { return Tween::MoveZ(o, kTo, 0.37f); }, pos, {kFrom, kFrom, kTo}},
      {"MoveLocal", [&](GameObject* o, float&) { return Tween::MoveLocal(o, target, 0.37f); }, local, target},
      {"MoveLocalX", [](GameObject* o, float&) { return Tween::MoveLocalX(o, kTo, 0.37f); }, local, {kTo, kFrom, kFrom}},
      {"MoveLocalY", [](GameObject* o, float&) { return Tween::MoveLocalY(o, kTo, 0.37f); }, local, {kFrom, kTo, kFrom}},
      {"MoveLocalZ", [](GameObject* o, float&) { return Tween::MoveLocalZ(o, kTo, 0.37f); }, local, {kFrom, kFrom, kTo}},
      {"Scale", [&](GameObject* o, float&) { return Tween::Scale(o, target, 0.37f); }, scale, target},
      {"PunchScale", [](GameObject* o, float&) { return Tween::PunchScale(o, {0, 0.5f, 0}, 0.37f); }, scale, home, Ease::Punch},
      {"PunchPosition", [](GameObject* o, float&) { return Tween::PunchPosition(o, {2, 1, 0}, 0.37f); }, local, home, Ease::Punch},
      {"Value", [](GameObject* o, float& v) { return Tween::Value(o, kFrom, kTo, 0.37f, [&v](float x) { v = x; }); },
       driven, Vector3(kTo)},
      {"Alpha",
       [](GameObject* o, float& v) {
         // Alpha reads its start through the getter, so the storage needs a start value that
         // differs from the 0.7 it ends on.
         v = 3.3f;
         return Tween::Alpha(o, 0.7f, 0.37f, [&v] { return v; }, [&v](float x) { v = x; });
       },
       driven, Vector3(0.7f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = Make(c.name);
    o->transform.localPosition = home;
    o->transform.localScale = home;
    float value = 0;
    bool completed = false;
    TweenHandle h = c.start(o, value).SetEase(c.ease).OnComplete([&] { completed = true; });
    // Twelve frames reach 0.2 s of the 0.37 s, so the tween is still moving. The second twelve
    // reach 0.4 s, past the end.
    Run(0.2);
    EXPECT_NE(c.read(o, value), c.expected) << "still under way";
    EXPECT_TRUE(h.IsActive());
    Run(0.2);
    // Exact equality on purpose: interpolating with a factor of 1 would miss these values by a
    // rounding error, so the last frame has to write the end value itself.
    EXPECT_EQ(c.read(o, value), c.expected) << FormatVector(c.read(o, value));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tween::IsTweening(o));
  }
}

// Checks each curve twice: as a bare function, within a small tolerance at its end, and through a
// real tween, where the final value must be exact.
TEST_F(TweenTest, EveryEaseEndsExactly) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InExpo, Ease::OutExpo,
                 Ease::InOutExpo, Ease::InBack, Ease::OutBack, Ease::InOutBack, Ease::Spring, Ease::Punch}) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_FLOAT_EQ(EvaluateEase(e, 0), 0);
    EXPECT_NEAR(EvaluateEase(e, 1), EaseEnd(e), 1e-6);
    GameObject* o = Make();
    o->transform.localPosition.y = kFrom;
    Tween::MoveLocalY(o, kTo, 0.37f).SetEase(e);
    Run(0.4);
    // Punch is the one curve here that ends where it started.
    EXPECT_EQ(o->transform.localPosition.y, e == Ease::Punch ? kFrom : kTo);
  }
}

TEST_F(TweenTest, CurvesHaveTheirKnownMidpointsAndTheDefaultIsExponentialEaseOut) {
  // Exponential ease-out is 1 - 2^(-10t), so halfway it gives 1 - 2^-5 = 0.96875. The quadratic
  // rows follow the same way: 2 * 0.25 * 0.25 = 0.125 and 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutExpo, 0.5f), 1 - 1.0f / 32);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::Linear, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0) << "back eases pull away first";
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1);

  GameObject* o = Make();
  Tween::MoveLocalY(o, 100, 1.0f);  // no ease given
  Run(0.5, 0.25);
  // Two quarter-second frames are half the duration: 100 * 0.96875 = 96.875. Linear ease would
  // give 50, so this pins down the default.
  EXPECT_NEAR(o->transform.localPosition.y, 96.875f, 1e-3);
}

// The "ease" prefix is optional, as "easeOutExpo" and "OutBack" show. An unknown name gives
// nullopt and not some default, which leaves the choice of a fallback to the caller.
TEST_F(TweenTest, ParsesTheCommonEaseAndLoopNames) {
  EXPECT_EQ(ParseEase("easeOutExpo"), Ease::OutExpo);
  EXPECT_EQ(ParseEase("easeInOutSine"), Ease::InOutSine);
  EXPECT_EQ(ParseEase("linear"), Ease::Linear);
  EXPECT_EQ(ParseEase("spring"), Ease::Spring);
  EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
  EXPECT_EQ(ParseEase("punch"), Ease::Punch);
  EXPECT_EQ(ParseEase("bouncy"), std::nullopt);
  EXPECT_EQ(ParseLoopType("pingPong"), LoopType::PingPong);
  EXPECT_EQ(ParseLoopType("loop"), LoopType::Loop);
  EXPECT_EQ(ParseLoopType("none"), LoopType::None);
  EXPECT_EQ(ParseLoopType("sideways"), std::nullopt);
}

TEST_F(TweenTest, EndsOnTheFirstFrameItsTimeIsUpLikeADelayedCall) {
  GameObject* o = Make();
  bool done = false;
  Tween::MoveLocalX(o, 1, 0.5f).OnComplete([&] { done = true; });
  // Half a second is thirty frames. Thirty additions of 1/60 need not sum to exactly 0.5, yet the
  // end must come on the thirtieth frame and not slip to the next.
  engine.RunFrames(29);
  EXPECT_FALSE(done);
  engine.RunFrames(1);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, DelayHoldsTheStartAndSetFromPlacesTheTargetAtOnce) {
  GameObject* plain = Make("plain");
  GameObject* from = Make("from");
  plain->transform.localPosition.x = 4;
  from->transform.localPosition.x = 4;
  Tween::MoveLocalX(plain, 8, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  // SetFrom writes the start value to the object straight away, before any frame and in spite of
  // the delay; the tween without it leaves its object alone until the delay is over.
  Tween::MoveLocalX(from, 4, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).SetFrom(-996.0f);
  EXPECT_EQ(from->transform.localPosition.x, -996) << "a from-tween waits at its start";
  Run(0.25, 0.25);
  EXPECT_EQ(plain->transform.localPosition.x, 4);
  EXPECT_EQ(from->transform.localPosition.x, -996);
  EXPECT_TRUE(Tween::IsTweening(plain)) << "waiting counts as tweening";
  // Now 0.75 s in, which is halfway through the motion: 4 to 8 gives 6, and -996 to 4 gives -496.
  Run(0.5, 0.25);  // 0.25 s into the motion
  EXPECT_FLOAT_EQ(plain->transform.localPosition.x, 6);
  EXPECT_FLOAT_EQ(from->transform.localPosition.x, -496);
  Run(0.25, 0.25);
  EXPECT_EQ(plain->transform.localPosition.x, 8);
  EXPECT_EQ(from->transform.localPosition.x, 4);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  GameObject* o = Make();
  Tween::MoveLocalY(o, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  o->transform.localPosition.y = 6;  // moved by something else during the wait
  // Half the motion has run from the 6 found when the delay ended, giving 8. A start value read at
  // creation would have been 0 and given 5.
  Run(0.75, 0.25);
  EXPECT_FLOAT_EQ(o->transform.localPosition.y, 8);
}

TEST_F(TweenTest, LoopAndPingPongPositionsAndCounts) {
  struct Case {
    LoopType loop;
    // For PingPong one count is a trip there and back, so a count of 1 with a 1 s duration takes 2
    // s and ends at the start. For Loop a count is one pass, ending on the target. -1 repeats
    // without end.
    int count;
    std::vector<std::pair<double, float>> samples;  // time since start, local x
    double endsAt;                                  // < 0: never
    float endValue;
  };
  const std::vector<Case> cases{
      {LoopType::None, 1, {{0.25, 2.5f}, {0.75, 7.5f}}, 1.0, 10},
      {LoopType::Loop, 2, {{0.25, 2.5f}, {1.25, 2.5f}, {1.75, 7.5f}}, 2.0, 10},
      {LoopType::PingPong, 1, {{0.5, 5}, {1.0, 10}, {1.25, 7.5f}, {1.75, 2.5f}}, 2.0, 0},
      {LoopType::PingPong, 2, {{1.25, 7.5f}, {2.25, 2.5f}, {3.75, 2.5f}}, 4.0, 0},
      {LoopType::PingPong, -1, {{0.25, 2.5f}, {1.75, 2.5f}, {9.75, 2.5f}}, -1, 0},
      {LoopType::Loop, -1, {{0.25, 2.5f}, {7.75, 7.5f}}, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << static_cast<int>(c.loop) << " x" << c.count);
    GameObject* o = Make();
    int completions = 0;
    TweenHandle h = Tween::MoveLocalX(o, 10, 1.0f).SetEase(Ease::Linear).SetLoop(c.loop, c.count).OnComplete([&] {
      ++completions;
    });
    double now = 0;
    for (auto [at, x] : c.samples) {
      // Run takes the time since the last sample, so samples must be in ascending order and
      // multiples of the 0.25 s step.
      Run(at - now, 0.25);
      now = at;
      EXPECT_NEAR(o->transform.localPosition.x, x, 1e-4) << "at " << at;
    }
    EXPECT_EQ(completions, 0);
    if (c.endsAt < 0) {
      // Eighty more frames carry the endless tween through many laps, none of which may count as a
      // completion. The cancel matters because the callback refers to a local of this loop pass.
      Run(20, 0.25);
      EXPECT_TRUE(h.IsActive());
      EXPECT_EQ(completions, 0);
      h.Cancel();
      continue;
    }
    // Stops one frame short of the end, then takes that frame alone, so the tween is caught both
    // before and after it finishes. If the last sample was already one step short, this runs no
    // frames.
    Run(c.endsAt - 0.25 - now, 0.25);
    EXPECT_TRUE(h.IsActive());
    Run(0.25, 0.25);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(o->transform.localPosition.x, c.endValue);
    // An extra second after the end shows that completion is reported once and not again.
    Run(1, 0.25);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  GameObject* game = Make("game");
  GameObject* real = Make("real");
  engine.SetTimeScale(0);
  Tween::MoveLocalX(game, 10, 0.5f);
  Tween::MoveLocalX(real, 10, 0.5f).SetIgnoreTimeScale(true);
  bool called = false;
  // A delayed call has no ignore flag set here, so it counts game time and stays frozen with the
  // first tween.
  Tween::DelayedCall(0.1f, [&] { called = true; });
  Run(1);
  EXPECT_EQ(game->transform.localPosition.x, 0);
  EXPECT_EQ(real->transform.localPosition.x, 10);
  EXPECT_FALSE(called);
  engine.SetTimeScale(1);
  Run(0.5);
  EXPECT_EQ(game->transform.localPosition.x, 10);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, StopHaltsAnObjectsTweensWhereTheyStand) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  bool aDone = false, bDone = false;
  Tween::MoveLocalX(a, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { aDone = true; });
  Tween::Scale(a, Vector3(3), 1.0f).SetDelay(0.8f);
  Tween::MoveLocalX(b, 10, 1.0f).OnComplete([&] { bDone = true; });
  Run(0.5, 0.25);
  // The count includes the scale tween, which is still waiting out its delay; that is why the
  // object's scale stays at 1 below.
  EXPECT_EQ(Tween::Stop(a), 2);
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_TRUE(Tween::IsTweening(b));
  Run(2, 0.25);
  EXPECT_FLOAT_EQ(a->transform.localPosition.x, 5);
  EXPECT_EQ(a->transform.localScale, Vector3(1));
  EXPECT_FALSE(aDone);
  EXPECT_TRUE(bDone);
}

TEST_F(TweenTest, CancelByIdEndsOnlyThatTween) {
  GameObject* o = Make();
  TweenHandle x = Tween::MoveLocalX(o, 10, 1.0f);
  Tween::MoveLocalY(o, 10, 1.0f);
  // The first call finds the tween and ends it, the second finds nothing under that ID and says
  // so. No frame has run yet, so x stays at 0.
  EXPECT_TRUE(Tween::Cancel(x.id()));
  EXPECT_FALSE(Tween::Cancel(x.id()));
  Run(1.5);
  EXPECT_EQ(o->transform.localPosition.x, 0);
  EXPECT_EQ(o->transform.localPosition.y, 10);
}

// A picture-like component, to fade through the component overload.
class Fadeable : public Component {
  DS_COMPONENT(Fadeable)
 public:
  float a = 1;
  // Counts the calls to SetAlpha, so a test can tell that a fade really reached the component.
  int writes = 0;
  float alpha() const { return a; }
  void SetAlpha(float v) {
    a = v;
    ++writes;
  }
};

struct Tint {
  float r = 1, a = 1;
};
// Has no alpha accessors, only a color with an a field, which is the other shape the component
// overload of Tween::Alpha must handle.
class Label : public Component {
  DS_COMPONENT(Label)
 public:
  Tint color;
};

TEST_F(TweenTest, DestroyedTargetsAreDroppedSilently) {
  GameObject* o = Make("doomed");
  bool called = false;
  Tween::MoveLocalX(o, 10, 1.0f).OnComplete([&] { called = true; });
  Tween::DelayedCall(o, 0.5f, [&] { called = true; });
  GameObject* holder = Make("holder");
  auto* pic = holder->AddComponent<Fadeable>();
  Tween::Alpha(pic, 0, 1.0f).OnComplete([&] { called = true; });
  // Twenty-nine frames leave the half-second call one frame short of due.
  engine.RunFrames(29);
  engine.Destroy(o);  // the delayed call falls due in the frame that removes the object
  // Copied before the component is destroyed, because pic must not be read after that. A count of
  // at least one proves the fade was running and had something to drop.
  int writesBefore = pic->writes;
  // Only the component goes; its holder lives on. The fade must therefore be tied to the
  // component, or IsTweening(holder) would still be true.
  engine.Destroy(pic);
  Run(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tween::System().activeCount(), 0);
  EXPECT_FALSE(Tween::IsTweening(holder));
  EXPECT_GE(writesBefore, 1);
}

TEST_F(TweenTest, AlphaFadesPicturesAndLabels) {
  GameObject* o = Make();
  auto* pic = o->AddComponent<Fadeable>();
  auto* label = o->AddComponent<Label>();
  Tween::Alpha(pic, 0, 0.5f).SetEase(Ease::Linear);
  Tween::Alpha(label, 0.25f, 0.0f);  // at once
  Run(0.25);
  EXPECT_EQ(label->color.a, 0.25f);
  EXPECT_NEAR(pic->a, 0.5f, 1e-4);
  Run(0.25);
  EXPECT_EQ(pic->a, 0);
}

TEST_F(TweenTest, SpringOvershootsThenSettlesExactly) {
  GameObject* o = Make();
  Tween::MoveLocalY(o, 1, 1.0f).SetEase(Ease::Spring);
  float highest = 0;
  bool cameBack = false;
  // Seventy frames last about 1.17 s, enough to see the one-second tween end and stay put.
  for (int i = 0; i < 70; ++i) {
    engine.Frame(kFrame);
    float y = o->transform.localPosition.y;
    // Compares with the peak of earlier frames: after a peak of 1.2, a y below 1.15 counts as
    // having come back.
    if (highest > 1.05f && y < highest - 0.05f) cameBack = true;
    highest = std::max(highest, y);
  }
  EXPECT_GT(highest, 1.1f);
  EXPECT_TRUE(cameBack);
  EXPECT_EQ(o->transform.localPosition.y, 1);
}

TEST_F(TweenTest, PunchKicksByItsAmplitudeBothWaysAndReturns) {
  GameObject* o = Make();
  Tween::PunchScale(o, {0, 0.5f, 0}, 0.2f);
  float top = 1, bottom = 1;
  // Thirteen quarter frames cover about 0.054 s of the 0.2 s, so both the first kick up and the
  // swing below the start must fall within the first 27 percent. Whole frames would be too coarse
  // to catch the peak.
  for (int i = 0; i < 13; ++i) {
    engine.Frame(kFrame / 4);
    top = std::max(top, o->transform.localScale.y);
    bottom = std::min(bottom, o->transform.localScale.y);
  }
  Run(0.2);
  EXPECT_NEAR(top, 1.5f, 0.05f);
  EXPECT_LT(bottom, 0.9f);
  EXPECT_EQ(o->transform.localScale, Vector3(1));
}

TEST_F(TweenTest, TweensStartedOrStoppedInsideCallbacksAreSafe) {
  GameObject* o = Make();
  std::vector<std::string> order;
  Tween::MoveLocalX(o, 1, 0.25f).OnComplete([&] {
    order.push_back("x done");
    // Adds to the system's list while it is in the middle of updating it; a reference into the
    // list kept across the callback could be left dangling.
    for (int i = 0; i < 50; ++i) Tween::MoveLocalZ(Make("extra"), 1, 0.1f);  // grows the list
    Tween::MoveLocalY(o, 2, 0.25f).OnComplete([&] { order.push_back("y done"); });
  });
  GameObject* other = Make("other");
  Tween::MoveLocalX(other, 1, 10.0f);
  Tween::DelayedCall(0.25f, [&] {
    order.push_back("stop other");
    Tween::Stop(other);
  });
  Run(1);
  // The first two fall due in the same frame and run in the order they were started. The y tween
  // starts only inside the first callback, so it ends about a quarter second later.
  EXPECT_EQ(order, (std::vector<std::string>{"x done", "stop other", "y done"}));
  EXPECT_EQ(o->transform.localPosition, Vector3(1, 2, 0));
  EXPECT_FALSE(Tween::IsTweening(other));
  EXPECT_EQ(Tween::System().activeCount(), 0);
}

TEST_F(TweenTest, OwnerlessTweensEndWithTheScenePersistentOwnersKeepTheirs) {
  engine.RegisterScene("A", 0, [](Engine&) {});
  engine.RegisterScene("B", 1, [](Engine&) {});
  GameObject* keeper = Make("keeper");
  engine.DontDestroyOnLoad(keeper);
  bool loose = false, kept = false;
  // No owner is given, so this call belongs to the scene and is dropped when B loads. The next one
  // is owned by an object that outlives the change.
  Tween::DelayedCall(0.5f, [&] { loose = true; });
  Tween::DelayedCall(keeper, 0.5f, [&] { kept = true; });
  engine.LoadScene("B");
  Run(1);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(kept);
}

TEST_F(TweenTest, NullTargetIsRefusedWithAnErrorLine) {
  // Empties the captured log so that a line from an earlier test cannot satisfy the check at the
  // end.
  LogCapture::Clear();
  TweenHandle h = Tween::MoveLocalY(nullptr, 1, 1);
  // ID 0 marks the empty handle; the chained setters must accept it, so callers need not test the
  // result before adjusting it.
  EXPECT_EQ(h.id(), 0u);
  EXPECT_FALSE(h.IsActive());
  h.SetEase(Ease::Linear).SetDelay(1);  // harmless on the empty handle
  EXPECT_TRUE(LogCapture::Contains("Tween.MoveLocalY: no object"));
}

}  // namespace
}  // namespace ds
