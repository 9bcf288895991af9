#pragma once
// The ads test scenes' own coin balance, kept apart from the game's: the saved int "MyCoins"
// (default 100), shown as "Coins:" followed by the balance.
#include <string>

#include "platform/ui.h"

namespace ds {

struct SampleCoins {
  static constexpr const char* kKey = "MyCoins";
  static constexpr int kDefault = 100;
  static int Get();
  /// Adds (held to the int range) and returns the new balance.
  static int Add(int coins);
  static void Show(const Ref<Text>& label);
};

}  // namespace ds
