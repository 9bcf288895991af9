#pragma once

namespace ds {
/// Registers the menu folder's component types with the field and operation registry.
void RegisterMenuTypes();
}  // namespace ds
