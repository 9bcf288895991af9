#include "platform/network.h"

namespace ds {
namespace {
bool g_reachable = true;
}  // namespace

void Network::SetReachable(bool reachable) { g_reachable = reachable; }
bool Network::IsReachable() { return g_reachable; }

}  // namespace ds
