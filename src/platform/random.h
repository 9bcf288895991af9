#pragma once
// The one uniform random generator of the game. Seed it to repeat a run exactly.
#include <cstdint>

namespace ds {

class Random {
 public:
  /// The seed a run starts from when none is given.
  static constexpr std::uint64_t kDefaultSeed = 0x5eed5eedULL;
  static void InitState(std::uint64_t seed);
  /// Uniform float in [min, max].
  static float Range(float min, float max);
  /// Uniform int in [min, max) (max excluded, as array indices want); min when max <= min.
  static int Range(int min, int max);
  /// Uniform float in [0, 1].
  static float value();
};

}  // namespace ds
