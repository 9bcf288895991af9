#pragma once
// Downloaded pictures (the PictureStore of picture.h) as GL textures, for the interface painter.
// Private to the renderer; needs the GL context current.
//
// Rules it keeps:
// - A picture is uploaded the first time it is asked for, once, with its smaller sizes for
//   drawing it shrunk; its texture is freed at the start of the first frame in which the store
//   no longer gives that picture under its name (and when this goes).
// - Bounded: the textures held never pass the limits. A new picture that would pass them first
//   frees the ones not asked for in this frame, least recently asked for first; when that is not
//   enough it is not uploaded and shows nothing (one warning line per name).
// - A picture wider or taller than the largest texture the GL takes shows nothing (a warning).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/picture.h"

namespace ds {

struct PictureTextureLimits {
  std::size_t maxBytes = 96u << 20;
  std::size_t maxCount = 64;
};

class PictureTextures {
 public:
  struct Texture {
    unsigned id = 0;
    int width = 0, height = 0;
  };

  explicit PictureTextures(PictureTextureLimits limits = {}) : limits_(limits) {}
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  /// Starts a frame drawn from `store` (null: an engine with no pictures): frees the textures of
  /// pictures it no longer has.
  void BeginFrame(const PictureStore* store);
  /// The texture showing the store's picture `name`, uploaded now if need be; null when the store
  /// has no such picture or it cannot be held.
  const Texture* Find(const std::string& name);

  std::size_t count() const { return entries_.size(); }
  /// GPU memory held, counting the smaller sizes.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::weak_ptr<const Picture> picture;
    Texture texture;
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;
  };
  using Entries = std::unordered_map<std::string, Entry>;

  void Free(Entries::iterator it);
  bool Fits(std::size_t bytes) const;
  void Warn(const std::string& name, const std::string& why);

  PictureTextureLimits limits_;
  const PictureStore* store_ = nullptr;
  Entries entries_;
  std::set<std::string> warned_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  int maxSize_ = 0;
};

}  // namespace ds
