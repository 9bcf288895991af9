/*
 * Draws the interface: rectangles, pictures and text are gathered as triangles in screen pixels, y
 * upwards from the bottom, and sent to GL in one buffer. Init must succeed first: it builds the
 * atlas texture, paints the pictures that ui/sprites.json describes, opens the fonts and renders
 * model icons into atlas cells. Per frame, Draw walks the screen pictures and then the widgets;
 * DrawWidget sets the turn and clip state that Quad reads, and DrawSprite and DrawText turn a
 * widget into quads. Glyphs are rendered when first needed and share the atlas with the pictures.
 * The batch is split into runs by texture, so paint order is kept and a new draw call starts just
 * where the texture changes.
 */
#include "platform/renderer_ui.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/picture.h"

namespace ds {
// Fonts opened on demand per face and pixel size. The destructor closes them before the members
// go, because an open font still reads from the face's bytes.
struct FontSet {
  struct Face {
    // Must be filled before the first Get for this face and left alone afterwards, since the open
    // fonts point into it.
    std::string bytes;  // the font file, kept alive for SDL_ttf
    std::map<int, TTF_Font*> sizes;
  };
  std::array<Face, 2> faces;  // 0: text, 1: titles
  // Compared with a label's own font size before screen scaling, so a label does not change
  // typeface when the window is resized. The title font's "fromSize" replaces it.
  int titleFrom = 40;
  ~FontSet() {
    for (Face& f : faces)
      for (auto& [px, font] : f.sizes) TTF_CloseFont(font);
  }
  TTF_Font* Get(int face, int px) {
    Face& f = faces[static_cast<std::size_t>(face)];
    auto it = f.sizes.find(px);
    if (it != f.sizes.end()) return it->second;
    // SDL reads the bytes in place, without a copy. The 1 passed to TTF_OpenFontRW hands over the
    // stream, so it is not closed here. A failed open is stored as null too and is not tried
    // again.
    SDL_RWops* rw = SDL_RWFromConstMem(f.bytes.data(), static_cast<int>(f.bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    f.sizes[px] = font;
    return font;
  }
};

namespace {

// Turns pixels into clip space with the origin at the bottom left: on a screen 1280 wide, x = 320
// gives 320 / 1280 * 2 - 1 = -0.5. The attribute locations must match the pointers set in
// UiPainter::Init.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;  // one colour per quad
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = texture(uAtlas, vUv) * vColor; }
)";

// The pixel sizes glyphs are rendered at; a label between two uses the next one up, scaled down.
constexpr std::array<int, 10> kGlyphSizes{10, 14, 18, 24, 32, 40, 52, 64, 84, 110};
constexpr float kPressedShade = 0.72f;
constexpr float kTextShadowAlpha = 0.45f;
constexpr float kDisabledAlpha = 0.5f;

// Red goes in the lowest byte, so on a little-endian machine memory holds R, G, B, A as the GL
// uploads and the vertex colour expect. Parts are clamped first: (1, 0.5, 0, 1) becomes
// 0xff0080ff.
std::uint32_t Pack(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return c(r) | c(g) << 8 | c(b) << 16 | c(a) << 24;
}

// The fallback serves a missing key only; a value that is present but unusable throws, with
// `where` naming the sprite. The -1 colour is handed to Parse as its own fallback, so getting it
// back means the text was not understood.
Color ColorOf(const nlohmann::json& s, const char* key, Color fallback, const std::string& where) {
  if (!s.contains(key)) return fallback;
  if (!s[key].is_string()) throw std::runtime_error(where + ": \"" + key + "\" is not a colour text");
  const Color bad{-1, -1, -1, -1};
  const Color c = Color::Parse(s[key].get<std::string>(), bad);
  if (c == bad) throw std::runtime_error(where + ": \"" + key + "\" is not a colour");
  return c;
}

// Coverage of a rounded rectangle at a pixel centre (1 inside, 0 outside, soft over one pixel).
float RoundRectCoverage(float px, float py, float w, float h, float r) {
  // The signed distance to the outline, negative inside. With w = h = 40 and r = 16, the pixel
  // centre (0.5, 20.5) has qx = 15.5 and qy = -3.5, so outside is -0.5 and coverage 1; the corner
  // pixel (0.5, 0.5) is about 5.9 outside and gets 0.
  const float qx = std::fabs(px - w / 2) - (w / 2 - r), qy = std::fabs(py - h / 2) - (h / 2 - r);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// Decodes UTF-8; a broken byte reads as a question mark.
std::vector<std::uint32_t> Codepoints(const std::string& s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. Zero means a stray continuation byte or
    // an impossible lead; that, or a sequence cut off by the end of the text, costs one byte and
    // decoding resumes at the next.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For the bytes
    // C3 A9 that leaves 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = n == 1 ? c : c & (0x3f >> (n - 1));
    for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3f);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace

UiPainter::UiPainter(Renderer& renderer) : renderer_(renderer) {}

// Needs the GL context still current. The fonts are closed before TTF_Quit, since SDL_ttf must be
// running when they are.
UiPainter::~UiPainter() {
  fonts_.reset();
  if (TTF_WasInit()) TTF_Quit();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (program_.id) glDeleteProgram(program_.id);
}

// Packs the atlas in shelves: left to right, then a new shelf below the tallest picture of the
// last one. The spare pixel after each picture keeps linear filtering off its neighbour, so a 128
// wide icon at x = 0 puts the next at 129. Space is never given back.
bool UiPainter::Place(int w, int h, int& x, int& y) {
  if (shelfX_ + w + 1 > atlasSize_) {
    shelfX_ = 0;
    shelfY_ += shelfH_ + 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > atlasSize_ || w > atlasSize_) {
    // Warned about once. A failure does not close the atlas: a smaller picture asked for later may
    // still fit.
    if (!atlasFull_) Debug::LogWarning("interface atlas is full; some pictures or glyphs are not drawn");
    atlasFull_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

// Expects straight alpha with the top row first, so v0 in the stored sprite is the top of the
// picture. `border` is in picture pixels and makes DrawSprite cut the picture in nine; 0 stretches
// it whole.
bool UiPainter::AddPicture(const std::string& name, const std::vector<std::uint32_t>& pixels, int w, int h, float border) {
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) return false;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const float s = static_cast<float>(atlasSize_);
  // Half a texel in, so stretched pictures do not pick up their neighbours.
  sprites_[name] = {(x + 0.5f) / s, (y + 0.5f) / s, (x + w - 0.5f) / s, (y + h - 0.5f) / s, border, w, h};
  return true;
}

bool UiPainter::Init(std::string& error) {
  if (!renderer_.Compile(program_, kUiVertex, kUiFragment, error)) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  {
    // Start clear, so a cell drawn by a model keeps its transparent background.
    std::vector<std::uint32_t> clear(static_cast<std::size_t>(atlasSize_) * atlasSize_, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize_, atlasSize_, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  }
  AddPicture("", std::vector<std::uint32_t>(16, 0xffffffffu), 4, 4, 0);  // plain white: rectangles

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // The four colour bytes are normalised, so the shader sees 0 to 1. This and the two pointers
  // above are remembered by the vertex array, which is all Draw has to bind for the layout.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);

  const std::string file = "ui/sprites.json";
  auto text = Assets::Read(file, error);
  if (!text) return false;
  // Model icons wait until the painted pictures are done, because they need a framebuffer over the
  // atlas. The pointers lead into the renderer's model library, which therefore has to be loaded
  // before Init runs.
  std::vector<std::pair<std::string, const ModelDef*>> modelIcons;
  try {
    const nlohmann::json doc = nlohmann::json::parse(*text);
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object())
      throw std::runtime_error(file + ": has no \"sprites\" object");
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("fonts: ") + TTF_GetError());
    fonts_ = std::make_unique<FontSet>();
    const auto& fonts = doc.contains("fonts") ? doc["fonts"] : nlohmann::json::object();
    for (auto [key, index] : {std::pair<const char*, int>{"text", 0}, {"title", 1}}) {
      if (!fonts.contains(key) || !fonts[key].contains("file") || !fonts[key]["file"].is_string())
        throw std::runtime_error(file + ": fonts: " + key + " names no \"file\"");
      const std::string fontFile = fonts[key]["file"].get<std::string>();
      auto bytes = Assets::Read(fontFile, error);
      if (!bytes) throw std::runtime_error(error);
      fonts_->faces[static_cast<std::size_t>(index)].bytes = std::move(*bytes);
      // Opening one size now makes a bad font file fail at start-up instead of leaving labels
      // blank later. 24 is also one of the glyph sizes, so the font opened here can be used again
      // by DrawText.
      if (!fonts_->Get(index, 24)) throw std::runtime_error(fontFile + ": not a font SDL_ttf can read: " + TTF_GetError());
    }
    if (fonts["title"].contains("fromSize") && fonts["title"]["fromSize"].is_number())
      fonts_->titleFrom = fonts["title"]["fromSize"].get<int>();
    if (doc.contains("defaults") && doc["defaults"].is_object()) {
      const auto& d = doc["defaults"];
      if (d.contains("button") && d["button"].is_string()) buttonSprite_ = d["button"].get<std::string>();
      if (d.contains("toggleOn") && d["toggleOn"].is_string()) toggleOn_ = d["toggleOn"].get<std::string>();
      if (d.contains("toggleOff") && d["toggleOff"].is_string()) toggleOff_ = d["toggleOff"].get<std::string>();
    }

    for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
      const std::string where = file + ": " + it.key();
      const auto& s = *it;
      if (!s.is_object() || !s.contains("draw") || !s["draw"].is_string())
        throw std::runtime_error(where + ": has no \"draw\" (panel, circle, rect or model)");
      const std::string draw = s["draw"].get<std::string>();
      const Color fill = ColorOf(s, "fill", {1, 1, 1, 1}, where);
      const Color edge = ColorOf(s, "edge", {0, 0, 0, 0}, where);
      const float edgeWidth = s.value("edgeWidth", 3.0f);
      const bool gloss = s.value("gloss", false);
      if (draw == "model") {
        const std::string model = s.value("model", std::string());
        const ModelDef* def = renderer_.models().Find(model);
        if (!def) throw std::runtime_error(where + ": no model named \"" + model + "\"");
        modelIcons.emplace_back(it.key(), def);
        continue;
      }
      int w = 0, h = 0;
      float radius = 0, border = 0;
      if (draw == "panel") {
        radius = std::clamp(s.value("radius", 16.0f), 2.0f, 60.0f);
        // The border is wider than the rounding, so the corners hold the whole curve and a thin
        // middle is left to stretch: radius 16 gives a 40 pixel picture with border 19, leaving 40
        // - 38 = 2 pixels.
        w = h = static_cast<int>(std::ceil(radius * 2 + 8));
        border = radius + 3;
      } else if (draw == "circle") {
        // A rounded square whose radius is half its side is a circle. It has no border, so a
        // widget that is not square stretches it to an ellipse.
        w = h = 128;
        radius = 64;
      } else if (draw == "rect") {
        w = h = 8;
      } else {
        throw std::runtime_error(where + ": unknown \"draw\" \"" + draw + "\" (panel, circle, rect or model)");
      }
      std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
          // Outer is the whole shape and inner the same shape shrunk by the edge width on each
          // side; their difference is the edge ring. A rect has 1 for both, so it is plain fill
          // with no ring.
          const float outer = draw == "rect" ? 1.0f : RoundRectCoverage(fx, fy, static_cast<float>(w), static_cast<float>(h), radius);
          const float inner = draw == "rect" ? 1.0f
                              : RoundRectCoverage(fx - edgeWidth, fy - edgeWidth, static_cast<float>(w) - 2 * edgeWidth,
                                                  static_cast<float>(h) - 2 * edgeWidth, std::max(radius - edgeWidth, 1.0f));
          Color c = fill;
          if (gloss && fy < static_cast<float>(h) * 0.45f) c = {c.r * 0.85f + 0.15f, c.g * 0.85f + 0.15f, c.b * 0.85f + 0.15f, c.a};
          // The edge ring lies over the fill; blended premultiplied, stored straight.
          const float ring = std::clamp(outer - inner, 0.0f, 1.0f);
          const float a = c.a * inner + edge.a * ring;
          // Divides the alpha back out, because Draw blends with straight alpha. An opaque white
          // fill with inner 0.25 and an opaque black edge with ring 0.5 give alpha 0.75 and grey
          // 0.25 / 0.75 = 0.33. A fully clear pixel uses 0 to avoid dividing by zero.
          const float k = a > 0 ? 1 / a : 0;
          const Color out{(c.r * c.a * inner + edge.r * edge.a * ring) * k, (c.g * c.a * inner + edge.g * edge.a * ring) * k,
                          (c.b * c.a * inner + edge.b * edge.a * ring) * k, a};
          px[static_cast<std::size_t>(y) * w + x] = Pack(out.r, out.g, out.b, out.a);
        }
      // A picture that finds no room gets no entry, so its name is later drawn with the "missing"
      // sprite.
      AddPicture(it.key(), px, w, h, border);
    }
  } catch (const nlohmann::json::exception& e) {
    error = file + ": not JSON: " + e.what();
    return false;
  } catch (const std::runtime_error& e) {
    error = e.what();
    return false;
  }

