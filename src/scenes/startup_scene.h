#pragma once
// The start-up scene "Startup" (build position 0), where a launch begins: the managers that live
// for the whole launch, the welcome gift on the first launch, and the wait for the menu.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace ds {

/// Coins the game gives outside level play (assets/rewards.json).
struct RewardSettings {
  int welcomeGift = 0;        ///< the welcome gift
  int watchAnotherVideo = 0;  ///< the coin pop-up's extra video
};

/// Reads and checks a rewards file: version 1, both amounts whole numbers of 0 or more. Nothing,
/// with `error` naming the file and the entry, when anything is wrong.
std::optional<RewardSettings> LoadRewardSettings(std::string_view assetName, std::string& error);

/// Builds the start-up scene: the managers that live for the whole launch (the ad and pop-up
/// scheduler, the reward receiver, the full-screen switch), the loading overlay and the coin
/// pop-up (both kept across loads), the start-up backdrop and the welcome-gift pop-up. When a file
/// fails its check nothing is built but one error line naming it.
void BuildStartupScene(Engine& engine);

/// Fills the scheduler's hooks with the start-up scene's pages.
void WireStartupPages();

}  // namespace ds
