// Interface motion components and the screen-size adapters.
#include <gtest/gtest.h>

#include <vector>

#include "menu/ButtonClickEffect.h"
#include "menu/GUIFixerArray.h"
#include "menu/GUIFixerNew.h"
#include "menu/RandomButtonsTween.h"
#include "menu/TextSizer.h"
#include "menu/TextUPtween.h"
#include "menu/Text_Up.h"
#include "menu/UITween.h"
#include "menu/pingPongMove.h"
#include "menu/register_menu_types.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace ds {
namespace {

// Steps a fresh engine through 1/60 s frames and reads scales, positions and colours at chosen
// moments to check the menu's motion components and screen adapters. Times are absolute: each test
// gets its own engine starting at zero, so the steps within a test must ask for growing times.
// Objects are built first, the list and reference fields are filled in, and only then do frames
// run.
class MotionEffects : public ::testing::Test {
 protected:
  void SetUp() override { RegisterMenuTypes(); }
  /// Runs 1/60 s frames until game time reaches `t`.
  void RunUntil(double t) {
    while (engine.time() < t - 1e-6) engine.Frame(1.0 / 60);
  }
  Engine engine;
  // Must stay declared after engine: members are initialised in declaration order, and Ensure
  // needs a constructed engine.
  InputSystem& input = InputSystem::Ensure(engine);
};

TEST_F(MotionEffects, UITweenPopsButtonsInOneAfterAnotherAndHidingLeavesThemAtZero) {
  GameObject* panel = nullptr;
  std::vector<GameObject*> b;
  {
    // The buttons join the list only after the component is added, so the whole set-up sits in one
    // build scope that closes before the first frame.
    Engine::BuildScope scope(engine);
    panel = engine.CreateObject("Panel");
    auto* tween = panel->AddComponent<UITween>();
    for (int i = 0; i < 3; ++i) {
      b.push_back(engine.CreateObject("B" + std::to_string(i), panel));
      tween->buttons.emplace_back(b.back());
    }
  }
  auto x = [&](int i) { return b[static_cast<std::size_t>(i)]->transform.localScale.x; };

  // The moments fit starts about 0.1 s apart: at 0.05 only the first button has begun, at 0.15 the
  // second has too, and they reach full size by 0.5, 0.6 and 0.7.
  RunUntil(0.05);
  EXPECT_GT(x(0), 0);
  EXPECT_EQ(x(1), 0);
  EXPECT_EQ(x(2), 0);
  RunUntil(0.15);
  EXPECT_GT(x(1), 0);
  EXPECT_EQ(x(2), 0);
  RunUntil(0.5);
  EXPECT_FLOAT_EQ(x(0), 1);
  EXPECT_LT(x(1), 0.99f);
  RunUntil(0.6);
  EXPECT_FLOAT_EQ(x(1), 1);
  EXPECT_LT(x(2), 0.99f);
  RunUntil(0.7);
  EXPECT_FLOAT_EQ(x(2), 1);

  // Hidden half-way through a pop: every button stays at zero until the panel is shown again.
  panel->SetActive(false);
  panel->SetActive(true);
  // Showing the panel again at about 0.7 restarts the pops, so 0.8 is only some 0.1 s into them
  // and none has had time to finish.
  RunUntil(0.8);
  panel->SetActive(false);
  // Waits longer than a full run of pops, so a tween that outlived the hiding would have scaled
  // its button up by now.
  RunUntil(2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b[static_cast<std::size_t>(i)]->transform.localScale, Vec3::zero);
  panel->SetActive(true);
  RunUntil(3);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(x(i), 1);
}

TEST_F(MotionEffects, AdaptersSizeThePageToA1920By1200Screen) {
  input.SetScreenSize(1920, 1200);
  GameObject* ui = engine.CreateObject("UI");
  auto picture = [&](const char* name, GameObject* parent, Rect inset) {
    auto* p = engine.CreateObject(name, parent)->AddComponent<ScreenPicture>();
    p->pixelInset = inset;
    return p;
  };
  ScreenPicture* listed = picture("Listed", nullptr, {10, 20, 256, 128});  // listed, not below GUIObj
  ScreenPicture* below = picture("Below", picture("Panel", ui, {0, 0, 128, 64})->gameObject(), {0, 0, 64, 400});
  ScreenPicture* backdrop = picture("Backdrop", ui, {5, 5, 10, 10});
  backdrop->transform().localPosition = {0.3f, 0.4f, 2};
  Text* label = engine.CreateObject("Label", ui)->AddComponent<Text>();

  auto* fixer = engine.CreateObject("Fixer")->AddComponent<GUIFixerNew>();
  fixer->GUIObj = ui;
  fixer->Texts = {label};
  fixer->FullScreenTex = {backdrop};
  fixer->MyGUITextures = {listed};

  auto* sizer = engine.CreateObject("Sizer")->AddComponent<TextSizer>();
  Text* small = engine.CreateObject("Small")->AddComponent<Text>();
  sizer->Texts = {small};
  // The adapters' fields are set after AddComponent, so the sizing has to happen in this frame and
  // not while the components are added.
  engine.Frame(1.0 / 60);

  // Sizes grow by 1920 / 1280 = 1200 / 800 = 1.5, so 256 x 128 becomes 384 x 192, and the inset's
  // offset of 10, 20 is cleared.
  EXPECT_EQ(listed->pixelInset, (Rect{0, 0, 384, 192}));
  EXPECT_EQ(below->pixelInset, (Rect{0, 0, 96, 600}));
  // The backdrop also lies below GUIObj, but the full-screen rule wins: plain scaling would have
  // left it 15 x 15. Its x and y go to zero while z keeps its depth of 2.
  EXPECT_EQ(backdrop->pixelInset, (Rect{0, 0, 1920, 1200}));
  EXPECT_EQ(backdrop->transform().position(), Vector3(0, 0, 2));
  EXPECT_EQ(label->fontSize, 54);
  EXPECT_EQ(small->fontSize, 38);
  EXPECT_EQ(fixer->GUIObjs.size(), 3u);  // Panel, Below and Backdrop

  // Once per scene start: a later screen change is not followed.
  input.SetScreenSize(1280, 800);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(listed->pixelInset, (Rect{0, 0, 384, 192}));
}

TEST_F(MotionEffects, ScoreTextAppearsWhereTheHitIsSeenFliesOffAndIsRemoved) {
  GameObject* camObj = engine.CreateObject("Camera");
  camObj->tag = "MainCamera";
  Camera* cam = camObj->AddComponent<Camera>();
  GameObject* tmpl = engine.CreateObject("MainText2");
  tmpl->AddComponent<Text>()->color.a = 0;
  tmpl->AddComponent<TextUPtween>()->Is_Pos1 = true;
  // The copy must be switched on by TextUpClone2 itself, since it is made from a template that
  // stays hidden.
  tmpl->SetActive(false);
  auto* up = engine.CreateObject("TextUp")->AddComponent<Text_Up>();
  up->MainText2 = tmpl;
  EXPECT_EQ(Text_Up::myScript, up);

  const Vector3 hit{1, 2, 10};
  up->TextUpClone2(25, hit);
  ASSERT_TRUE(up->Clone2);
  GameObject* copy = up->Clone2.get();
  EXPECT_NE(copy, tmpl);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_FALSE(tmpl->activeSelf());
  Text* text = copy->GetComponent<Text>();
  EXPECT_EQ(text->text, "+25");
  // Whole-number division: 1280 / 35 gives 36.
  EXPECT_EQ(text->fontSize, 1280 / 35);
  // No frame has run since the call, so the copy must already be placed over the projected hit
  // point.
  const Vector3 seen = cam->WorldToScreenPoint(hit);
  auto centre = ScreenCentreOf(*copy);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, seen.x, 0.01);
  EXPECT_NEAR(centre->y, seen.y, 0.01);