  // Model pictures: each drawn straight into its atlas cell.
  if (!modelIcons.empty()) {
    constexpr int kIcon = 128;
    unsigned fbo = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // As large as the atlas, so there is depth storage beneath whichever cell an icon lands in.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, atlasSize_, atlasSize_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (const auto& [name, def] : modelIcons) {
      int x = 0, y = 0;
      // With an incomplete framebuffer or no room left, the remaining icons are skipped and their
      // names fall back to "missing".
      if (!ok || !Place(kIcon, kIcon, x, y)) break;
      glViewport(x, y, kIcon, kIcon);
      // glClear ignores the viewport; without the scissor, clearing one cell would wipe the whole
      // atlas.
      glEnable(GL_SCISSOR_TEST);
      glScissor(x, y, kIcon, kIcon);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      renderer_.DrawModelIcon(*def, 1);
      glDisable(GL_SCISSOR_TEST);
      const float s = static_cast<float>(atlasSize_);
      // Drawn by GL, so its first row is the picture's bottom: the v range runs the other way.
      sprites_[name] = {(x + 0.5f) / s, (y + kIcon - 0.5f) / s, (x + kIcon - 0.5f) / s, (y + 0.5f) / s, 0, kIcon, kIcon};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
  }
  // Checked last, once everything that could supply it has run. SpriteNamed looks it up with at(),
  // which would throw if it were absent.
  if (!sprites_.count("missing")) {
    error = file + ": has no \"missing\" sprite, which names no picture are drawn with";
    return false;
  }
  return true;
}

// A name with the picture store's prefix is looked up among the separate textures and returned
// through the shared picture_, so the reference holds only until the next such call. Other names
// come from the atlas, and an unknown one is logged once.
const UiPainter::Sprite& UiPainter::SpriteNamed(const std::string& name) {
  if (name.starts_with(PictureStore::kNamePrefix)) {
    const PictureTextures::Texture* t = pictures_.Find(name);
    picture_ = t ? Sprite{0, 0, 1, 1, 0, t->width, t->height, t->id} : Sprite{};
    return picture_;
  }
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  if (!reported_[name]) {
    reported_[name] = true;
    Debug::LogError("interface: no picture named \"" + name + "\" in ui/sprites.json");
  }
  return sprites_.at("missing");
}

// Finds or renders one glyph. In the cache w tells three cases apart: -1 is a character the font
// cannot give, reported as null; 0 takes up space but draws nothing; above 0 has a picture.
// DrawText holds these pointers while asking for more glyphs, so glyphs_ must be a container whose
// elements stay put.
const UiPainter::Glyph* UiPainter::GlyphFor(int face, int px, std::uint32_t cp) {
  // Face, size and code point get separate bit ranges (48 up, 32 to 47, 0 to 31), so two glyphs
  // cannot share a key.
  const std::uint64_t key = static_cast<std::uint64_t>(face) << 48 | static_cast<std::uint64_t>(px) << 32 | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.w >= 0 ? &it->second : nullptr;
  Glyph g{0, 0, 0, 0, -1, 0, 0};
  TTF_Font* font = fonts_->Get(face, px);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = advance;
    g.w = 0;
    g.h = TTF_FontHeight(font);
    // A space keeps its advance but takes no atlas room. A glyph whose rendering or placing fails
    // ends up the same way, leaving a gap in the label.
    if (cp != ' ') {
      SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
      SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
      if (raw) SDL_FreeSurface(raw);
      if (s) {
        // The label's drop shadow is drawn into the glyph's own picture, below and right of it
        // (a eighteenth of the size): one quad per glyph instead of two, on a renderer whose
        // cost is the pixels it covers.
        const int off = std::max(1, static_cast<int>(std::lround(px / 18.0)));
        // The picture grows by the shadow's offset: 3 pixels at size 52 (52 / 18 = 2.9), and at
        // least 1 at the smallest.
        const int w = s->w + off, h = s->h + off;
        // Reads 0 outside the surface, so the shifted shadow lookup needs no bounds check. Rows
        // are stepped by pitch because SDL may pad them.
        auto alphaAt = [&](int x, int y) -> float {
          if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
          const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
          return static_cast<float>(row[x * 4 + 3]) / 255.0f;
        };
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const float glyph = alphaAt(x, y), shade = kTextShadowAlpha * alphaAt(x - off, y - off);
            // White over black, stored straight: the run's colour multiplies only the white.
            const float a = glyph + shade * (1 - glyph);
            // Where glyph is 0.5 over a shade of 0.45, alpha is 0.725 and white 0.69; where only
            // shadow lies, white is 0 and stays black under any label colour.
            const float white = a > 0 ? glyph / a : 0;
            pixels[static_cast<std::size_t>(y) * w + x] = Pack(white, white, white, a);
          }
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
          glBindTexture(GL_TEXTURE_2D, texture_);
          glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
          const float a = static_cast<float>(atlasSize_);
          g.u0 = x / a, g.v0 = y / a, g.u1 = (x + w) / a, g.v1 = (y + h) / a;
          g.w = w;
          g.h = h;
        }
        SDL_FreeSurface(s);
      }
    }
  }
  auto [pos, inserted] = glyphs_.emplace(key, g);
  (void)inserted;
  return pos->second.w >= 0 ? &pos->second : nullptr;
}

