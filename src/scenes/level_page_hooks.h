#pragma once
// Connects the level's controllers to the pages drawn over them (see level/LevelHooks.h).

namespace ds {
/// Fills in every level hook with the live page it speaks to; each call finds the page's current
/// instance at that moment, so a level without the page simply goes without.
void WireLevelPages();
}  // namespace ds
