#pragma once
// Pictures made from downloaded bytes, and the names under which widgets show them.
//
// Rules it keeps:
// - Only PNG and JPEG are decoded, by SDL2_image (libpng and libjpeg-turbo underneath; stb's
//   decoder is not used for downloads, its JPEG reader runs out of bounds on crafted input).
// - The size is read from the file's own header here, before any pixel is decoded: bytes over
//   the byte cap, a size over the width, height or pixel caps, a header that gives no size, a
//   decoder failure, or a decoded size other than the header's is no picture, with the reason in
//   `error`. Nothing partial is ever returned.
// - A picture is immutable once made and shared by everything that shows it.
// - PictureStore hands each picture a sprite name of its own ("picture:1", "picture:2", ...),
//   which an Image shows like any designer sprite; the store belongs to one engine. A name is
//   never given out twice, so a picture dropped from the store (Remove) shows nowhere again, and
//   a window frees what it held for it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace ds {

struct PictureLimits {
  std::size_t maxBytes = 8u << 20;
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::size_t maxPixels = 2048u * 2048u;
};

class Picture {
 public:
  Picture(int width, int height, std::vector<std::uint8_t> rgba)
      : width_(width), height_(height), rgba_(std::move(rgba)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  /// Four bytes a pixel (red, green, blue, alpha), rows from the top.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }

 private:
  int width_, height_;
  std::vector<std::uint8_t> rgba_;
};

/// Decodes a PNG or JPEG picture; null (and `error`) when it is not one or breaks a cap.
std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string& error, const PictureLimits& limits = {});

class PictureStore final : public EngineSystem {
 public:
  /// What every name the store gives out starts with.
  static constexpr std::string_view kNamePrefix = "picture:";
  static PictureStore& Ensure(Engine& engine);
  /// The sprite name under which `picture` shows from now on (the same name for the same picture).
  std::string Add(std::shared_ptr<const Picture> picture);
  /// The picture behind a name Add gave out, or null.
  std::shared_ptr<const Picture> Find(std::string_view spriteName) const;
  /// Drops the picture behind a name (nothing when the store has none).
  void Remove(std::string_view spriteName);

 private:
  std::unordered_map<std::string, std::shared_ptr<const Picture>> byName_;
  std::unordered_map<const Picture*, std::string> names_;
  int next_ = 1;
};

}  // namespace ds
