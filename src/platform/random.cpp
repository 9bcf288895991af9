/*
 * Draws every number from one shared generator, so results depend on the seed and the order of all
 * calls.
 */
#include "platform/random.h"

#include <random>

namespace ds {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen(Random::kDefaultSeed);
  return gen;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

float Random::Range(float min, float max) {
  if (max < min) return min;
  // The distribution excludes its upper bound, so the next float up is passed to let max come out.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Generator());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace ds
