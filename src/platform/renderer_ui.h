#pragma once
// Draws the interface: screen pictures, then every widget in draw order (ui.h), as textured quads
// from one atlas in one batch. Private to the renderer.
//
// - Pictures come from "ui/sprites.json": each sprite name is drawn once into the atlas at start
//   (a rounded panel stretched by its border, a disc, a plain rectangle, or one of the models seen
//   from three-quarters above). A name no entry has is drawn as the "missing" sprite, with one
//   error line naming it.
// - Labels are laid out in their rectangle, centred, wrapped at spaces, each colour run in its
//   colour, with a soft drop shadow. Glyphs come from the fonts the same file names (a title font
//   from a label size on, a text font below it) through SDL2_ttf, rendered on first use at the
//   next of a few fixed pixel sizes and scaled, so growing and shrinking labels do not fill the
//   atlas.
// - A button or toggle with no picture of its own gets the default plate; a pressed one is
//   darker, a disabled one faded. A toggle shows a check box. An image's fill amount crops it from
//   the left.
// - A widget turned about the page's z (its object's rotation) is drawn turned about its centre;
//   one under a clipping widget (Widget::clipsChildren) is cut to that one's rectangle, on the
//   CPU, so clipping adds no draw.
// - A downloaded picture's name ("picture:N", picture.h) draws the store's picture from a texture
//   of its own (picture_textures.h), with the widget's rectangle, colour and alpha; a name the
//   store does not have draws nothing. The batch then breaks into one draw per run of quads from
//   the same texture, in draw order.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/picture_textures.h"
#include "platform/renderer.h"
#include "platform/ui.h"

namespace ds {

struct FontSet;

class UiPainter {
 public:
  explicit UiPainter(Renderer& renderer);
  ~UiPainter();
  bool Init(std::string& error);
  void Draw(Engine& engine, int width, int height);

 private:
  struct Sprite {
    float u0, v0, u1, v1;  // in the atlas
    float border = 0;      // pixels of the picture kept unstretched at each edge (0: stretch all)
    int w = 0, h = 0;      // picture size in pixels (0: nothing to draw)
    unsigned texture = 0;  // 0: the atlas
  };
  struct Glyph {
    float u0, v0, u1, v1;
    int w = 0, h = 0, advance = 0;
  };
  struct Vertex {
    float x, y, u, v;
    std::uint32_t color;
  };

  bool Place(int w, int h, int& x, int& y);
  bool AddPicture(const std::string& name, const std::vector<std::uint32_t>& pixels, int w, int h, float border);
  const Sprite& SpriteNamed(const std::string& name);
  const Glyph* GlyphFor(int font, int px, std::uint32_t codepoint);
  void Use(unsigned texture);
  void Quad(Rect r, float u0, float v0, float u1, float v1, const Color& c);
  /// A quad as the current widget shows it: turned about its centre, cut to its clip rectangle.
  void PlacedQuad(const Vertex (&corners)[4]);
  void DrawSprite(const Sprite& s, Rect r, const Color& c, float fill = 1);
  void DrawText(const Text& text, Rect r, float scale);
  void DrawWidget(const Widget& w, float scale);

  Renderer& renderer_;
  Renderer::Program program_;
  unsigned vao_ = 0, vbo_ = 0, texture_ = 0;
  int atlasSize_ = 2048;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  bool atlasFull_ = false;
  std::unordered_map<std::string, Sprite> sprites_;
  std::map<std::string, bool, std::less<>> reported_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unique_ptr<FontSet> fonts_;
  std::vector<Vertex> batch_;
  struct Run {
    unsigned texture;
    std::size_t first;
  };
  std::vector<Run> runs_;  // where the quads of each texture start in the batch
  PictureTextures pictures_;
  Sprite picture_;         // the downloaded picture SpriteNamed gave last
  std::string buttonSprite_ = "button", toggleOn_ = "toggle_on", toggleOff_ = "toggle_off";
  float screenW_ = 1, screenH_ = 1;
  // How the widget being drawn is placed: its turn (cosine, sine) about `pivot_`, its clip.
  bool turned_ = false;
  float cos_ = 1, sin_ = 0;
  float pivotX_ = 0, pivotY_ = 0;
  std::optional<Rect> clip_;
  ComponentsOfTypeCache<ScreenPicture> screenPictures_;
};

}  // namespace ds
