#pragma once
// The start-up scene's managers of reminders and of the game service, and the hooks the reminder
// scheduler speaks upwards through.
#include "platform/engine.h"

namespace ds {

/// Makes the reminder scheduler and the game-service wrapper on objects kept for the whole launch,
/// with their designer values from notifications.json and play_services.json. A file that fails
/// its check leaves its component without values (one error line names the file and the entry):
/// no reminder is posted, no achievement is unlocked.
void BuildServiceManagers(Engine& engine);

/// Fills in the reminder scheduler's hooks (notify/NotifyHooks.h).
void WireNotifyHooks();

}  // namespace ds
