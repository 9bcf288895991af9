// One physics step of a busy street: a few hundred loose objects on the ground among a thousand
// static props, with the player's body moved by its transform every step (as the controller
// does). Measured once with the loose objects resting where they landed and once with every body
// thrown up again every half second, which is the case a rampage produces.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {

struct Street {
  ds::Engine engine;
  ds::PhysicsSystem& physics = ds::PhysicsSystem::Ensure(engine);
  ds::GameObject* player = nullptr;
  std::vector<ds::Rigidbody*> bodies;

  explicit Street(int loose) {
    ds::GameObject* ground = engine.CreateObject("ground");
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->AddComponent<ds::BoxCollider>()->size = {400, 1, 400};
    for (int i = 0; i < 1000; ++i) {
      ds::GameObject* prop = engine.CreateObject("prop");
      prop->transform.localPosition = {float(i % 40) * 8 - 160, 1, float(i / 40) * 8 - 100};
      prop->AddComponent<ds::BoxCollider>()->size = {1, 2, 1};
    }
    for (int i = 0; i < loose; ++i) {
      ds::GameObject* o = engine.CreateObject("crate");
      o->transform.localPosition = {float(i % 20) * 2 - 20, 0.5f + float(i / 100) * 1.01f, float(i / 20 % 5) * 2};
      o->AddComponent<ds::BoxCollider>();
      bodies.push_back(o->AddComponent<ds::Rigidbody>());
    }
    player = engine.CreateObject("player");
    player->transform.localPosition = {0, 1.5f, -20};
    player->AddComponent<ds::CapsuleCollider>()->height = 3;
    player->AddComponent<ds::Rigidbody>()->constraints = ds::RigidbodyConstraints::FreezeRotation;
    engine.RunFrames(240);
  }

  void Step() {
    player->transform.localPosition.x += 0.05f;
    physics.PhysicsStep(1.0 / 60.0);
  }
};

void BM_PhysicsStepResting(benchmark::State& state) {
  Street street(static_cast<int>(state.range(0)));
  for (auto _ : state) street.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepResting)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAllAwake(benchmark::State& state) {
  Street street(static_cast<int>(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    if (n++ % 30 == 0) {
      state.PauseTiming();
      for (ds::Rigidbody* rb : street.bodies) rb->velocity += ds::Vector3{0.5f, 3, -0.5f};
      state.ResumeTiming();
    }
    street.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepAllAwake)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
