// The monetisation layer's own costs: reading and applying each remote configuration document
// (parse, look-ups, exact numbers, lists), and one frame of a launch with the ad adapter and the
// three network stand-ins idle (loaded, nothing showing), next to an empty engine's frame; the
// reachability probe and the frame cost of its watch.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/XMLReader.h"
#include "ads/XmlConfig.h"
#include "platform/ad_standin.h"
#include "platform/log.h"
#include "platform/network.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(DINOSTOMP_TEST_DIR) + "/fixtures/remote/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_CommonXmlReadAndApplied(benchmark::State& state) {
  const std::string text = Fixture("allcomman.xml");
  for (auto _ : state) {
    std::string error;
    auto doc = ds::XmlDocument::Parse(text, error);
    ds::AdSettings settings;
    auto result = ds::ReadAllCommonXml(doc->Root(), settings, {});
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CommonXmlReadAndApplied)->Unit(benchmark::kMicrosecond);

void BM_CategoryXmlReadAndApplied(benchmark::State& state) {
  const std::string text = Fixture("Casual.xml");
  for (auto _ : state) {
    std::string error;
    auto doc = ds::XmlDocument::Parse(text, error);
    ds::AdSettings settings;
    auto result = ds::ReadMenuAdXml(doc->Root(), "com.dinostomp.game", settings, {});
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CategoryXmlReadAndApplied)->Unit(benchmark::kMicrosecond);

// A launch's long-lived ad objects after they have settled: the adapter has initialised the
// three networks, which have loaded what they load by themselves.
void BM_FrameWithAdsIdle(benchmark::State& state) {
  ds::Engine engine;
  ds::AdStandIns::Ensure(engine);
  engine.CreateObject("AdManager")->AddComponent<ds::AdManager>();
  auto* controller = engine.CreateObject("AdController")->AddComponent<ds::AdController>();
  engine.CreateObject("XMLReader")->AddComponent<ds::XMLReader>();
  engine.RunFrames(10);
  controller->RequestAdmobInterstitial();
  controller->RequestAdmobRewardBasedVideo();
  engine.RunFrames(10);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithAdsIdle)->Unit(benchmark::kMicrosecond);

// What the window's reachability watch asks the machine (interfaces and route tables), off the
// frame on its own thread, and what a frame pays for the watch: a look at its latest answer.
void BM_ReachabilityProbe(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ds::Network::ProbeMachine());
}
BENCHMARK(BM_ReachabilityProbe)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNetworkWatch(benchmark::State& state) {
  ds::Engine engine;
  engine.AddSystem<ds::NetworkWatch>();
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithNetworkWatch)->Unit(benchmark::kMicrosecond);

void BM_FrameEmptyEngine(benchmark::State& state) {
  ds::Engine engine;
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameEmptyEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
