#pragma once
// Interface widgets and their event path.
//
// Page space: every object under a Canvas lives on a 1280 x 800 reference page, origin at the
// bottom-left; a widget's centre is its transform's world x, y there, so tweens that move a page
// element move the widget. The page is scaled uniformly to the screen (factor
// min(W / 1280, H / 800)) and centred. Draw order is tree order: later siblings over earlier
// ones, children over their parent, canvases by sortingOrder.
//
// A tap (pointer down, then up over the same widget) goes to the topmost *interactable* widget
// under the pointer; press, drag and release go to the widget (or, with no widget there, the 3D
// object the world picker finds) where the press began.
//
// Details every caller relies on:
// - A widget's rectangle is `size` times its object's lossy x, y scale (absolute), centred on the
//   object's world x, y, so scale tweens grow and shrink it. Rotation is ignored by taps:
//   rectangles stay upright (a turned widget is drawn turned about its centre). A rectangle of
//   zero width or height is hit by nothing, and a widget under a clipping one (clipsChildren) is
//   hit only inside that one's rectangle.
// - Draw groups: each Canvas with no Canvas above it heads a group, ordered by sortingOrder, then
//   by its object's creation order. A nested Canvas is just part of its group's tree. A widget
//   with no Canvas above it belongs to a group of its root object with sortingOrder 0 (so a scene
//   that forgot the Canvas still works). A disabled Canvas hides and disables its whole subtree.
// - A widget stops taps when its object is active in the hierarchy, the component is enabled and
//   it is a raycastTarget (a Button or Toggle always is). Colour, alpha and fill play no part: an
//   invisible image still blocks what lies under it, as the design's full-screen shields expect.
// - The object hit is the one carrying the topmost such widget; an object with several widgets is
//   hit where any of them is. The event goes to the nearest object, from the one hit up through
//   its parents, that carries an enabled Button, Toggle or PointerHandler (so a tap on a button's
//   icon presses the button); with none, the hit object takes it and nothing happens.
// - Only enabled components on active objects hear events. Screen-space pictures take no part.
//
// Reflection: Canvas, Text, Image, ScreenPicture, Button, Toggle (and Camera, camera.h) register
// themselves with the TypeRegistry the first time one is constructed, so scripts can name a type
// once a scene holds one, and no start-up list has to be kept.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< bottom-left corner and size
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  bool operator==(const Rect&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  /// "#RRGGBB" or "#RRGGBBAA" (hex, either case), or a rich-text colour name ("red", "white",
  /// ...); anything else gives `fallback`.
  static Color Parse(std::string_view hex, Color fallback);
  /// "#RRGGBBAA", upper case.
  std::string ToHex() const;
  bool operator==(const Color&) const = default;
};

/// Marks a root of page space.
class Canvas final : public Component {
  DS_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 800;
  Canvas();

  /// Screen pixels per page unit at the current screen size.
  static float ScaleFactor();
  static Vector2 PageToScreen(Vector2 page);
  static Vector2 ScreenToPage(Vector2 screen);
  static void Reflect(TypeBuilder<Canvas>& t);
};

/// A rectangle on the page: the base of every widget.
class Widget : public Component {
 public:
  Vector2 size{100, 40};  ///< reference pixels
  /// Whether this widget stops taps (images and labels do unless raycastTarget is false).
  bool raycastTarget = true;
  /// What lies under it shows only inside its rectangle, and takes taps only there: the window
  /// of a scroll list, whose strip runs on past its edges.
  bool clipsChildren = false;
  /// Rectangle on the reference page.
  Rect PageRect() const;
  /// Rectangle in screen pixels.
  Rect ScreenRect() const;
  /// Where it may show, in screen pixels: the overlap of the rectangles of every widget above it
  /// that clips its children; empty when none does.
  std::optional<Rect> ClipRect() const;
  /// Whether it stops taps now (see the top of this file).
  bool BlocksPointer() const;
};

/// A text label. `text` is kept exactly as written (colour tags included); DisplayText() is what
/// a player reads, and Runs() splits it by colour.
///
/// Rich text: <color=#RRGGBB[AA]> or <color=name> ... </color>, <b>...</b>, <i>...</i> and
/// <size=N>...</size>, nested. A tag that is not one of these, a closing tag that does not close
/// the innermost open tag, and an opening tag never closed are shown literally. With richText
/// off (texts that come from outside the game) every character shows as written.
class Text final : public Widget {
  DS_COMPONENT(Text)
 public:
  struct Run {
    std::string text;
    std::optional<Color> color;  ///< empty: the label's own colour
    bool operator==(const Run&) const = default;
  };
  std::string text;
  Color color;
  int fontSize = 28;
  bool richText = true;
  Text();
  std::string DisplayText() const;
  /// Maximal pieces of DisplayText() in one colour, in order; empty pieces are dropped.
  std::vector<Run> Runs() const;
  static void Reflect(TypeBuilder<Text>& t);
};

/// A picture with a sprite, a colour (alpha in color.a) and a fill amount (0..1).
class Image final : public Widget {
  DS_COMPONENT(Image)
 public:
  std::string sprite;
  Color color;
  float fillAmount = 1;
  Image();
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  static void Reflect(TypeBuilder<Image>& t);
};