// Call before adding quads. Texture 0 stands for the atlas. Two atlas quads, one quad from another
// texture and a further atlas quad make runs starting at vertices 0, 12 and 18.
void UiPainter::Use(unsigned texture) {
  if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, batch_.size()});
}

void UiPainter::Quad(Rect r, float u0, float v0, float u1, float v1, const Color& c) {
  const std::uint32_t col = Pack(c.r, c.g, c.b, c.a);
  // v0 is the picture's top row, drawn at the rectangle's top.
  const Vertex a{r.x, r.y, u0, v1, col}, b{r.x + r.width, r.y, u1, v1, col};
  const Vertex d{r.x + r.width, r.y + r.height, u1, v0, col}, e{r.x, r.y + r.height, u0, v0, col};
  // An upright quad wholly inside the clip rectangle goes straight into the batch; only turned or
  // partly hidden ones pay for the polygon work in PlacedQuad.
  const bool inside = !clip_ || (r.x >= clip_->x && r.y >= clip_->y && r.x + r.width <= clip_->x + clip_->width &&
                                 r.y + r.height <= clip_->y + clip_->height);
  if (!turned_ && inside) {
    batch_.insert(batch_.end(), {a, b, d, a, d, e});
    return;
  }
  const Vertex corners[4] = {a, b, d, e};
  PlacedQuad(corners);
}

