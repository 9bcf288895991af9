#include "platform/picture.h"

#include <climits>
#include <stb/stb_image.h>

namespace ds {
namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

}  // namespace

std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string& error, const PictureLimits& limits) {
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "picture of " + std::to_string(bytes.size()) + " bytes is over the " + std::to_string(limits.maxBytes) +
            " byte limit";
    return nullptr;
  }
  if (!StartsWith(bytes, "\x89PNG\r\n\x1a\n") && !StartsWith(bytes, "\xFF\xD8\xFF")) {
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
    error = std::string("unreadable picture header: ") + stbi_failure_reason();
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight ||
      static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > limits.maxPixels) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is over the size limits";
    return nullptr;
  }
  int dw = 0, dh = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, length, &dw, &dh, &channels, 4);
  if (!pixels) {
    error = std::string("picture does not decode: ") + stbi_failure_reason();
    return nullptr;
  }
  // The header was checked above; a decoder that disagrees with it is not trusted either.
  if (dw != w || dh != h) {
    stbi_image_free(pixels);
    error = "picture decodes to another size than its header gives";
    return nullptr;
  }
  const std::size_t size = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
  std::vector<std::uint8_t> rgba(pixels, pixels + size);
  stbi_image_free(pixels);
  return std::make_shared<const Picture>(dw, dh, std::move(rgba));
}

PictureStore& PictureStore::Ensure(Engine& engine) {
  if (PictureStore* s = engine.GetSystem<PictureStore>()) return *s;
  return engine.AddSystem<PictureStore>();
}

std::string PictureStore::Add(std::shared_ptr<const Picture> picture) {
  if (!picture) return {};
  if (auto it = names_.find(picture.get()); it != names_.end()) return it->second;
  std::string name = "picture:" + std::to_string(next_++);
  names_[picture.get()] = name;
  byName_[name] = std::move(picture);
  return name;
}

std::shared_ptr<const Picture> PictureStore::Find(std::string_view spriteName) const {
  auto it = byName_.find(std::string(spriteName));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace ds
