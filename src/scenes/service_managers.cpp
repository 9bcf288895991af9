/*
 * Creates the reminder and game-service components, fills them from their asset files, and gives
 * the reminder code its way to the ad side. The two set-ups are independent: a refused file costs
 * only its own component its values. The hooks look up their targets when called, so they can be
 * installed before those objects exist.
 */
#include "scenes/service_managers.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "notify/NotificationController.h"
#include "notify/NotifyHooks.h"
#include "notify/ReminderData.h"
#include "platform/log.h"
#include "services/PlayServicesController.h"
#include "services/PlayServicesData.h"

namespace ds {

void BuildServiceManagers(Engine& engine) {
  GameObject* reminders = engine.CreateObject("NotificationController");
  reminders->AddComponent<DontDestroyOnLoad>();
  // The component is added before its file is read, so it exists even when the file is refused.
  auto* scheduler = reminders->AddComponent<NotificationController>();
  std::string error;
  if (const std::optional<ReminderData> data = ReminderData::Load("notifications.json", error))
    data->ApplyTo(*scheduler);
  else
    Debug::LogError(error + "; no reminder is posted");

  GameObject* services = engine.CreateObject("PlayServicesController");
  services->AddComponent<DontDestroyOnLoad>();
  auto* controller = services->AddComponent<PlayServicesController>();
  if (const std::optional<PlayServicesData> data = PlayServicesData::Load("play_services.json", error))
    data->ApplyTo(*controller);
  else
    Debug::LogError(error + "; no achievement is unlocked and no score submitted");
}

void WireNotifyHooks() {
  // The scheduler's category picks the built-in application (notifications.json names them).
  NotifyHooks::gameCategory = []() -> std::optional<int> {
    if (const AdManager* ads = AdManager::instance) return static_cast<int>(ads->Game_Category);
    // An empty result tells the caller that no category is known, which a number such as 0 could
    // not.
    return std::nullopt;
  };
  // An opened reminder pays as a watched video does: the coins and the pop-up's thanks.
  NotifyHooks::addCoins = [](int coins) {
    // Without a receiver the coins are logged as unpaid and not kept for a later try.
    if (CallbacksController* receiver = CallbacksController::instance)
      receiver->AddCoins(coins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
    else
      Debug::LogError("NotificationController: no reward receiver; " + std::to_string(coins) + " coins not paid");
  };
}

}  // namespace ds
