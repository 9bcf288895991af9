// The living city headless.
// - BM_LivingFrame: level 19 fully alive (people, animals, vehicles, the train, agents) with the
//   dinosaur running a circle and pushing a prop every half second; each frame timed on its own
//   (median and 99th percentile), and in the same run two bare Bullet worlds holding the same
//   objects (statics asleep, the movers as kinematic bodies, the pushed props as bodies), each
//   stepped on its own, so the figures share the machine's mood. In the first (`bare_`, the
//   yardstick) every mover takes the pose its living twin has after the frame; in the second
//   (`lockstep_`) all movers go back and forth together (see BareWorld).
// - BM_WholeLevel: `dinostomp play` of a level, start to result page: game seconds per second.
// - BM_CityNavMesh: the city's mesh built at load against the baked one loaded.
// - BM_AgentsMoving: the crowd's step as the number of moving agents doubles, with no camera (every
//   agent steps every frame) and with a camera over the middle of the city (those far from it step
//   in turns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "app/play_command.h"
#include "bench_level.h"
#include "platform/camera.h"
#include "platform/navigation.h"
#include "platform/path_follower.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "world/PeopleRunning.h"
#include "world/RoamAnim1.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrame;

struct Spread {
  double median = 0, p99 = 0, mean = 0;
};

Spread Of(std::vector<double> us) {
  if (us.empty()) return {};
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double u : us) sum += u;
  return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)], sum / static_cast<double>(us.size())};
}

// Something in the level that moves every frame by itself.
bool Moves(const ds::GameObject& o) {
  return o.GetComponent<ds::PathFollower>() || o.GetComponent<ds::NavMeshAgent>() ||
         o.GetComponent<ds::PeopleRunning>() || o.GetComponent<ds::RoamAnim1>();
}

// The same collision objects in a world of Bullet's own: no components, no sync, no game. The
// movers are kinematic bodies, as Bullet would have them. They either follow the living level's
// movers, each taking the pose its living twin has after the frame (read outside the timing, so
// the bare step does exactly the motion the living step did), or all go 2.5 cm a step back and
// forth in lock-step (the yardstick first used: every mover leaves its broadphase bounds on the
// same steps, so two steps in three are cheap and the third costs five times as much). The bodies
// are those of the level when the measurement starts (the props pushed in its first second):
// props pushed while it runs fly about as bodies in the living level only, so if anything the
// bare world has less to do.
class BareWorld {
 public:
  enum class Motion { Mirrored, LockStep };

  BareWorld(ds::Engine& engine, Motion motion) : motion_(motion) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    for (const auto& ptr : engine.objects()) {
      const ds::GameObject& o = *ptr;
      if (o.destroyed() || !o.activeInHierarchy()) continue;
      const auto* box = o.GetComponent<ds::BoxCollider>();
      if (!box) continue;
      const ds::Vector3 scale = glm::abs(o.transform.lossyScale());
      const ds::Vector3 offset = box->center * scale;
      const ds::Vector3 half = glm::abs(box->size) * scale * 0.5f;
      auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      const bool body = o.GetComponent<ds::Rigidbody>() != nullptr, mover = !body && Moves(o);
      btRigidBody::btRigidBodyConstructionInfo info(body ? 1.f : 0.f, nullptr, shape.get());
      if (body) shape->calculateLocalInertia(1, info.m_localInertia);
      info.m_startWorldTransform = PoseOf(o, offset);
      auto rigid = std::make_unique<btRigidBody>(info);
      if (mover) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
        movers_.push_back({rigid.get(), ptr.get(), offset});
      }
      world_.addRigidBody(rigid.get());
      shapes_.push_back(std::move(shape));
      bodies_.push_back(std::move(rigid));
    }
    poses_.resize(movers_.size());
  }
  ~BareWorld() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  // Untimed: where each mover's living twin stands now.
  void Gather() {
    if (motion_ != Motion::Mirrored) return;
    for (std::size_t i = 0; i < movers_.size(); ++i) {
      const ds::GameObject* o = movers_[i].twin.get();
      poses_[i] = o && o->activeInHierarchy() ? PoseOf(*o, movers_[i].offset) : movers_[i].body->getWorldTransform();
    }
  }

  [[gnu::noinline]] void Step() {
    if (motion_ == Motion::Mirrored) {
      for (std::size_t i = 0; i < movers_.size(); ++i) movers_[i].body->setWorldTransform(poses_[i]);
    } else {
      const float dx = (++steps_ / 60) % 2 ? -0.025f : 0.025f;
      for (Mover& m : movers_) {
        btTransform t = m.body->getWorldTransform();
        t.getOrigin() += btVector3(dx, 0, 0);
        m.body->setWorldTransform(t);
      }
    }
    world_.stepSimulation(static_cast<btScalar>(kFrame), 0);
  }
  std::size_t objects() const { return bodies_.size(); }
  std::size_t movers() const { return movers_.size(); }

 private:
  struct Mover {
    btRigidBody* body;
    ds::Ref<ds::GameObject> twin;
    ds::Vector3 offset;
  };
  static btTransform PoseOf(const ds::GameObject& o, const ds::Vector3& offset) {
    const ds::Quaternion q = o.transform.rotation();
    const ds::Vector3 p = o.transform.position() + q * offset;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
  }

  Motion motion_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<Mover> movers_;
  std::vector<btTransform> poses_;
  int steps_ = 0;
};

