#pragma once
// Stepping through a rotation of network codes (0 an empty slot, 1 ironSource, 2 AdMob, 3 the
// engine vendor's service), as the scheduler does for interstitials and rewarded videos.
//
// Rules it keeps: an advance takes at most three steps and stops at the first non-empty slot, or
// after the third step even on an empty one. A list read from the configuration can be shorter
// than the index left from a longer one (a bad item stops the reading before the rotation
// restarts), so every use checks the index against the list: a slot outside the list holds
// nothing, an advance wraps back into it, and an empty list has no slot at all (index -1).
#include <vector>

namespace ds {

constexpr int kMaxRotationSteps = 3;

/// Index -1 and count 0, then one advance.
void RestartRotation(const std::vector<int>& list, int& index, int& checkCount);
/// Steps `index` on (see above); `checkCount` counts the steps since it was last reset.
void AdvanceRotation(const std::vector<int>& list, int& index, int& checkCount);
/// The code in slot `index`, 0 when the index lies outside the list.
int RotationSlot(const std::vector<int>& list, int index);

}  // namespace ds
