/*
 * Turns the JSON asset of reminders into a ReminderData and copies it into the scheduler's lists.
 * Load hands Read to the asset loader; Read checks the document from top to bottom and calls
 * ReadSlot for each entry of "slots". Each check gives ja::Fault the place in the document and the
 * reason. ApplyTo works on the finished value.
 */
#include "notify/ReminderData.h"

#include "platform/json_asset.h"
#include "platform/push.h"

namespace ds {
namespace {

namespace ja = json_asset;

// The kind decides what "coins" may be: a coin slot must have it, a plain slot must not and keeps
// the struct's default of 0.
ReminderData::Slot ReadSlot(const ja::Json& j, const std::string& where) {
  ja::OnlyKeys(j, {"text", "reward", "coins"}, where);
  ReminderData::Slot slot;
  slot.text = ja::Text(j, "text", where);
  const std::string reward = ja::Text(j, "reward", where);
  if (reward == "coins") {
    slot.kind = NotificationController::RewardType::Coins;
    slot.coins = ja::Int(j, "coins", where);
    // ReminderCoins applies the same cap when a message is opened, so an amount accepted here is
    // not refused there as out of range.
    if (slot.coins < 1 || slot.coins > kMaxReminderCoins)
      ja::Fault(where, "\"coins\" is not from 1 to " + std::to_string(kMaxReminderCoins));
  } else if (reward == "none") {
    if (ja::Optional(j, "coins", where)) ja::Fault(where, "a plain reminder pays no \"coins\"");
  } else {
    ja::Fault(where, "\"reward\" is \"" + reward + "\", not \"none\" or \"coins\"");
  }
  return slot;
}

ReminderData Read(const ja::Json& doc) {
  ja::OnlyKeys(doc, {"duration", "slots", "builtInAppIds"}, "");
  ReminderData data;
  data.duration = ja::Int(doc, "duration", "");
  if (data.duration < 1 || data.duration > ReminderData::kMaxHours)
    ja::Fault("", "\"duration\" is not from 1 to " + std::to_string(ReminderData::kMaxHours) + " hours");
  const ja::Json& slots = ja::List(doc, "slots", "");
  if (slots.empty()) ja::Fault("", "\"slots\" is empty");
  for (std::size_t i = 0; i < slots.size(); ++i) data.slots.push_back(ReadSlot(slots[i], ja::Entry("slots", i)));

  const ja::Json& ids = ja::Member(doc, "builtInAppIds", "");
  if (!ids.is_object()) ja::Fault("builtInAppIds", "is not an object");
  // This loop refuses unknown names and the next one asks for every known name, so the two
  // together allow exactly the listed categories.
  for (const auto& [key, value] : ids.items()) {
    bool known = false;
    for (const char* name : ReminderData::kCategoryNames) known = known || key == name;
    if (!known) ja::Fault("builtInAppIds", "\"" + key + "\" is not a game category");
  }
  // The position in kCategoryNames is the category value that indexes the IDs, so reordering the
  // names would move the IDs: "Racing" fills entry 3.
  for (std::size_t c = 0; c < ReminderData::kCategoryNames.size(); ++c) {
    const std::string id = ja::Text(ids, ReminderData::kCategoryNames[c], "builtInAppIds");
    if (!IsPushApplicationId(id)) ja::Fault("builtInAppIds", std::string(ReminderData::kCategoryNames[c]) + " is not an application ID");
    data.builtInAppIds[c] = id;
  }
  return data;
}

}  // namespace

std::optional<ReminderData> ReminderData::Load(std::string_view name, std::string& error) {
  return ja::LoadJsonAsset(name, error, Read);
}

void ReminderData::ApplyTo(NotificationController& scheduler) const {
  scheduler.duration = duration;
  // Cleared first, so applying again replaces the slots instead of appending them. The three lists
  // are filled in step, because one index must mean the same slot in each.
  scheduler.LocalNotifications.clear();
  scheduler.RewardTypeList.clear();
  scheduler.RewardCoins.clear();
  for (const Slot& s : slots) {
    scheduler.LocalNotifications.push_back(s.text);
    scheduler.RewardTypeList.push_back(s.kind);
    scheduler.RewardCoins.push_back(s.coins);
  }
  scheduler.BuiltInAppIds = builtInAppIds;
}

}  // namespace ds
