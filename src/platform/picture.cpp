/*
 * Matches the signature, holds the header's size against the limits, and only then lets SDL2_image
 * decode. The result becomes RGBA, is compared with the header and is copied into rows without
 * padding. PictureStore keeps two maps, name to picture and picture address to name, which Add and
 * Remove change together.
 */
#include "platform/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <optional>

namespace ds {
namespace {

struct Size {
  std::uint32_t width, height;
};

// Reads a big-endian number, the byte order of both formats: 0x01 0x90 gives 1 * 256 + 144 = 400.
// The cast stops a byte of 0x80 or more from sign-extending over the higher bits. Callers check
// the range first.
std::uint32_t Big(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

constexpr std::string_view kPngMagic = "\x89PNG\r\n\x1a\n";

// The IHDR chunk comes first in every PNG: its first two fields are the size.
std::optional<Size> PngSize(std::string_view b) {
  // Eight signature bytes, a four-byte length and the four-byte type put the width at 16 and the
  // height at 20, so 24 bytes hold both.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return Size{Big(b, 16, 4), Big(b, 20, 4)};
}

// The size is in the first start-of-frame segment, which comes before the scan data.
std::optional<Size> JpegSize(std::string_view b) {
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
    const unsigned char marker = static_cast<unsigned char>(b[i + 1]);
    i += 2;
    if (marker == 0xFF) {  // fill byte
      // Steps back so this 0xFF is read again as a marker's start: in FF FF C0 the second FF pairs
      // with C0.
      --i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xDA || marker == 0xD9 || i + 2 > b.size()) return std::nullopt;
    const std::size_t length = Big(b, i, 2);
    // The length counts its own two bytes but not the marker, so adding it to i lands on the next
    // marker.
    if (length < 2 || i + length > b.size()) return std::nullopt;
    // C4, C8 and CC fall inside the range but are not frames: Huffman tables, a reserved code and
    // arithmetic coding settings.
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (length < 7) return std::nullopt;
      // Length (2 bytes) and precision (1) come first, then height before width.
      return Size{Big(b, i + 5, 2), Big(b, i + 3, 2)};
    }
    i += length;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const Picture> DecodePicture(std::string_view bytes, std::string& error, const PictureLimits& limits) {
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "picture of " + std::to_string(bytes.size()) + " bytes is over the " + std::to_string(limits.maxBytes) +
            " byte limit";
    return nullptr;
  }
  const bool png = bytes.substr(0, kPngMagic.size()) == kPngMagic;
  const bool jpeg = bytes.substr(0, 3) == "\xFF\xD8\xFF";
  if (!png && !jpeg) {
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  const std::optional<Size> size = png ? PngSize(bytes) : JpegSize(bytes);
  if (!size) {
    error = "unreadable picture header: it gives no size";
    return nullptr;
  }
  // Each side can pass while the product fails: 4096 x 4096 is 16777216 pixels, over the default
  // 4194304. Widening before the multiplication keeps the product from wrapping at 32 bits.
  if (size->width == 0 || size->height == 0 || size->width > static_cast<std::uint32_t>(limits.maxWidth) ||
      size->height > static_cast<std::uint32_t>(limits.maxHeight) ||
      static_cast<std::size_t>(size->width) * size->height > limits.maxPixels) {
    error = "picture of " + std::to_string(size->width) + " x " + std::to_string(size->height) +
            " pixels is over the size limits";
    return nullptr;
  }
  // Reads straight from the caller's bytes, without a copy. The 1 passed below makes the loader
  // close the stream, on failure too.
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = in ? IMG_LoadTyped_RW(in, 1, png ? "PNG" : "JPG") : nullptr;
  if (!decoded) {
    error = std::string("picture does not decode: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = std::string("picture does not convert: ") + SDL_GetError();
    return nullptr;
  }
  if (static_cast<std::uint32_t>(rgba->w) != size->width || static_cast<std::uint32_t>(rgba->h) != size->height) {
    SDL_FreeSurface(rgba);
    error = "picture decodes to another size than its header gives";
    return nullptr;
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    // SDL may pad rows, so the source advances by pitch and the target by w * 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<std::size_t>(w) * 4, pixels.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return std::make_shared<const Picture>(w, h, std::move(pixels));
}

PictureStore& PictureStore::Ensure(Engine& engine) {
  if (PictureStore* s = engine.GetSystem<PictureStore>()) return *s;
  return engine.AddSystem<PictureStore>();
}

std::string PictureStore::Add(std::shared_ptr<const Picture> picture) {
  if (!picture) return {};
  // Sameness is by address, so equal pixels in another object get another name. The pointer held
  // in byName_ keeps that address from being reused.
  if (auto it = names_.find(picture.get()); it != names_.end()) return it->second;
  std::string name = std::string(kNamePrefix) + std::to_string(next_++);
  names_[picture.get()] = name;
  byName_[name] = std::move(picture);
  return name;
}

std::shared_ptr<const Picture> PictureStore::Find(std::string_view spriteName) const {
  auto it = byName_.find(std::string(spriteName));
  return it == byName_.end() ? nullptr : it->second;
}

void PictureStore::Remove(std::string_view spriteName) {
  auto it = byName_.find(std::string(spriteName));
  if (it == byName_.end()) return;
  // Goes first, while the entry still supplies the address; a key left behind could give a later
  // picture at that address the old name.
  names_.erase(it->second.get());
  byName_.erase(it);
}

}  // namespace ds