void UiPainter::PlacedQuad(const Vertex (&corners)[4]) {
  // The turn comes before the cut, since the clip rectangle is upright on the screen and does not
  // turn with the widget.
  std::vector<Vertex> poly(std::begin(corners), std::end(corners));
  if (turned_)
    for (Vertex& v : poly) {
      const float dx = v.x - pivotX_, dy = v.y - pivotY_;
      v.x = pivotX_ + dx * cos_ - dy * sin_;
      v.y = pivotY_ + dx * sin_ + dy * cos_;
    }
  if (clip_) {
    // Cut by each edge of the clip rectangle in turn (Sutherland-Hodgman), the picture's
    // coordinates carried along.
    const float edges[4] = {clip_->x, clip_->y, clip_->x + clip_->width, clip_->y + clip_->height};
    for (int e = 0; e < 4 && !poly.empty(); ++e) {
      auto inside = [&](const Vertex& v) {
        return e == 0 ? v.x >= edges[0] : e == 1 ? v.y >= edges[1] : e == 2 ? v.x <= edges[2] : v.y <= edges[3];
      };
      auto cross = [&](const Vertex& p, const Vertex& q) {
        // Only called for two points on opposite sides of the edge, so the divisor is not zero.
        // From x = 0 to x = 10 with the edge at 4, t is 0.4, and the texture coordinates move by
        // the same share.
        const float t = e % 2 == 0 ? (edges[e] - p.x) / (q.x - p.x) : (edges[e] - p.y) / (q.y - p.y);
        return Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t, p.color};
      };
      std::vector<Vertex> out;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % poly.size()];
        if (inside(p)) out.push_back(p);
        if (inside(p) != inside(q)) out.push_back(cross(p, q));
      }
      poly = std::move(out);
    }
  }
  // A fan from the first corner works because cutting a convex shape by straight edges leaves it
  // convex. An uncut quad gives two triangles; one cut away entirely gives none.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) batch_.insert(batch_.end(), {poly[0], poly[i], poly[i + 1]});
}

