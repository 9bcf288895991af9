/*
 * Adds the reminder scheduler's component type to the type registry.
 */
#include "notify/register_notify_types.h"

#include "notify/NotificationController.h"

namespace ds {

void RegisterNotifyTypes() { TypeRegistry::Register<NotificationController>(); }

}  // namespace ds
