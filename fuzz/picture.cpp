// A downloaded picture: decoded under the caps, or refused; never partly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  // Small caps so that large claimed sizes are exercised without the fuzzer running out of memory.
  const ds::PictureLimits limits{.maxBytes = 1u << 20, .maxWidth = 512, .maxHeight = 512, .maxPixels = 256u * 256u};
  auto picture = ds::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), error, limits);
  if (!picture) return error.empty() ? (__builtin_trap(), 0) : 0;
  const std::size_t pixels = static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height());
  if (pixels == 0 || pixels > limits.maxPixels || picture->rgba().size() != pixels * 4) __builtin_trap();
  return 0;
}
