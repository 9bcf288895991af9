#pragma once

namespace ds {
/// Registers the notify folder's component types with the field and operation registry.
void RegisterNotifyTypes();
}  // namespace ds
