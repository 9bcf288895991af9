// Pictures from downloaded bytes: a real PNG decodes to its pixels; anything that is not a PNG or
// JPEG, is cut short, or whose header claims a size over the caps is no picture (the caps are
// checked before a pixel is decoded). The store names each picture once.
#include "platform/picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>
#include <string>

namespace ds {
namespace {

using ::testing::HasSubstr;

std::string Png(int w, int h) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
                         &out, w, h, 4, pixels.data(), w * 4);
  return out;
}

// The width and height fields of the IHDR chunk, rewritten (the decoder reads them first).
std::string WithHeaderSize(std::string png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
    png[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
  }
  return png;
}

TEST(Picture, DecodesAPngToItsPixels) {
  std::string error;
  auto picture = DecodePicture(Png(3, 2), error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 3);
  EXPECT_EQ(picture->height(), 2);
  ASSERT_EQ(picture->rgba().size(), 24u);
  EXPECT_EQ(picture->rgba()[5], 35);
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(DINOSTOMP_TEST_DIR) + "/fixtures/remote/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Picture, DecodesAJpeg) {
  std::string error;
  auto picture = DecodePicture(Fixture("menuad/ad.jpg"), error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 32);
  EXPECT_EQ(picture->height(), 20);
  // Its frame header claims a size over the caps: refused before decoding.
  std::string big = Fixture("menuad/ad.jpg");
  const auto sof = big.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  big[sof + 5] = '\x7f';
  EXPECT_FALSE(DecodePicture(big, error));
  EXPECT_THAT(error, HasSubstr("size limits"));
  const std::string jpeg = Fixture("menuad/ad.jpg");
  EXPECT_FALSE(DecodePicture(jpeg.substr(0, jpeg.size() / 2), error));
}

TEST(Picture, AnythingElseIsNoPicture) {
  const std::string png = Png(8, 8);
  const std::pair<std::string, const char*> cases[] = {
      {"<html>not found</html>", "not a PNG or JPEG"},
      {"", "not a PNG or JPEG"},
      {"GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
      {png.substr(0, png.size() / 2), "decode"},
      {png.substr(0, 12), "header"},
      {WithHeaderSize(png, 100000, 100000), ""},  // stb itself refuses some sizes before our caps
      {WithHeaderSize(png, 2049, 2049), "size limits"},
      {"\xFF\xD8\xFF\xE0 not really a jpeg", ""},
  };
  for (const auto& [bytes, why] : cases) {
    std::string error;
    EXPECT_FALSE(DecodePicture(bytes, error)) << why;
    EXPECT_THAT(error, HasSubstr(why));
  }
  std::string error;
  EXPECT_FALSE(DecodePicture(png, error, {.maxBytes = png.size() - 1}));
  EXPECT_THAT(error, HasSubstr("byte limit"));
  EXPECT_FALSE(DecodePicture(png, error, {.maxPixels = 63}));
  EXPECT_TRUE(DecodePicture(png, error, {.maxPixels = 64}));
}

TEST(Picture, TheStoreNamesEachPictureOnce) {
  Engine engine;
  PictureStore& store = PictureStore::Ensure(engine);
  EXPECT_EQ(&store, &PictureStore::Ensure(engine));
  std::string error;
  auto a = DecodePicture(Png(2, 2), error), b = DecodePicture(Png(2, 2), error);
  const std::string nameA = store.Add(a);
  EXPECT_EQ(store.Add(a), nameA);
  EXPECT_NE(store.Add(b), nameA);
  EXPECT_EQ(store.Find(nameA), a);
  EXPECT_EQ(store.Find("picture:99"), nullptr);
  EXPECT_EQ(store.Add(nullptr), "");
  // A dropped picture's name shows nothing again, even when the same picture comes back.
  store.Remove(nameA);
  EXPECT_EQ(store.Find(nameA), nullptr);
  const std::string again = store.Add(a);
  EXPECT_NE(again, nameA);
  EXPECT_EQ(store.Find(again), a);
  EXPECT_EQ(store.Find(nameA), nullptr);
}

}  // namespace
}  // namespace ds