void UiPainter::DrawSprite(const Sprite& s, Rect r, const Color& c, float fill) {
  if (c.a <= 0 || r.width <= 0 || r.height <= 0 || s.w <= 0) return;
  Use(s.texture);
  // A partial fill crops from the right instead of squeezing: fill 0.25 on a width of 200 draws 50
  // pixels showing the picture's left quarter. The nine-piece cut is not used here.
  if (fill < 1) {
    const float f = std::clamp(fill, 0.0f, 1.0f);
    if (f <= 0) return;
    r.width *= f;
    Quad(r, s.u0, s.v0, s.u0 + (s.u1 - s.u0) * f, s.v1, c);
    return;
  }
  if (s.border <= 0) {
    Quad(r, s.u0, s.v0, s.u1, s.v1, c);
    return;
  }
  // Nine pieces: the corners keep their size, the edges and the middle stretch.
  const float b = std::min({s.border, r.width / 2, r.height / 2});
  // The picture's share of border stays whole even when b had to shrink. A 40 pixel panel with
  // border 19 in a box 20 high has b = 10, so its corners are scaled down to meet in the middle
  // and the empty middle pieces are skipped below.
  const float du = (s.u1 - s.u0) * s.border / static_cast<float>(s.w), dv = (s.v1 - s.v0) * s.border / static_cast<float>(s.h);
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y + r.height, r.y + r.height - b, r.y + b, r.y};  // top to bottom
  const float us[4] = {s.u0, s.u0 + du, s.u1 - du, s.u1};
  const float vs[4] = {s.v0, s.v0 + dv, s.v1 - dv, s.v1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const Rect piece{xs[i], ys[j + 1], xs[i + 1] - xs[i], ys[j] - ys[j + 1]};
      if (piece.width > 0 && piece.height > 0) Quad(piece, us[i], vs[j], us[i + 1], vs[j + 1], c);
    }
}