  RunUntil(0.3);
  EXPECT_FLOAT_EQ(text->color.a, 1);  // shown at once
  RunUntil(1.1);
  centre = ScreenCentreOf(*copy);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 0.615 * 1280, 0.01);
  EXPECT_NEAR(centre->y, 0.9175 * 800, 0.01);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  RunUntil(5.1);
  // Clone2 turns false once the object is gone; the raw pointers copy and text must not be read
  // from here on.
  EXPECT_FALSE(up->Clone2);
}

TEST_F(MotionEffects, ButtonPunchIgnoresPressesWhileItRunsAndButtonsThatTakeNoHits) {
  GameObject* button = engine.CreateObject("Button");
  Image* img = button->AddComponent<Image>();
  auto* effect = button->AddComponent<ButtonClickEffect>();
  engine.Frame(1.0 / 60);

  effect->OnPointerDown({});
  EXPECT_TRUE(Tween::IsTweening(button));
  effect->OnPointerDown({});
  // The count covers the whole tween system, so it proves that the second press added nothing only
  // because no other tween runs in this test.
  EXPECT_EQ(Tween::System().activeCount(), 1);
  RunUntil(0.5);
  EXPECT_FALSE(Tween::IsTweening(button));
  EXPECT_EQ(button->transform.localScale, Vec3::one);

  // The earlier punch has ended, so only the switched-off raycast target can be what blocks this
  // press.
  img->raycastTarget = false;
  effect->OnPointerDown({});
  EXPECT_FALSE(Tween::IsTweening(button));
}

