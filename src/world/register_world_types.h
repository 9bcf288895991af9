#pragma once

namespace ds {

/// Registers the world's components (people, animals, wanderers, traffic).
void RegisterWorldTypes();

}  // namespace ds
