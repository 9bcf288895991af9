/*
 * Steps an engine frame by frame and checks what animators, clip players and sound sources report.
 * `Run` turns seconds into frames at 60 a second, so positions and sound lengths are compared
 * after a known number of steps. `Read` fetches fields by name through the type registry, which
 * tests the reflected view beside the direct calls. Sounds go to a silent output that records each
 * start and counts stops, so volumes and repeats can be checked without a device.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace ds {
namespace {

class AnimationAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { LogCapture::Clear(); }
  // The global volume is static and one test leaves it at 0, so it is put back for the tests that
  // follow.
  void TearDown() override { AudioListener::volume = 1; }
  // Adding 0.5 rounds to the nearest frame: 0.45 s gives 27 frames even if the product comes out
  // slightly below 27.
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
  // A missing field fails the test, but EXPECT does not leave the function, so the return checks
  // the pointer again and hands back an empty value.
  template <class T>
  static ds::Value Read(T* component, const char* field) {
    const FieldInfo* f = TypeRegistry::Register<T>().Field(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->get(component) : ds::Value();
  }
  SilentAudioOutput& out() { return *AudioSystem::Of(engine).silent(); }
  Engine engine;
};

TEST_F(AnimationAudioTest, TriggersStayUntilConsumedOrReset) {
  auto* anim = engine.CreateObject("person")->AddComponent<Animator>();
  EXPECT_FALSE(anim->IsTriggerSet("DieAnim"));
  anim->SetTrigger("DieAnim");
  Run(1);
  EXPECT_TRUE(anim->IsTriggerSet("DieAnim")) << "looking does not consume, nor does time";
  EXPECT_TRUE(anim->ConsumeTrigger("DieAnim"));
  EXPECT_FALSE(anim->ConsumeTrigger("DieAnim"));
  EXPECT_FALSE(anim->IsTriggerSet("DieAnim"));

  anim->SetTrigger("CurrentAnimationtrig");
  anim->ResetTrigger("CurrentAnimationtrig");
  EXPECT_FALSE(anim->IsTriggerSet("CurrentAnimationtrig"));
  anim->SetTrigger("CurrentAnimationtrig");
  // Counts how often the trigger was set, not whether it is set now: the one taken back by
  // `ResetTrigger` still counts, giving 2.
  EXPECT_EQ(anim->triggerCount("CurrentAnimationtrig"), 2);
  EXPECT_EQ(anim->triggerCount("DieAnim"), 1);
  EXPECT_EQ(std::get<std::string>(Read(anim, "lastTrigger").v), "CurrentAnimationtrig");
}

TEST_F(AnimationAudioTest, ParametersAreTypedAndReadAsOneText) {
  auto* anim = engine.CreateObject("dino")->AddComponent<Animator>();
  anim->SetInteger("AnimCount", 2);
  anim->SetBool("Grounded", true);
  anim->SetFloat("Blend", 0.5f);
  anim->SetTrigger("Jump");
  EXPECT_EQ(anim->GetInteger("AnimCount"), 2);
  EXPECT_EQ(anim->GetInteger("Missing"), 0);
  EXPECT_TRUE(anim->GetBool("Grounded"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Blend"), 0.5f);

  anim->SetFloat("AnimCount", 1.5f);  // wrong kind: refused
  EXPECT_TRUE(LogCapture::Contains("parameter 'AnimCount' is an int, not a float"));
  EXPECT_EQ(anim->GetInteger("AnimCount"), 2);

  const OpInfo* set = TypeRegistry::Register<Animator>().Op("SetInteger");
  ASSERT_NE(set, nullptr);
  const ds::Value args[] = {std::string("AnimCount"), 1};
  set->call(anim, args);
  // The names come out in alphabetical order, not in the order they were set, and a waiting
  // trigger reads as true. `AnimCount=1` shows that the call by name took effect.
  EXPECT_EQ(std::get<std::string>(Read(anim, "parameters").v), "AnimCount=1 Blend=0.5 Grounded=true Jump=true");

  anim->SetEnabled(false);
  EXPECT_EQ(std::get<bool>(Read(anim, "enabled").v), false);
}

class PlayerTest : public AnimationAudioTest {
 protected:
  void SetUp() override {
    AnimationAudioTest::SetUp();
    player = engine.CreateObject("animal")->AddComponent<AnimationPlayer>();
    player->AddClip("WalkNew", 1.0f);
    player->AddClip("RunNew", 0.8f);
    // The last argument turns looping off, so this clip can finish; the other two wrap around.
    player->AddClip("DieNew", 1.0f, false);
  }
  AnimationPlayer* player = nullptr;
};

TEST_F(PlayerTest, CrossFadeBlendsBothClipsThenEndsOnTheTarget) {
  ASSERT_TRUE(player->Play("WalkNew"));
  Run(0.5);
  EXPECT_NEAR(player->normalizedTime(), 0.5, 1e-4);
  ASSERT_TRUE(player->CrossFade("RunNew", 0.25f));
  // 0.1 s into a fade of 0.25 s, so the weight lies between 0 and 1 and both clips count as
  // playing.
  Run(0.1);
  EXPECT_EQ(player->currentClip(), "RunNew");
  EXPECT_TRUE(player->IsPlaying("RunNew"));
  EXPECT_TRUE(player->IsPlaying("WalkNew")) << "the old clip plays on while it fades";
  EXPECT_GT(player->weight(), 0);
  EXPECT_LT(player->weight(), 1);
  Run(0.3);
  EXPECT_FALSE(player->IsPlaying("WalkNew"));
  EXPECT_TRUE(player->IsPlaying("RunNew"));
  EXPECT_EQ(player->weight(), 1);
  // The new clip has run since the fade began, not since it ended: 0.1 + 0.3 = 0.4 s of its 0.8 s,
  // so half way.
  EXPECT_NEAR(player->normalizedTime(), 0.4 / 0.8, 1e-4);
  EXPECT_EQ(std::get<std::string>(Read(player, "clip").v), "RunNew");
}

// Starts a clip from its own update, which the engine runs before the player's.
class Starter : public Component {
  DS_COMPONENT(Starter)
 public:
  AnimationPlayer* player = nullptr;
  int startOnFrame = 0;
  void Update() override {
    if (engine().frameCount() == startOnFrame) player->Play("RunNew");
  }
};

TEST_F(PlayerTest, AClipStartedDuringAFrameFirstMovesOnTheNext) {
  GameObject* early = engine.CreateObject("early");
  auto* starter = early->AddComponent<Starter>();
  AnimationPlayer* later = engine.CreateObject("later")->AddComponent<AnimationPlayer>();
  later->AddClip("RunNew", 1.0f);
  starter->player = later;
  // The clip starts inside the second frame, so after two frames it still stands at 0, and after
  // the third at one sixtieth of its 1 s length.
  starter->startOnFrame = 2;
  engine.RunFrames(2);
  EXPECT_TRUE(later->IsPlaying("RunNew"));
  EXPECT_EQ(later->normalizedTime(), 0);
  engine.RunFrames(1);
  EXPECT_NEAR(later->normalizedTime(), 1.0 / 60, 1e-6);
}

TEST_F(PlayerTest, OneShotClipsStopAtTheirEndLoopsWrapUnknownNamesAreRefused) {
  player->speed = 2;
  player->Play("WalkNew");
  Run(1.25);  // two and a half clip lengths at double speed
  EXPECT_TRUE(player->IsPlaying("WalkNew"));
  EXPECT_NEAR(player->normalizedTime(), 0.5, 1e-4);

  player->speed = 1;
  player->Play("DieNew");
  Run(0.9);
  EXPECT_TRUE(player->isPlaying());
  Run(0.2);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->currentClip(), "DieNew");
  // After 1.1 s the clip holds its end at 1 and stays the current one; a looping clip would have
  // wrapped to 0.1.
  EXPECT_EQ(player->normalizedTime(), 1);

  // An unknown name is turned down before anything changes, so the finished clip is still the
  // current one below.
  EXPECT_FALSE(player->Play("FlyNew"));
  EXPECT_FALSE(player->CrossFade("FlyNew", 0.2f));
  EXPECT_TRUE(LogCapture::Contains("AnimationPlayer.Play on animal: no clip named 'FlyNew'"));
  EXPECT_EQ(player->currentClip(), "DieNew");

  player->Play("DieNew");  // a finished clip starts over
  Run(0.5);
  EXPECT_TRUE(player->IsPlaying("DieNew"));
}

class SoundTest : public AnimationAudioTest {
 protected:
  AudioSource* Source(const char* name, float length, bool loop = false) {
    auto* s = engine.CreateObject(name)->AddComponent<AudioSource>();
    // The clip is named after its source, "tree" giving "treeClip", so the output's records tell
    // it from one-shots.
    s->clip = {std::string(name) + "Clip", length};
    s->loop = loop;
    return s;
  }
};

TEST_F(SoundTest, ASoundStopsAfterItsLengthOfGameTime) {
  AudioSource* s = Source("hit", 0.5f);
  s->Play();
  Run(0.45);
  EXPECT_TRUE(s->isPlaying());
  // Frames go on running at time scale 0, but no game time passes: only 0.45 s and the later 0.1 s
  // count towards the 0.5 s length.
  engine.SetTimeScale(0);
  Run(2);
  EXPECT_TRUE(s->isPlaying()) << "a paused game holds its sounds";
  engine.SetTimeScale(1);
  Run(0.1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(std::get<bool>(Read(s, "isPlaying").v), false);
}

TEST_F(SoundTest, ALoopKeepsGoingAndClearingLoopLetsThePassFinish) {
  AudioSource* s = Source("animal", 1.0f, true);
  s->Play();
  Run(2.5);
  EXPECT_TRUE(s->isPlaying());
  // After 2.5 s the third pass is half done, with 0.5 s left: 0.4 s more does not finish it, 0.6 s
  // does.
  s->loop = false;
  Run(0.4);
  EXPECT_TRUE(s->isPlaying());
  Run(0.2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SoundTest, GlobalVolumeScalesWhatIsStarted) {
  AudioSource* s = Source("menu", 0.2f);
  s->volume = 0.8f;
  AudioListener::volume = 0.5f;
  s->Play();
  AudioListener::volume = 0;
  s->PlayOneShot({"click", 0.1f});
  ASSERT_EQ(out().started.size(), 2u);
  // The volumes are multiplied when the sound starts, 0.8 x 0.5 = 0.4; setting the global volume
  // to 0 afterwards leaves this record alone.
  EXPECT_FLOAT_EQ(out().started[0].volume, 0.4f);
  EXPECT_EQ(out().started[1].volume, 0);
  // The field is static, so it is read with no component at all.
  ds::Value v = TypeRegistry::Register<AudioListener>().Field("volume")->get(nullptr);
  EXPECT_EQ(v.number(), 0);
}

TEST_F(SoundTest, PlayCountSeesEveryStartOneShotsLeaveIsPlayingAlone) {
  AudioSource* s = Source("tree", 0.3f);
  s->PlayOneShot({"fall", 1.0f});
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  s->Play();  // restarts
  // One one-shot and two calls of `Play` make 3; the restart counts as a start of its own.
  EXPECT_EQ(s->playCount, 3);
  EXPECT_EQ(std::get<int>(Read(s, "playCount").v), 3);
  EXPECT_EQ(out().CountOf("fall"), 1);
  EXPECT_EQ(out().CountOf("treeClip"), 2);
  EXPECT_TRUE(out().started[0].oneShot);

  auto* empty = engine.CreateObject("mute")->AddComponent<AudioSource>();
  // The source has no clip, so nothing starts and the count stays at 0.
  empty->Play();
  EXPECT_EQ(empty->playCount, 0);

  int stops = out().stops;
  // Deactivating the object ends its sound with exactly one stop, measured against the count taken
  // just before.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(out().stops, stops + 1);
}

TEST_F(SoundTest, PlayOnAwakeStartsWhenTheSceneShowsTheSource) {
  AudioSource* s = nullptr;
  {
    // The component is added before its clip and flag are set, so the source must not wake until
    // the scope closes; by then both are in place and the sound starts once.
    Engine::BuildScope scope(engine);
    s = engine.CreateObject("ambience")->AddComponent<AudioSource>();
    s->clip = {"wind", 4};
    s->playOnAwake = true;
  }
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playCount, 1);
}

}  // namespace
}  // namespace ds
