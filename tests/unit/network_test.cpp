// The machine's reachability: which interfaces carry a default route, read from the kernel's
// route tables, and the watch that keeps the game's answer to the probe's without a frame ever
// waiting for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/network.h"

namespace ds {
namespace {

constexpr const char* kIpv4Heading =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(Network, DefaultRoutesAreTheUsableRoutesToEverywhere) {
  struct Case {
    const char* why;
    std::string ipv4, ipv6;
    std::vector<std::string> interfaces;
  };
  const Case cases[] = {
      {"a default route through a gateway",
       std::string(kIpv4Heading) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                   "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       "",
       {"eth0"}},
      {"only the local network's route", std::string(kIpv4Heading) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       "",
       {}},
      {"a default route that is down", std::string(kIpv4Heading) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
       "",
       {}},
      {"a reject route", std::string(kIpv4Heading) + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", "", {}},
      {"a half-written line", std::string(kIpv4Heading) + "eth0\t00000000\t010200C0\n", "", {}},
      {"IPv6 only: the default route through wlan0, the loopback's unreachable one, a /64",
       kIpv4Heading,
       "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
       "00000400 00000003 00000000 00000003     wlan0\n"
       "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
       "ffffffff 00000001 00000000 00200200       lo\n"
       "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
       "00000100 00000001 00000000 00000001     wlan0\n",
       {"wlan0"}},
      {"nothing readable", "", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Network::DefaultRouteInterfaces(c.ipv4, c.ipv6), c.interfaces) << c.why;
}

// The probe a watch runs, answered by the test; it counts its calls.
struct FakeProbe {
  std::atomic<NetworkReachability> answer{NetworkReachability::ReachableViaLocalAreaNetwork};
  std::atomic<int> calls{0};
  NetworkWatch::Probe Fn() {
    return [this] {
      ++calls;
      return answer.load();
    };
  }
};

TEST(Network, TheWatchAnswersAtOnceThenFollowsTheProbeAtFrameStarts) {
  Network::SetReachable(true);
  FakeProbe probe;
  probe.answer = NetworkReachability::NotReachable;
  Engine engine;
  engine.AddSystem<NetworkWatch>(probe.Fn(), 0.02);
  // Made at a launch: the first answer is in before the first frame.
  EXPECT_FALSE(Network::IsReachable());
  EXPECT_TRUE(LogCapture::Contains("network: not reachable"));

  probe.answer = NetworkReachability::ReachableViaLocalAreaNetwork;
  const int before = probe.calls;
  for (int i = 0; i < 500 && probe.calls < before + 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(probe.calls, before + 2) << "the watch probes again on its own";
  // The thread's answer waits for the start of a frame, so it holds for a whole frame.
  EXPECT_FALSE(Network::IsReachable());
  engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(Network::IsReachable());
  EXPECT_TRUE(LogCapture::Contains("network: reachable through a local area network"));
}

TEST(Network, TheWatchEndsWithItsEngineWithoutWaitingOutItsPeriod) {
  FakeProbe probe;
  const auto start = std::chrono::steady_clock::now();
  {
    Engine engine;
    engine.AddSystem<NetworkWatch>(probe.Fn(), 3600);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(probe.calls, 1);
  Network::SetReachable(true);
}

}  // namespace
}  // namespace ds
