/*
 * Holds one process-wide reachability answer and, when a watch exists, keeps it in step with the
 * machine. A probe lists the running interfaces, then parses the kernel's route tables and asks
 * whether one of those interfaces carries a default route. The watch's worker thread leaves each
 * result in a mutex-guarded slot, and BeginFrame collects it on the engine's side. The worker
 * never writes the global answer itself, which matters because that variable has no lock.
 */
#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/log.h"

namespace ds {
namespace {

NetworkReachability g_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

// Route flags as the kernel writes them.
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

// The whole field must be hex digits: "0003" gives 3, while an empty field, a stray letter or a
// value too large for unsigned gives nullopt.
std::optional<unsigned> Hex(std::string_view s) {
  unsigned v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The pieces are views into `line`, so they must not outlive its text. Runs of blanks count as one
// separator.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A final newline adds no extra call, but a blank line in the middle arrives as an empty field
// list, so callbacks check the size before indexing.
template <typename OnLine>
void Lines(std::string_view text, OnLine onLine) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    onLine(Fields(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char* Describe(NetworkReachability r) {
  switch (r) {
    case NetworkReachability::NotReachable: return "not reachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "reachable through a carrier data network";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "reachable through a local area network";
  }
  return "?";
}

}  // namespace

NetworkReachability Network::Reachability() { return g_reachability; }
void Network::SetReachability(NetworkReachability reachability) { g_reachability = reachability; }
void Network::SetReachable(bool reachable) {
  g_reachability = reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
bool Network::IsReachable() { return g_reachability != NetworkReachability::NotReachable; }

std::vector<std::string> Network::DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  std::vector<std::string> out;
  auto usable = [](std::string_view flags) {
    const std::optional<unsigned> f = Hex(flags);
    return f && (*f & kRouteUp) && !(*f & kRouteReject);
  };
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ..., under a heading line.
  Lines(ipv4Routes, [&](const std::vector<std::string_view>& f) {
    // The heading needs no special skip: "Destination" is not hex, and nullopt never equals 0.
    // Flags 0003 pass, 0201 fail on the reject bit.
    if (f.size() >= 8 && Hex(f[1]) == 0u && Hex(f[7]) == 0u && usable(f[3])) out.emplace_back(f[0]);
  });
  // Destination PrefixLength Source SourcePrefixLength NextHop Metric RefCnt Use Flags Iface.
  Lines(ipv6Routes, [&](const std::vector<std::string_view>& f) {
    // An address of 32 digits can overflow Hex, so its characters are compared instead; the length
    // check keeps out shorter runs of zeros.
    if (f.size() >= 10 && f[0].find_first_not_of('0') == std::string_view::npos && f[0].size() == 32 &&
        Hex(f[1]) == 0u && usable(f[8]))
      out.emplace_back(f[9]);
  });
  return out;
}

NetworkReachability Network::ProbeMachine() {
  std::set<std::string> up;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    // An entry's address may be null, so that is tested before its family. The set merges an
    // interface listed once per address.
    for (const ifaddrs* i = list; i; i = i->ifa_next)
      if (i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK) &&
          (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6))
        up.insert(i->ifa_name);
    freeifaddrs(list);
  }
  bool reachable = !up.empty();
  const std::optional<std::string> v4 = ReadFile("/proc/net/route"), v6 = ReadFile("/proc/net/ipv6_route");
  // One readable table is enough to require a default route; the unreadable one counts as empty.
  if (reachable && (v4 || v6)) {
    reachable = false;
    for (const std::string& name : DefaultRouteInterfaces(v4.value_or(""), v6.value_or("")))
      reachable = reachable || up.count(name) > 0;
  }
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkWatch::NetworkWatch(Probe probe, double periodSeconds) : probe_(std::move(probe)), period_(periodSeconds) {
  // Runs before the worker starts, so the first answer is in place when the constructor returns.
  Apply(probe_());
  worker_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    // A timeout returns false and leads to another probe; stop_ ends the loop, even if set before
    // the wait began.
    while (!wake_.wait_for(lock, std::chrono::duration<double>(period_), [this] { return stop_; })) {
      // Probing unlocked keeps BeginFrame from blocking on a slow probe.
      lock.unlock();
      const NetworkReachability now = probe_();
      lock.lock();
      latest_ = now;
      fresh_ = true;
    }
  });
}

NetworkWatch::~NetworkWatch() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined after the lock is released, since the worker needs the mutex to see stop_. A probe
  // under way is waited for.
  worker_.join();
}

void NetworkWatch::BeginFrame() {
  NetworkReachability now;
  {
    std::lock_guard lock(mutex_);
    if (!fresh_) return;
    fresh_ = false;
    now = latest_;
  }
  Apply(now);
}

void NetworkWatch::Apply(NetworkReachability reachability) {
  // The first call always logs, even when the answer equals the initial value.
  if (announced_ && reachability == Network::Reachability()) return;
  announced_ = true;
  Network::SetReachability(reachability);
  Debug::Log(std::string("network: ") + Describe(reachability));
}

}  // namespace ds
