/*
 * Caches one texture per picture name and keeps bytes_ equal to the sum of the entries' sizes.
 * BeginFrame comes before a frame's Find calls: it sets the store they read and advances frame_,
 * which separates textures in use now from those that may be evicted.
 */
#include "platform/picture_textures.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/log.h"

namespace ds {

PictureTextures::~PictureTextures() {
  while (!entries_.empty()) Free(entries_.begin());
}

void PictureTextures::Free(Entries::iterator it) {
  glDeleteTextures(1, &it->second.texture.id);
  bytes_ -= it->second.bytes;
  entries_.erase(it);
}

bool PictureTextures::Fits(std::size_t bytes) const {
  return entries_.size() < limits_.maxCount && bytes_ + bytes <= limits_.maxBytes;
}

void PictureTextures::Warn(const std::string& name, const std::string& why) {
  // Names stay in warned_ for this object's lifetime, so a picture refused every frame logs once.
  if (warned_.insert(name).second) Debug::LogWarning("interface: picture \"" + name + "\" is not drawn: " + why);
}

void PictureTextures::BeginFrame(const PictureStore* store) {
  ++frame_;
  // Names repeat between stores, as each counts from 1, so nothing cached carries over. A null
  // store leaves entries_ empty, and the loop below then never dereferences it.
  if (store != store_) {
    while (!entries_.empty()) Free(entries_.begin());
    store_ = store;
    return;
  }
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    const std::shared_ptr<const Picture> now = store_->Find(it->first);
    // The weak pointer lets the cache compare pictures without keeping their pixels alive.
    if (!now || now != it->second.picture.lock()) Free(it);
    it = next;
  }
}

const PictureTextures::Texture* PictureTextures::Find(const std::string& name) {
  const std::shared_ptr<const Picture> picture = store_ ? store_->Find(name) : nullptr;
  if (!picture) return nullptr;
  if (auto it = entries_.find(name); it != entries_.end()) {
    it->second.lastFrame = frame_;
    return &it->second.texture;
  }
  if (maxSize_ == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
  const int w = picture->width(), h = picture->height();
  if (w <= 0 || h <= 0 || w > maxSize_ || h > maxSize_) {
    Warn(name, "larger than the largest texture (" + std::to_string(maxSize_) + " pixels a side)");
    return nullptr;
  }
  // The smaller sizes add a third.
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 * 4 / 3;
  // A 256 x 256 picture counts as 262144 * 4 / 3 = 349525 bytes.
  while (!Fits(bytes)) {
    auto oldest = entries_.end();
    // Entries stamped with this frame are passed over, since Find has already handed out pointers
    // to their textures.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->second.lastFrame < frame_ && (oldest == entries_.end() || it->second.lastFrame < oldest->second.lastFrame))
        oldest = it;
    if (oldest == entries_.end()) break;
    Free(oldest);
  }
  if (!Fits(bytes)) {
    Warn(name, "the pictures on the screen already use all the room for pictures");
    return nullptr;
  }
  Entry e;
  e.picture = picture;
  e.bytes = bytes;
  e.lastFrame = frame_;
  e.texture = {0, w, h};
  glGenTextures(1, &e.texture.id);
  glBindTexture(GL_TEXTURE_2D, e.texture.id);
  // Rows are w * 4 bytes without padding, so an alignment of 4 always fits.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba().data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  bytes_ += bytes;
  // Growth of an unordered_map does not move its elements, so the returned pointer holds until
  // this entry is freed.
  return &entries_.emplace(name, e).first->second.texture;
}

}  // namespace ds
