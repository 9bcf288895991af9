/*
 * Converts page measurements to screen pixels by plain ratios, each axis on its own.
 */
#include "menu/GuiSizing.h"

#include "platform/input.h"

namespace ds {

void SizePicture(ScreenPicture& picture, float pageWidth, float pageHeight) {
  // Works from the current size, so a repeated call scales again. With the default page, 128 x 80
  // becomes 192 x 108 at 1920 x 1080.
  const Rect r = picture.pixelInset;
  picture.pixelInset = {0, 0, r.width / pageWidth * static_cast<float>(Screen::width()),
                        r.height / pageHeight * static_cast<float>(Screen::height())};
}

void MakeFullScreen(ScreenPicture& picture) {
  Transform& t = picture.transform();
  t.SetPosition(Vector3(0, 0, t.position().z));
  picture.pixelInset = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Integer division drops the remainder: 1920 gives 54.
int ScreenFontSize() { return Screen::width() / 35; }

}  // namespace ds
