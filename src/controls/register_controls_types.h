#pragma once

namespace ds {

/// Registers the touch-control components (layout panel, pause-page toggles, map pan and zoom).
void RegisterControlsTypes();

}  // namespace ds
