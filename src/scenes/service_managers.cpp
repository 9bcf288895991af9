#include "scenes/service_managers.h"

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
  // The ad scheduler and the reward receiver are not in the game yet: until they are, no built-in
  // application is chosen and an opened coin reminder finds no one to pay it.
  NotifyHooks::gameCategory = nullptr;
  NotifyHooks::addCoins = nullptr;
}

}  // namespace ds