/// A screen-space picture placed in screen pixels (pixelInset), not on the page. Its object's
/// world x, y are screen fractions (0..1) added to the inset, so (0, 0) with an inset of
/// (0, 0, W, H) covers the screen.
class ScreenPicture final : public Component {
  DS_COMPONENT(ScreenPicture)
 public:
  std::string texture;
  Rect pixelInset;
  Color color;
  ScreenPicture();
  /// Rectangle in screen pixels.
  Rect ScreenRect() const;
  static void Reflect(TypeBuilder<ScreenPicture>& t);
};

class Button final : public Widget {
  DS_COMPONENT(Button)
 public:
  bool interactable = true;
  Button();
  void AddListener(std::function<void()> onClick) { onClick_.push_back(std::move(onClick)); }
  void RemoveAllListeners() { onClick_.clear(); }
  /// Runs the click listeners (what a tap does). It does not look at `interactable`: the tap
  /// path does.
  void Click();
  static void Reflect(TypeBuilder<Button>& t);

 private:
  std::vector<std::function<void()>> onClick_;
};

class Toggle final : public Widget {
  DS_COMPONENT(Toggle)
 public:
  bool interactable = true;
  Toggle();
  bool isOn() const { return isOn_; }
  /// Sets the state; a change raises the change event, as a tap would.
  void SetIsOn(bool on);
  /// Sets the state without raising the event (set-up).
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void AddListener(std::function<void(bool)> onChanged) { onChanged_.push_back(std::move(onChanged)); }
  void RemoveAllListeners() { onChanged_.clear(); }
  static void Reflect(TypeBuilder<Toggle>& t);

 private:
  bool isOn_ = false;
  std::vector<std::function<void(bool)>> onChanged_;
};

struct PointerEvent {
  Vector2 position{0, 0};  ///< screen pixels
  Vector2 delta{0, 0};     ///< movement since the last drag event
  Vector2 pressPosition{0, 0};
};

/// Implemented by components (on widgets or 3D objects) that hear the pointer.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

/// Routes the pointer to widgets and 3D objects. Runs in BeginFrame, after input sampling: it
/// must be added after the InputSystem, which Ensure() sees to (it logs an error line once if it
/// ever finds this frame's input not yet sampled).
///
/// Each frame, from the InputSystem's primary pointer button:
/// - down: the target is found (TargetAt) and remembered as pressed; its PointerHandlers hear
///   OnPointerDown;
/// - held and moved: OnPointerDrag, delta = movement since the last event (not sent in the frame
///   of the press; sent before OnPointerUp when the release frame also moved);
/// - up: OnPointerUp to the pressed object; then, when the pointer is still over it (for a 3D
///   object: wherever it is), a tap: an interactable Button clicks, an interactable Toggle flips
///   (SetIsOn(!isOn), raising its change event), and the PointerHandlers hear OnPointerClick, in
///   the order of the object's components. A non-interactable button swallows the tap.
class EventSystem final : public EngineSystem {
 public:
  static EventSystem* Current();
  /// Adds the InputSystem (if absent), then an EventSystem (if absent), in that order.
  static EventSystem& Ensure(Engine& engine);

  /// Finds the 3D object under a screen point (set by the physics layer); may be empty.
  std::function<GameObject*(Vector2 screen)> worldPicker;

  /// Topmost widget that stops taps at this screen point (interactable or not), or null.
  GameObject* WidgetAt(Vector2 screen) const;
  /// What a press at this point would go to: the receiver for the topmost widget, else for the
  /// picked 3D object (see "The event goes to" at the top of this file), or null.
  GameObject* TargetAt(Vector2 screen) const;
  /// Object currently pressed, if any.
  GameObject* pressed() const { return pressed_.get(); }

  void BeginFrame() override;
  void BeforeSceneUnload() override;

 private:
  static GameObject* Receiver(GameObject* hit);
  Ref<GameObject> pressed_;
  Vector2 pressPosition_{0, 0}, lastPosition_{0, 0};
  bool wasDown_ = false;
  bool pressedWorld_ = false;
  bool orderWarned_ = false;
};

/// Every widget of the current engine in draw order (first drawn first), skipping those on
/// inactive objects, under disabled canvases, or disabled themselves.
std::vector<Widget*> WidgetsInDrawOrder();

/// The object of the topmost widget at this screen point that stops taps and is drawn over
/// `below` (after it in draw order), or null. For controls that read raw touches but must share
/// the page with widgets (the on-screen joystick): a press there goes to that widget, not to them.
/// `below` and its subtree count as one control, so its own pictures never cover it, unless a
/// part carries a Button, Toggle or PointerHandler of its own (that part takes the press).
/// Nothing covers an object that is not on the page (inactive, under a disabled canvas).
GameObject* WidgetOver(const GameObject& below, Vector2 screen);

/// Centre of an object on the screen: a widget's rectangle centre, or a 3D object's position seen
/// by the main camera. Empty when it is not on the screen.
///
/// A screen-space picture answers its rectangle's centre. "Not on the screen": no main camera, the
/// point behind the camera, or a centre outside 0..W x 0..H.
std::optional<Vector2> ScreenCentreOf(const GameObject& object);

}  // namespace ds
