/*
 * Moves a caller-owned index round a list of codes, counting its steps.
 */
#include "ads/AdRotation.h"

namespace ds {

void RestartRotation(const std::vector<int>& list, int& index, int& checkCount) {
  index = -1;
  checkCount = 0;
  AdvanceRotation(list, index, checkCount);
}

void AdvanceRotation(const std::vector<int>& list, int& index, int& checkCount) {
  if (list.empty()) {
    index = -1;
    return;
  }
  const int size = static_cast<int>(list.size());
  // With {1, 0, 3}, index 0 and count 0, this ends at index 2, count 2. The count carries over
  // between calls, so one starting at 2 or more takes a single step.
  do {
    ++checkCount;
    ++index;
    if (index >= size || index < 0) index = 0;
  } while (list[static_cast<std::size_t>(index)] == 0 && checkCount < kMaxRotationSteps);
}

int RotationSlot(const std::vector<int>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return 0;
  return list[static_cast<std::size_t>(index)];
}

}  // namespace ds
