#pragma once

namespace ds {
/// Registers the ads folder's component types with the field and operation registry.
void RegisterAdsTypes();
}  // namespace ds
