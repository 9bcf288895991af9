/*
 * Maps a scaled reference page onto the screen, works out the widgets' draw order, splits rich
 * text into coloured runs, and turns the primary pointer button into press, drag, release and tap
 * events. A single tree walk supplies the draw order for both listing and hit testing, so the
 * picture and the taps agree on what is on top. A press climbs from the hit widget to the nearest
 * listening ancestor, or goes through worldPicker when no widget stops it, and that object is
 * remembered until release. Handlers and listeners run from copied lists, because they may change
 * or destroy what they were called on.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"

namespace ds {

// --- colours ---------------------------------------------------------------------------------

namespace {
// Gives -1 for a character that is not a hex digit, which Parse uses to reject the whole string.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  const char* hex;
};
// The names rich text accepts.
constexpr NamedColor kNamedColors[] = {
    {"aqua", "#00FFFFFF"},   {"black", "#000000FF"},     {"blue", "#0000FFFF"},  {"brown", "#A52A2AFF"},
    {"cyan", "#00FFFFFF"},   {"darkblue", "#0000A0FF"},  {"fuchsia", "#FF00FFFF"}, {"green", "#008000FF"},
    {"grey", "#808080FF"},   {"lightblue", "#ADD8E6FF"}, {"lime", "#00FF00FF"},  {"magenta", "#FF00FFFF"},
    {"maroon", "#800000FF"}, {"navy", "#000080FF"},      {"olive", "#808000FF"}, {"orange", "#FFA500FF"},
    {"purple", "#800080FF"}, {"red", "#FF0000FF"},       {"silver", "#C0C0C0FF"}, {"teal", "#008080FF"},
    {"white", "#FFFFFFFF"},  {"yellow", "#FFFF00FF"},
};
}  // namespace

// Names are tried first and resolve by one recursive call on their hex form; that call cannot
// recurse again, since no name starts with '#'. Name matching is case-sensitive, so "Red" falls
// through to the hex checks and gives the fallback.
Color Color::Parse(std::string_view hex, Color fallback) {
  for (const NamedColor& n : kNamedColors)
    if (n.name == hex) return Parse(n.hex, fallback);
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return fallback;
  // Alpha starts at 1 so that the seven-character form, which fills only three channels, comes out
  // opaque.
  float channel[4] = {1, 1, 1, 1};
  // i counts hex digits already read after the '#', two to a channel. For "#FF8000" it takes 0, 2
  // and 4, giving 1, 128/255 and 0; the nine-character form adds i = 6 for alpha.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
    if (hi < 0 || lo < 0) return fallback;
    channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channel[0], channel[1], channel[2], channel[3]};
}

std::string Color::ToHex() const {
  // Clamping comes before the conversion because channels may hold values outside 0..1, which
  // would not fit in two digits. Rounding is to the nearest step: 0.5 gives 127.5, then 128,
  // written as 80.
  auto byte = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
  return buf;
}

// --- page space ------------------------------------------------------------------------------

Canvas::Canvas() { static const bool once = (TypeRegistry::Register<Canvas>(), true); (void)once; }

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

// The smaller ratio wins so that the whole page fits. At 1920 x 1080 the ratios are 1.5 and 1.35,
// so the factor is 1.35.
float Canvas::ScaleFactor() {
  return std::min(static_cast<float>(Screen::width()) / kReferenceWidth,
                  static_cast<float>(Screen::height()) / kReferenceHeight);
}

// The offset is half of what the scaled page leaves over on each axis. At 1920 x 1080 the page is
// 1728 x 1080 pixels, so the offset is (96, 0) and page point (640, 400) lands on (960, 540), the
// middle of the screen.
Vector2 Canvas::PageToScreen(Vector2 page) {
  const float s = ScaleFactor();
  const Vector2 offset{(static_cast<float>(Screen::width()) - kReferenceWidth * s) / 2,
                       (static_cast<float>(Screen::height()) - kReferenceHeight * s) / 2};
  return offset + page * s;
}

// Exact inverse of PageToScreen: it takes the bars' offset from the image of the page origin, then
// undoes the scale. Points in the bars give coordinates outside the reference page rather than
// being clamped.
Vector2 Canvas::ScreenToPage(Vector2 screen) {
  const float s = ScaleFactor();
  const Vector2 origin = PageToScreen({0, 0});
  return (screen - origin) / s;
}

// Scale is taken as absolute so that a mirrored object keeps a positive width and height. With
// size 100 x 40, scale (-2, 1) and centre (640, 400) the result is x 540, y 380, width 200, height
// 40.
Rect Widget::PageRect() const {
  const Vector3 p = transform().position();
  const Vector3 scale = transform().lossyScale();
  const float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
  return {p.x - w / 2, p.y - h / 2, w, h};
}

Rect Widget::ScreenRect() const {
  const Rect page = PageRect();
  const Vector2 corner = Canvas::PageToScreen({page.x, page.y});
  const float s = Canvas::ScaleFactor();
  return {corner.x, corner.y, page.width * s, page.height * s};
}

// The walk starts at the parent, so a widget's own clipsChildren does not limit the widget itself.
// An empty result means no limit, which callers must keep apart from a rectangle of zero size.
std::optional<Rect> Widget::ClipRect() const {
  std::optional<Rect> clip;
  for (const GameObject* o = gameObject()->parent(); o; o = o->parent())
    for (const auto& c : o->components()) {
      const auto* w = dynamic_cast<const Widget*>(c.get());
      if (!w || !w->clipsChildren) continue;
      const Rect r = w->ScreenRect();
      if (!clip) {
        clip = r;
        continue;
      }
      // Intersects edge by edge: spans 0..100 and 60..200 leave 60..100, a width of 40. When the
      // two do not meet, the size is held at zero instead of going negative.
      const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
      const float x1 = std::min(clip->x + clip->width, r.x + r.width), y1 = std::min(clip->y + clip->height, r.y + r.height);
      clip = Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
  return clip;
}

// Answers for state alone, without looking at position, size or clipping; StopsTapAt adds those.
// The canvas walk begins at the widget's own object, so a disabled Canvas beside the widget counts
// too.
bool Widget::BlocksPointer() const {
  if (!isActiveAndEnabled()) return false;
  if (!raycastTarget && !dynamic_cast<const Button*>(this) && !dynamic_cast<const Toggle*>(this)) return false;
  // A disabled canvas anywhere above takes its subtree out of the page.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (const Canvas* c = o->GetComponent<Canvas>(); c && !c->enabled()) return false;
  return true;
}

namespace {
// Walks every object on the page in draw order (first drawn first): a parent before its
// children, skipping inactive objects and the subtrees of disabled canvases. Only objects that
// hold a widget, or have one under them, are walked (and `also`, with what is above it): a city
// of props carries no widget, and the page is walked several times a frame.
template <class Fn>
void VisitDrawOrder(Fn&& fn, const GameObject* also = nullptr) {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  static ComponentsOfTypeCache<Widget> widgets;
  static ComponentsOfTypeCache<Canvas> canvases;

  // What has a widget in its subtree, and the tops of those subtrees.
  std::unordered_set<const GameObject*> wanted;
  std::vector<GameObject*> tops;
  // Marks an object and its ancestors, stopping at the first one already marked, since everything
  // above that was marked with it. Each root therefore enters tops just once, however many widgets
  // it holds.
  auto want = [&](GameObject* o) {
    for (; o && wanted.insert(o).second; o = o->parent())
      if (!o->parent()) tops.push_back(o);
  };
  for (Widget* w : widgets.Get(*engine))
    if (!w->gameObject()->destroyed()) want(w->gameObject());
  // Needed when `also` carries no widget: unmarked, it would be skipped by the walk and the caller
  // would never see it go by.
  if (also) want(const_cast<GameObject*>(also));

  struct Group {
    GameObject* root;
    int sortingOrder;
    bool implicit;  // a root with no Canvas: nested canvases under it head groups of their own
  };
  // Heads come from two sources: roots without a Canvas, and canvases with no Canvas above them.
  // One tree can give both, when a plain root has loose widgets as well as a canvas further down.
  std::vector<Group> groups;
  for (GameObject* top : tops)
    if (!top->destroyed() && !top->GetComponent<Canvas>()) groups.push_back({top, 0, true});
  for (Canvas* canvas : canvases.Get(*engine)) {
    GameObject* o = canvas->gameObject();
    if (o->destroyed() || !wanted.count(o)) continue;
    bool canvasAbove = false;
    for (const GameObject* p = o->parent(); p && !canvasAbove; p = p->parent()) canvasAbove = p->GetComponent<Canvas>();
    if (!canvasAbove) groups.push_back({o, canvas->sortingOrder, false});
  }
  // By sorting order, then in the order the heads were created.
  std::unordered_map<const GameObject*, std::size_t> created;
  // Finding creation order means scanning every object in the engine, so it is skipped when there
  // is nothing to sort. Each head's index in the engine's list serves as its age.
  if (groups.size() > 1) {
    for (const Group& g : groups) created[g.root] = 0;
    const auto& objects = engine->objects();
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (auto it = created.find(objects[i].get()); it != created.end()) it->second = i;
  }
  // Heads with orders 0, 5, 0 at list positions 10, 3, 7 come out as 7, 10, 3: the two zeros by
  // age, then the 5.
  std::stable_sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : created[a.root] < created[b.root];
  });

  // Returning early prunes the whole subtree, not just the object. In a group headed by a canvas,
  // a nested enabled canvas is walked in its place in the tree and its own sortingOrder has no
  // effect.
  auto visit = [&](auto& self, GameObject* o, const Group& g) -> void {
    if (o->destroyed() || !o->activeInHierarchy() || !wanted.count(o)) return;
    if (const Canvas* canvas = o->GetComponent<Canvas>()) {
      if (g.implicit) return;  // a top-level canvas under a plain root heads its own group
      if (!canvas->enabled()) return;
    }
    fn(o);
    for (GameObject* child : o->children()) self(self, child, g);
  };
  // A plain root carries no canvas, so a group's head never fails the nested-canvas test.
  for (const Group& g : groups) visit(visit, g.root, g);
}

// The size test is separate because Contains includes the edges, so a rectangle of zero width
// would still accept a point exactly on it.
bool StopsTapAt(const Widget& w, Vector2 screen) {
  if (!w.BlocksPointer()) return false;
  const Rect r = w.ScreenRect();
  if (!(r.width > 0 && r.height > 0 && r.Contains(screen))) return false;
  const std::optional<Rect> clip = w.ClipRect();
  return !clip || clip->Contains(screen);
}
}  // namespace

// Several widgets on one object are listed in component order, so the later component counts as
// the upper one.
std::vector<Widget*> WidgetsInDrawOrder() {
  std::vector<Widget*> out;
  VisitDrawOrder([&](GameObject* o) {
    for (const auto& c : o->components())
      if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->isActiveAndEnabled()) out.push_back(w);
  });
  return out;
}

// --- rich text -------------------------------------------------------------------------------

namespace {
enum class TagKind { Bold, Italic, Colour, Size };

// A tag keeps its written form in text so that an unpaired one can be shown literally. kind is
// read only for tags, and color only for an opening colour tag.
struct Token {
  enum Type { Plain, Open, Close } type = Plain;
  std::string text;  // plain text, or the tag as written
  TagKind kind = TagKind::Bold;
  Color color;
  bool matched = false;
};

// Gives nothing for an unknown or malformed tag, which the caller then keeps as plain text. Names
// are case-sensitive, and a closing tag takes no value, so "</color=red>" is not a tag.
std::optional<Token> ParseTag(std::string_view tag) {  // tag without the angle brackets
  Token t;
  t.text.reserve(tag.size() + 2);
  t.text.push_back('<');
  t.text.append(tag);
  t.text.push_back('>');
  bool closing = !tag.empty() && tag[0] == '/';
  if (closing) tag.remove_prefix(1);
  t.type = closing ? Token::Close : Token::Open;
  if (tag == "b") t.kind = TagKind::Bold;
  else if (tag == "i") t.kind = TagKind::Italic;
  else if (closing && tag == "color") t.kind = TagKind::Colour;
  else if (closing && tag == "size") t.kind = TagKind::Size;
  else if (!closing && tag.starts_with("color=")) {
    // Parsed channels lie in 0..1, so -1 cannot come from a real colour and marks failure without
    // ambiguity.
    constexpr Color kBad{-1, -1, -1, -1};
    t.color = Color::Parse(tag.substr(6), kBad);
    if (t.color == kBad) return std::nullopt;
    t.kind = TagKind::Colour;
  } else if (!closing && tag.starts_with("size=")) {
    std::string_view n = tag.substr(5);
    // The size is only checked to be all digits; its number is not kept in the token, since
    // neither DisplayText nor Runs reports sizes.
    if (n.empty() || !std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return std::nullopt;
    t.kind = TagKind::Size;
  } else {
    return std::nullopt;
  }
  return t;
}

// Splits rich text into plain pieces and tags, and marks the tags that pair up properly.
std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> tokens;
  auto addPlain = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!tokens.empty() && tokens.back().type == Token::Plain) tokens.back().text += piece;
    else {
      Token t;
      t.text = piece;
      tokens.push_back(std::move(t));
    }
  };
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t lt = s.find('<', i);
    if (lt == std::string::npos) {
      addPlain(std::string_view(s).substr(i));
      break;
    }
    addPlain(std::string_view(s).substr(i, lt - i));
    std::size_t gt = s.find('>', lt + 1);
    std::size_t nextLt = s.find('<', lt + 1);
    // A '<' that meets another '<' before any '>' cannot open a tag, so it alone becomes text and
    // scanning resumes right after it. In "a < b <b>x</b>" the first bracket joins the plain piece
    // "a < b " and the bold pair is still found.
    if (gt == std::string::npos || (nextLt != std::string::npos && nextLt < gt)) {
      addPlain("<");
      i = lt + 1;
      continue;
    }
    if (auto tag = ParseTag(std::string_view(s).substr(lt + 1, gt - lt - 1))) tokens.push_back(std::move(*tag));
    else addPlain(std::string_view(s).substr(lt, gt - lt + 1));
    i = gt + 1;
  }

  // Holds the indexes of opening tags still waiting. A closing tag is compared only with the
  // innermost one, and a mismatch leaves the stack as it was. In "<b><i>x</b></i>" only the italic
  // pair matches, so the text shown is "<b>x</b>".
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    Token& t = tokens[k];
    if (t.type == Token::Open) open.push_back(k);
    else if (t.type == Token::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
      tokens[open.back()].matched = true;
      t.matched = true;
      open.pop_back();
    }
  }
  return tokens;
}
}  // namespace

Text::Text() {
  // The comma expression drops the call's result and initialises the static with true, so
  // registration happens on the first construction only.
  static const bool once = (TypeRegistry::Register<Text>(), true);
  (void)once;
  // Widget's default is true; labels start with it off, so a caption does not stop a tap meant for
  // what lies under it.
  raycastTarget = false;
}

std::string Text::DisplayText() const {
  if (!richText) return text;
  std::string out;
  for (const Token& t : Tokenize(text))
    if (t.type == Token::Plain || !t.matched) out += t.text;
  return out;
}

// Keeps a stack of the colours in force, the innermost on top, and joins neighbouring pieces of
// equal colour. "<color=red>a<b>b</b></color>c" gives "ab" in red and then "c" with no colour,
// because the bold tags add no text and do not split the run.
std::vector<Text::Run> Text::Runs() const {
  std::vector<Run> runs;
  if (!richText) {
    if (!text.empty()) runs.push_back({text, std::nullopt});
    return runs;
  }
  std::vector<Color> colours;
  auto add = [&](const std::string& piece) {
    if (piece.empty()) return;
    std::optional<Color> c = colours.empty() ? std::nullopt : std::optional<Color>(colours.back());
    if (!runs.empty() && runs.back().color == c) runs.back().text += piece;
    else runs.push_back({piece, c});
  };
  // Only matched colour tags touch the stack. Tokenize pairs them in nested order, so each pop has
  // its own push before it; acting on unmatched tags would break that.
  for (const Token& t : Tokenize(text)) {
    if (t.type == Token::Plain || !t.matched) add(t.text);
    else if (t.kind != TagKind::Colour) continue;
    else if (t.type == Token::Open) colours.push_back(t.color);
    else colours.pop_back();
  }
  return runs;
}

// --- widget types ----------------------------------------------------------------------------

namespace {
// Shared by the widget types. The casts turn pointers to base-class members into pointers to
// members of T, the type this builder is for.
template <class T>
void ReflectWidget(TypeBuilder<T>& t) {
  t.Field("raycastTarget", static_cast<bool T::*>(&Widget::raycastTarget));
  t.Field("clipsChildren", static_cast<bool T::*>(&Widget::clipsChildren));
  t.Computed("enabled", [](const T& w) { return w.enabled(); });
  t.Op("SetEnabled", static_cast<void (T::*)(bool)>(&Component::SetEnabled));
}
}  // namespace

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("richText", &Text::richText);
  t.Computed("displayText", [](const Text& x) { return x.DisplayText(); });
  t.Computed("color", [](const Text& x) { return x.color.ToHex(); });
  t.ValueField("text");
  ReflectWidget(t);
}

Image::Image() { static const bool once = (TypeRegistry::Register<Image>(), true); (void)once; }

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("sprite", &Image::sprite);
  t.Computed("alpha", [](const Image& x) { return x.alpha(); });
  t.Computed("color", [](const Image& x) { return x.color.ToHex(); });
  t.Op("SetAlpha", &Image::SetAlpha);
  ReflectWidget(t);
}

ScreenPicture::ScreenPicture() {
  static const bool once = (TypeRegistry::Register<ScreenPicture>(), true);
  (void)once;
}

// The inset is in real pixels and is not scaled with the page. On a 1920 x 1080 screen, position
// (0.5, 0.5) with inset (-50, -50, 100, 100) gives a corner at (910, 490) and a size of 100 x 100.
Rect ScreenPicture::ScreenRect() const {
  const Vector3 p = transform().position();
  return {p.x * static_cast<float>(Screen::width()) + pixelInset.x,
          p.y * static_cast<float>(Screen::height()) + pixelInset.y, pixelInset.width, pixelInset.height};
}

void ScreenPicture::Reflect(TypeBuilder<ScreenPicture>& t) {
  t.Field("texture", &ScreenPicture::texture);
  t.Computed("enabled", [](const ScreenPicture& x) { return x.enabled(); });
}

Button::Button() { static const bool once = (TypeRegistry::Register<Button>(), true); (void)once; }

void Button::Click() {
  // A listener may add listeners or destroy the button; run the ones present at the tap.
  auto listeners = onClick_;
  // Because the loop runs over the copy, a listener added during the click waits for the next one,
  // and one removed during it still runs.
  for (auto& fn : listeners) fn();
}

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Op("Click", &Button::Click);
  ReflectWidget(t);
}

Toggle::Toggle() { static const bool once = (TypeRegistry::Register<Toggle>(), true); (void)once; }

// Setting the current value raises nothing, so listeners that set each other's toggles to the same
// state settle instead of looping. The state is stored before the listeners run, so isOn() already
// gives them the new value.
void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  auto listeners = onChanged_;
  // Passes the argument, not the member, so the loop does not read the toggle after a listener may
  // have destroyed it.
  for (auto& fn : listeners) fn(on);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
  t.Computed("isOn", [](const Toggle& x) { return x.isOn(); });
  t.Field("interactable", &Toggle::interactable);
  t.Op("SetIsOn", &Toggle::SetIsOn);
  ReflectWidget(t);
}

// --- event path ------------------------------------------------------------------------------

namespace {
// The object's components as references, so one destroyed by an earlier handler is skipped
// instead of touched.
std::vector<Ref<Component>> Listeners(const GameObject& o) {
  std::vector<Ref<Component>> out;
  for (const auto& c : o.components()) out.emplace_back(c.get());
  return out;
}

// Accepts null, so callers need not check for a press that hit nothing. Enabled state is read just
// before each call, so a handler switched off by an earlier one is skipped.
template <class Fn>
void ForEachHandler(GameObject* o, Fn fn) {
  if (!o) return;
  for (auto& r : Listeners(*o)) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c)) fn(*h);
  }
}

// Leaves `interactable` out on purpose of routing: a non-interactable button still receives the
// press, which keeps it from passing to a parent.
bool HearsPointer(const Component& c) {
  return c.isActiveAndEnabled() &&
         (dynamic_cast<const Button*>(&c) || dynamic_cast<const Toggle*>(&c) || dynamic_cast<const PointerHandler*>(&c));
}
}  // namespace

EventSystem* EventSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Ensure(Engine& engine) {
  InputSystem::Ensure(engine);
  if (auto* s = engine.GetSystem<EventSystem>()) return *s;
  return engine.AddSystem<EventSystem>();
}

// Walks the draw order backwards, so the first widget that stops the tap is the topmost.
GameObject* EventSystem::WidgetAt(Vector2 screen) const {
  const std::vector<Widget*> widgets = WidgetsInDrawOrder();
  for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
    if (StopsTapAt(**it, screen)) return (*it)->gameObject();
  }
  return nullptr;
}

// Falls back to the hit object itself, so a non-null hit never gives null. That is how a plain
// image keeps a press from reaching the 3D world.
GameObject* EventSystem::Receiver(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    for (const auto& c : o->components())
      if (HearsPointer(*c)) return o;
  return hit;
}

GameObject* EventSystem::TargetAt(Vector2 screen) const {
  if (GameObject* w = WidgetAt(screen)) return Receiver(w);
  if (worldPicker)
    if (GameObject* o = worldPicker(screen)) return Receiver(o);
  return nullptr;
}

// wasDown_ is left alone: if the button is still held, later frames find no pressed object, send
// nothing, and clear the flag on release. A press begun in one scene thus cannot click in the
// next.
void EventSystem::BeforeSceneUnload() {
  pressed_ = nullptr;
  pressedWorld_ = false;
}

void EventSystem::BeginFrame() {
  InputSystem* input = InputSystem::Current();
  if (!input) return;
  if (!orderWarned_ && input->sampledFrame() != Engine::Current().frameCount()) {
    Debug::LogError("EventSystem ran before this frame's input was sampled; add it with EventSystem::Ensure");
    orderWarned_ = true;
  }
  const Vector3 mp = input->mousePosition();
  const Vector2 pos{mp.x, mp.y};

  if (input->GetMouseButtonDown(0)) {
    // Does the steps of TargetAt by hand because it must also record whether the press landed on a
    // widget or in the world; the release test depends on it.
    GameObject* widget = WidgetAt(pos);
    GameObject* target = widget ? Receiver(widget) : nullptr;
    pressedWorld_ = false;
    if (!target && worldPicker)
      if (GameObject* o = worldPicker(pos)) {
        target = Receiver(o);
        pressedWorld_ = true;
      }
    // The press state is stored before the handlers run, so pressed() already names the target
    // inside OnPointerDown. Setting lastPosition_ here makes the first drag delta count from the
    // press point.
    pressed_ = target;
    pressPosition_ = lastPosition_ = pos;
    wasDown_ = true;
    const PointerEvent ev{pos, {0, 0}, pos};
    ForEachHandler(target, [&](PointerHandler& h) { h.OnPointerDown(ev); });
    return;
  }

  if (!wasDown_) return;
  GameObject* pressed = pressed_.get();
  if (pos != lastPosition_) {
    // The event must be built before lastPosition_ is overwritten, or the delta would be zero.
    // After a press at x 100, moves to 110 and 115 give deltas of 10 and 5, with pressPosition
    // still at 100.
    const PointerEvent ev{pos, pos - lastPosition_, pressPosition_};
    lastPosition_ = pos;
    ForEachHandler(pressed, [&](PointerHandler& h) { h.OnPointerDrag(ev); });
  }
  if (input->GetMouseButton(0)) return;

  // Cleared before OnPointerUp, so handlers of the release and the tap see pressed() as null.
  wasDown_ = false;
  pressed_ = nullptr;
  if (!pressed || pressed->destroyed()) return;
  const PointerEvent ev{pos, {0, 0}, pressPosition_};
  ForEachHandler(pressed, [&](PointerHandler& h) { h.OnPointerUp(ev); });
  // Tested after OnPointerUp, so changes made by those handlers count. Comparing receivers rather
  // than raw hits lets a press on a button's icon and a release on its edge still make a tap.
  if (!pressed->activeInHierarchy() || (!pressedWorld_ && TargetAt(pos) != pressed)) return;

  for (auto& r : Listeners(*pressed)) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* b = dynamic_cast<Button*>(c)) {
      if (b->interactable) b->Click();
    } else if (auto* t = dynamic_cast<Toggle*>(c)) {
      if (t->interactable) t->SetIsOn(!t->isOn());
    } else if (auto* h = dynamic_cast<PointerHandler*>(c)) {
      h->OnPointerClick(ev);
    }
  }
}

// Visits in draw order and overwrites `top` at each match, so the last one drawn wins. Objects
// before `below` are ignored. Take a stick with a knob picture and a button under it, and a panel
// drawn later: the knob is skipped, the button and the panel are tested, and the panel wins where
// both lie under the point.
GameObject* WidgetOver(const GameObject& below, Vector2 screen) {
  auto partOfBelow = [&below](const GameObject* o) {
    for (; o; o = o->parent())
      if (o == &below) return true;
    return false;
  };
  // A part's own receiver (a button on the stick, say) takes the press; a plain picture of the
  // part hands it on up to `below`.
  auto ownReceiver = [&below](const GameObject* o) {
    // Stops short of `below`, whose own handler must not count, or every picture in it would seem
    // to have a receiver.
    for (; o && o != &below; o = o->parent())
      for (const auto& c : o->components())
        if (HearsPointer(*c)) return true;
    return false;
  };
  GameObject* top = nullptr;
  bool reached = false;
  VisitDrawOrder(
      [&](GameObject* o) {
        if (o == &below) reached = true;
        if (!reached || (partOfBelow(o) && !ownReceiver(o))) return;
        for (const auto& c : o->components())
          if (auto* w = dynamic_cast<Widget*>(c.get()); w && StopsTapAt(*w, screen)) top = o;
      },
      &below);
  return top;
}

// --- screen positions ------------------------------------------------------------------------

std::optional<Vector2> ScreenCentreOf(const GameObject& object) {
  std::optional<Vector2> centre;
  if (const Widget* w = object.GetComponent<Widget>()) {
    centre = w->ScreenRect().center();
  } else if (const ScreenPicture* p = object.GetComponent<ScreenPicture>()) {
    centre = p->ScreenRect().center();
  } else if (const Camera* cam = Camera::main()) {
    const Vector3 s = cam->WorldToScreenPoint(object.transform.position());
    // Points at or behind the camera's plane are dropped here, since their x and y could still
    // fall within the screen bounds.
    if (s.z > 0) centre = Vector2{s.x, s.y};
  }
  if (!centre) return std::nullopt;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (centre->x < 0 || centre->x > w || centre->y < 0 || centre->y > h) return std::nullopt;
  return centre;
}

}  // namespace ds
