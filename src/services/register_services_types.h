#pragma once

namespace ds {
/// Registers the services folder's component types with the field and operation registry.
void RegisterServicesTypes();
}  // namespace ds
