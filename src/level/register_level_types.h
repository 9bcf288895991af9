#pragma once

namespace ds {
/// Registers every component type of src/level with the field and operation registry.
void RegisterLevelTypes();
}  // namespace ds