void UiPainter::DrawText(const Text& text, Rect r, float scale) {
  const float wanted = static_cast<float>(text.fontSize) * scale;
  if (wanted < 2) return;
  int px = kGlyphSizes.back();
  for (int s : kGlyphSizes)
    if (static_cast<float>(s) >= wanted) {
      px = s;
      break;
    }
  // A wanted size of 20 uses the 24 pixel glyphs at k = 0.83. Above the largest size k passes 1
  // and the glyphs are enlarged.
  const float k = wanted / static_cast<float>(px);
  const int face = text.fontSize >= fonts_->titleFrom ? 1 : 0;
  TTF_Font* font = fonts_->Get(face, px);
  if (!font) return;
  Use(0);
  struct Placed {
    const Glyph* g;
    Color color;
    float x;
    std::uint32_t cp;
  };
  // Lay the runs out as words; break lines at spaces (or newlines) to fit the width.
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> widths(1, 0);
  float penX = 0;
  // Index in the current line of the first glyph of the word being written; 0 means no space has
  // come yet, so there is nowhere to break.
  std::size_t lineWordStart = 0;
  for (const Text::Run& run : text.Runs()) {
    Color c = run.color.value_or(text.color);
    c.a *= text.color.a;
    for (std::uint32_t cp : Codepoints(run.text)) {
      if (cp == '\n') {
        widths.back() = penX;
        lines.emplace_back();
        widths.push_back(0);
        penX = 0;
        lineWordStart = 0;
        continue;
      }
      const Glyph* g = GlyphFor(face, px, cp);
      if (!g) continue;
      auto& line = lines.back();
      if (cp == ' ') lineWordStart = line.size() + 1;
      const float adv = static_cast<float>(g->advance) * k;
      // With advances of 10 and a width of 45, "ab cd" overflows at d (40 + 10): c moves down to x
      // = 0, the first line keeps "ab" with width 20, and d follows at 10. A single word wider
      // than the box is left to run over.
      if (penX + adv > r.width && cp != ' ' && lineWordStart > 0 && lineWordStart < line.size() + 1) {
        // Move the word being written to a new line.
        std::vector<Placed> word(line.begin() + static_cast<std::ptrdiff_t>(lineWordStart), line.end());
        line.resize(lineWordStart > 0 ? lineWordStart - 1 : 0);  // drop the space too
        widths.back() = line.empty() ? 0 : line.back().x + static_cast<float>(line.back().g->advance) * k;
        // This may move the lines in memory, so `line` must not be used from here on; the code
        // below goes through lines.back().
        lines.emplace_back();
        widths.push_back(0);
        penX = 0;
        for (Placed& p : word) {
          p.x = penX;
          penX += static_cast<float>(p.g->advance) * k;
          lines.back().push_back(p);
        }
        lineWordStart = 0;
      }
      lines.back().push_back({g, c, penX, cp});
      penX += adv;
    }
  }
  widths.back() = penX;
  const float lineH = static_cast<float>(TTF_FontLineSkip(font)) * k;
  const float blockH = lineH * static_cast<float>(lines.size());
  float top = r.y + r.height / 2 + blockH / 2;
  for (std::size_t li = 0; li < lines.size(); ++li, top -= lineH) {
    const float left = r.x + (r.width - widths[li]) / 2;
    for (const Placed& p : lines[li]) {
      if (p.g->w == 0) continue;
      // The picture's top left is the glyph's; its shadow reaches past the glyph right and down.
      const float w = static_cast<float>(p.g->w) * k, h = static_cast<float>(p.g->h) * k;
      // Rounded to whole pixels to keep the glyphs sharp. The rectangle's y is its bottom, hence
      // top - h.
      Quad({std::round(left + p.x), std::round(top - h), w, h}, p.g->u0, p.g->v0, p.g->u1, p.g->v1, p.color);
    }
  }
}