TEST_F(MotionEffects, RandomButtonPulsesAfterFourSecondsAndHidingResetsIt) {
  Random::InitState(7);
  GameObject* set = nullptr;
  std::vector<GameObject*> b;
  {
    Engine::BuildScope scope(engine);
    set = engine.CreateObject("Set");
    auto* r = set->AddComponent<RandomButtonsTween>();
    for (int i = 0; i < 3; ++i) {
      // Unlike the UITween buttons these have no parent, so hiding the set does not hide them: the
      // component itself must stop the pulse and restore the scale.
      b.push_back(engine.CreateObject("B" + std::to_string(i)));
      r->buttons.emplace_back(b.back());
    }
  }
  auto pulsing = [&] {
    int n = 0;
    for (GameObject* o : b) n += Tween::IsTweening(o) ? 1 : 0;
    return n;
  };
  RunUntil(3.9);
  EXPECT_EQ(pulsing(), 0);
  RunUntil(4.2);
  ASSERT_EQ(pulsing(), 1);
  GameObject* chosen = b[static_cast<std::size_t>(set->GetComponent<RandomButtonsTween>()->randomNum)];
  EXPECT_TRUE(Tween::IsTweening(chosen));
  EXPECT_GT(chosen->transform.localScale.x, 1);

  set->SetActive(false);
  // Checked without running a frame, so the reset has to happen during SetActive.
  EXPECT_EQ(pulsing(), 0);
  EXPECT_EQ(chosen->transform.localScale, Vec3::one);
}

TEST_F(MotionEffects, PingPongMoveWithFactorTwoRestsAtBothEnds) {
  GameObject* o = engine.CreateObject("Swing");
  o->transform.localPosition = {5, 0, 0};
  auto* move = o->AddComponent<pingPongMove>();
  move->factor = 2;
  // The ends are offsets from where the object stood: 5 - 5 = 0 and 5 + 5 = 10, hence the range
  // checked below.
  move->startPos = {-5, 0, 0};
  move->endPos = {5, 0, 0};
  int atStart = 0, atEnd = 0;
  for (int frame = 0; frame < 300; ++frame) {  // 5 s: more than one whole swing at speed 1.5
    engine.Frame(1.0 / 60);
    const float x = o->transform.localPosition.x;
    ASSERT_GE(x, 0);
    ASSERT_LE(x, 10);
    // Exact comparison is meant: a swing that merely touched its ends would match for a frame or
    // so, while more than ten matches show it being held there.
    atStart += x == 0 ? 1 : 0;
    atEnd += x == 10 ? 1 : 0;
  }
  EXPECT_GT(atStart, 10);
  EXPECT_GT(atEnd, 10);
}

}  // namespace
}  // namespace ds
