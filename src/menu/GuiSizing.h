#pragma once
// Sizing of screen-space pictures and texts laid out for a 1280 x 800 page to the actual screen.
// The screen-size adapters (GUIFixerArray, GUIFixerNew, TextSizer) and the score text use it.
#include "platform/ui.h"

namespace ds {

inline constexpr float kGUIPageWidth = 1280, kGUIPageHeight = 800;

/// The picture's pixel rectangle becomes (0, 0) and its size scaled from the page to the screen.
void SizePicture(ScreenPicture& picture, float pageWidth = kGUIPageWidth, float pageHeight = kGUIPageHeight);
/// The picture covers the screen: at the origin (its z kept), rectangle (0, 0, width, height).
void MakeFullScreen(ScreenPicture& picture);
/// The font size of interface texts on this screen: its width / 35, in whole points.
int ScreenFontSize();

}  // namespace ds