void UiPainter::DrawWidget(const Widget& w, float scale) {
  const GameObject& o = *w.gameObject();
  const Rect r = w.ScreenRect();
  if (r.width <= 0 || r.height <= 0) return;
  clip_ = w.ClipRect();
  if (clip_ && (clip_->width <= 0 || clip_->height <= 0)) return;
  // Its turn on the page: where its own x axis points.
  const Vector3 across = o.transform.rotation() * Vector3{1, 0, 0};
  const float turn = std::atan2(across.y, across.x);
  // The threshold keeps rounding noise in the rotation from sending upright widgets down the
  // slower path; at 0.0001 radians a point 1000 pixels from the pivot moves only 0.1 pixel.
  turned_ = std::fabs(turn) > 1e-4f;
  cos_ = std::cos(turn);
  sin_ = std::sin(turn);
  pivotX_ = r.x + r.width / 2;
  pivotY_ = r.y + r.height / 2;
  // The look of the button the widget belongs to: its own, or its parent's for a caption.
  const Button* button = o.GetComponent<Button>();
  const Toggle* toggle = o.GetComponent<Toggle>();
  const GameObject* owner = &o;
  if (!button && !toggle && o.parent()) {
    button = o.parent()->GetComponent<Button>();
    toggle = o.parent()->GetComponent<Toggle>();
    owner = o.parent();
  }
  const EventSystem* events = EventSystem::Current();
  const bool pressed = events && events->pressed() == owner;
  const bool disabled = (button && !button->interactable) || (toggle && !toggle->interactable);
  // Pressed darkens; disabled pulls colours towards grey and halves alpha, so white becomes 0.85
  // and black 0.25. When both apply, white ends at 0.72 * 0.6 + 0.25 = 0.68.
  auto look = [&](Color c) {
    if (pressed) c = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    if (disabled) c = {c.r * 0.6f + 0.25f, c.g * 0.6f + 0.25f, c.b * 0.6f + 0.25f, c.a * kDisabledAlpha};
    return c;
  };

  if (const auto* image = dynamic_cast<const Image*>(&w)) {
    if (!image->sprite.empty()) DrawSprite(SpriteNamed(image->sprite), r, look(image->color), image->fillAmount);
    return;
  }
  if (const auto* text = dynamic_cast<const Text*>(&w)) {
    DrawText(*text, r, scale * std::fabs(o.transform.lossyScale().y));
    return;
  }
  // An Image on the same object is a widget with its own turn to draw, so it takes the place of
  // the default button picture.
  const bool hasPicture = o.GetComponent<Image>() != nullptr;
  if (dynamic_cast<const Button*>(&w) && !hasPicture) {
    DrawSprite(SpriteNamed(buttonSprite_), r, look({1, 1, 1, 1}));
  } else if (const auto* t = dynamic_cast<const Toggle*>(&w)) {
    if (!hasPicture) DrawSprite(SpriteNamed(buttonSprite_), r, look({0.85f, 0.9f, 1, 1}));
    // The tick box is 0.6 of the height with a 0.2 margin: a toggle 50 high gets a 30 pixel box,
    // 10 in from the left and the bottom.
    const float box = r.height * 0.6f;
    DrawSprite(SpriteNamed(t->isOn() ? toggleOn_ : toggleOff_), {r.x + r.height * 0.2f, r.y + r.height * 0.2f, box, box},
               look({1, 1, 1, 1}));
  }
}

