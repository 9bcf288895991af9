// Review findings: behaviours where a component does not yet do what the game needs. Each test
// builds the smallest set of objects that shows the fault and fails until the fault is mended.
#include <gtest/gtest.h>

#include <string>

#include "level/DinoRunUpgrade.h"
#include "platform/animation.h"
#include "platform/engine.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60;

// A dinosaur model on show plays its animation for stopAnimIn seconds each time it is shown, then
// holds still. This game's dinosaur models carry their animator on the rig below the model's root
// (the level builds them so, and Dino_Obj looks there), so that is the animator to stop.
TEST(DesignReview, DinoRunUpgradeStopsTheAnimatorOnTheModelsRig) {
  Engine engine;
  GameObject* model = engine.CreateObject("Dino");
  model->SetActive(false);
  auto* animator = engine.CreateObject("DinoRig", model)->AddComponent<Animator>();
  model->AddComponent<DinoRunUpgrade>()->stopAnimIn = 0.5f;
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE("showing " + std::to_string(show + 1));
    model->SetActive(true);
    EXPECT_TRUE(animator->enabled());
    engine.RunFrames(32, kFrame);
    EXPECT_FALSE(animator->enabled()) << "the model's animator still plays after stopAnimIn";
    model->SetActive(false);
  }
}

}  // namespace
}  // namespace ds
