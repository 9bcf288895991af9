#include "platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace ds {
namespace {
NetworkReachability g_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}  // namespace

NetworkReachability Network::Reachability() { return g_reachability; }
void Network::SetReachability(NetworkReachability reachability) { g_reachability = reachability; }
void Network::SetReachable(bool reachable) {
  g_reachability = reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
bool Network::IsReachable() { return g_reachability != NetworkReachability::NotReachable; }

NetworkReachability Network::ProbeInterfaces() {
  ifaddrs* list = nullptr;
  bool found = false;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* i = list; i && !found; i = i->ifa_next)
      found = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
  }
  SetReachable(found);
  return g_reachability;
}

}  // namespace ds
