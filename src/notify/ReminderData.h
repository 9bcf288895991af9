#pragma once
// The reminders as the designers write them in notifications.json: the hours between reminders,
// the slots (text, kind, coins) in the order they are used, and the push application IDs the
// build carries for each game category.
//
// The file is checked whole: at least one slot, each with a non-empty text and a kind of "none"
// or "coins"; a coin slot pays a whole number from 1 to the reminders' cap and a plain one names
// no coins; the hours are a whole number from 1 to a year; every game category has an
// application ID of the push service's form (8-4-4-4-12 hex digits). Application IDs name the
// game to the service; they are not keys and give no one the right to send.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "notify/NotificationController.h"

namespace ds {

struct ReminderData {
  struct Slot {
    std::string text;
    NotificationController::RewardType kind = NotificationController::RewardType::None;
    int coins = 0;
  };
  /// The category names the file uses, in the order of the ad scheduler's GameCategory values.
  static constexpr std::array<const char*, NotificationController::kGameCategories> kCategoryNames{
      "Driving", "Simulation", "Action", "Racing", "Casual", "Tapping", "Match3", "Other"};
  static constexpr int kMaxHours = 365 * 24;

  int duration = 48;
  std::vector<Slot> slots;
  std::array<std::string, NotificationController::kGameCategories> builtInAppIds;

  /// Reads and checks the asset `name`; nothing, with `error` naming the file and the entry.
  static std::optional<ReminderData> Load(std::string_view name, std::string& error);
  /// Sets the scheduler's designer values.
  void ApplyTo(NotificationController& scheduler) const;
};

}  // namespace ds