void BM_LivingFrame(benchmark::State& state) {
  bench::RunningLevel level(static_cast<int>(state.range(0)));
  BareWorld bare(level.engine, BareWorld::Motion::Mirrored), lockStep(level.engine, BareWorld::Motion::LockStep);
  std::vector<double> living, stepped, lockStepped;
  auto since = [](Clock::time_point t) { return std::chrono::duration<double, std::micro>(Clock::now() - t).count(); };
  int i = 0;
  for (auto _ : state) {
    level.Prepare(++i);
    auto t = Clock::now();
    level.Frame();
    living.push_back(since(t));
    state.PauseTiming();
    bare.Gather();
    state.ResumeTiming();
    t = Clock::now();
    bare.Step();
    stepped.push_back(since(t));
    t = Clock::now();
    lockStep.Step();
    lockStepped.push_back(since(t));
  }
  const Spread l = Of(living), s = Of(stepped), k = Of(lockStepped);
  state.counters["living_median_us"] = l.median;
  state.counters["living_p99_us"] = l.p99;
  state.counters["living_mean_us"] = l.mean;
  state.counters["bare_median_us"] = s.median;
  state.counters["bare_p99_us"] = s.p99;
  state.counters["bare_mean_us"] = s.mean;
  state.counters["ratio_median"] = s.median > 0 ? l.median / s.median : 0;
  state.counters["ratio_p99"] = s.p99 > 0 ? l.p99 / s.p99 : 0;
  state.counters["lockstep_median_us"] = k.median;
  state.counters["lockstep_mean_us"] = k.mean;
  state.counters["ratio_lockstep_median"] = k.median > 0 ? l.median / k.median : 0;
  state.counters["objects"] = static_cast<double>(bare.objects());
  state.counters["movers"] = static_cast<double>(bare.movers());
  state.counters["agents"] = ds::NavigationSystem::Ensure(level.engine).activeAgents();
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_LivingFrame)->Arg(19)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  bool won = true;
  for (auto _ : state) {
    ds::PlayOptions options;
    options.level = static_cast<int>(state.range(0));
    std::ostringstream narration;
    std::vector<ds::PlayOutcome> outcome;
    const auto a = Clock::now();
    ds::RunPlay(options, narration, &outcome);
    wall += std::chrono::duration<double>(Clock::now() - a).count();
    simulated += outcome.at(0).simulated;
    won = won && outcome.at(0).won;
  }
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
  state.counters["won"] = won ? 1 : 0;
  state.counters["peak_rss_MB"] = bench::PeakResidentMegabytes();
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond)->Iterations(3);

using bench::City;

void BM_CityNavMeshBuiltAtLoad(benchmark::State& state) {
  City city;
  ds::Engine engine;
  ds::NavigationSystem& nav = ds::NavigationSystem::Ensure(engine);
  const ds::NavMeshSource source = ds::CityNavMeshSource(city.layout);
  const ds::NavMeshBuildSettings settings = ds::CityNavMeshSettings(city.layout);
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(nav.Build(source, settings, error));
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_CityNavMeshBuiltAtLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityNavMeshLoadedFromItsBake(benchmark::State& state) {
  City city;
  ds::Engine engine;
  ds::NavigationSystem& nav = ds::NavigationSystem::Ensure(engine);
  const std::string mesh = city.BakedMesh();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(nav.Load(mesh, ds::CityNavMeshSettings(city.layout), error));
  state.counters["bytes"] = static_cast<double>(mesh.size());
}
BENCHMARK(BM_CityNavMeshLoadedFromItsBake)->Unit(benchmark::kMillisecond);

// N agents walking the city's mesh between random points of the residential blocks, a new one
// every 10 s each, as the wanderers do: the frame's crowd step and write-back. The second
// argument puts a camera over the middle of the city.
void BM_AgentsMoving(benchmark::State& state) {
  City city;
  ds::Engine engine;
  if (state.range(1)) {
    ds::GameObject* eye = engine.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform.localPosition = {0, 10, 0};
    eye->AddComponent<ds::Camera>();
  }
  ds::NavigationSystem& nav = ds::NavigationSystem::Ensure(engine);
  std::string error;
  nav.Load(city.BakedMesh(), ds::CityNavMeshSettings(city.layout), error);
  ds::Random::InitState(3);
  auto somewhere = [] { return ds::Vector3(ds::Random::Range(-300.f, 300.f), 0, ds::Random::Range(-300.f, 300.f)); };
  std::vector<ds::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    ds::GameObject* o = engine.CreateObject("agent");
    ds::NavMeshHit hit;
    while (!nav.SamplePosition(somewhere(), hit, 5, 1)) {}
    o->transform.localPosition = hit.position;
    auto* a = o->AddComponent<ds::NavMeshAgent>();
    a->speed = 2.5f;
    a->radius = 0.5f;
    a->areaMask = 1;
    a->SetDestination(somewhere());
    agents.push_back(a);
  }
  engine.RunFrames(60, kFrame);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 600 == 0) {
      state.PauseTiming();
      for (ds::NavMeshAgent* a : agents) a->SetDestination(somewhere());
      state.ResumeTiming();
    }
    engine.Frame(kFrame);
  }
  state.counters["agents"] = nav.activeAgents();
}
BENCHMARK(BM_AgentsMoving)
    ->ArgsProduct({{100, 200, 400, 800}, {0, 1}})
    ->ArgNames({"agents", "camera"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