void UiPainter::Draw(Engine& engine, int width, int height) {
  batch_.clear();
  runs_.clear();
  pictures_.BeginFrame(engine.GetSystem<PictureStore>());
  screenW_ = static_cast<float>(width);
  screenH_ = static_cast<float>(height);
  // Screen pictures are drawn before any widget has set these, so the last frame's turn and clip
  // must not linger.
  turned_ = false;
  clip_.reset();
  for (ScreenPicture* p : screenPictures_.Get(engine))
    if (p->isActiveAndEnabled() && !p->texture.empty()) DrawSprite(SpriteNamed(p->texture), p->ScreenRect(), p->color);
  const float scale = Canvas::ScaleFactor();
  for (Widget* w : WidgetsInDrawOrder()) DrawWidget(*w, scale);
  if (batch_.empty()) return;

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
  // where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_.id);
  glUniform2f(program_.U("uScreen"), screenW_, screenH_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(program_.U("uAtlas"), 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : batch_.size();
    // A run can be empty, since DrawSprite names its texture before finding that the fill is 0.
    if (end == runs_[i].first) continue;
    glBindTexture(GL_TEXTURE_2D, runs_[i].texture ? runs_[i].texture : texture_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].first), static_cast<GLsizei>(end - runs_[i].first));
    renderer_.CountDraw(static_cast<long>((end - runs_[i].first) / 3));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace ds
