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
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< bottom-left corner and size
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color Parse(std::string_view hex, Color fallback);  ///< "#RRGGBB" or "#RRGGBBAA"
};

/// Marks a root of page space.
class Canvas final : public Component {
  DS_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 800;
};

/// A rectangle on the page: the base of every widget.
class Widget : public Component {
 public:
  Vector2 size{100, 40};  ///< reference pixels
  /// Whether this widget stops taps (images and labels do unless raycastTarget is false).
  bool raycastTarget = true;
  /// Rectangle on the reference page.
  Rect PageRect() const;
  /// Rectangle in screen pixels.
  Rect ScreenRect() const;
};

/// A text label. `text` is kept exactly as written (colour tags included); DisplayText() is what
/// a player reads, and Runs() splits it by colour.
class Text final : public Widget {
  DS_COMPONENT(Text)
 public:
  struct Run {
    std::string text;
    std::optional<Color> color;
  };
  std::string text;
  Color color;
  int fontSize = 28;
  Text() { raycastTarget = false; }
  std::string DisplayText() const;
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
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  static void Reflect(TypeBuilder<Image>& t);
};

/// A screen-space picture placed in screen pixels (pixelInset), not on the page.
class ScreenPicture final : public Component {
  DS_COMPONENT(ScreenPicture)
 public:
  std::string texture;
  Rect pixelInset;
  Color color;
  static void Reflect(TypeBuilder<ScreenPicture>& t);
};

class Button final : public Widget {
  DS_COMPONENT(Button)
 public:
  bool interactable = true;
  void AddListener(std::function<void()> onClick) { onClick_.push_back(std::move(onClick)); }
  /// Runs the click listeners (what a tap does).
  void Click();
  static void Reflect(TypeBuilder<Button>& t);

 private:
  std::vector<std::function<void()>> onClick_;
};

class Toggle final : public Widget {
  DS_COMPONENT(Toggle)
 public:
  bool interactable = true;
  bool isOn() const { return isOn_; }
  /// Sets the state; a change raises the change event, as a tap would.
  void SetIsOn(bool on);
  /// Sets the state without raising the event (set-up).
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  void AddListener(std::function<void(bool)> onChanged) { onChanged_.push_back(std::move(onChanged)); }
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

/// Routes the pointer to widgets and 3D objects. Runs in BeginFrame, after input sampling.
class EventSystem final : public EngineSystem {
 public:
  static EventSystem* Current();
  static EventSystem& Ensure(Engine& engine);

  /// Finds the 3D object under a screen point (set by the physics layer); may be empty.
  std::function<GameObject*(Vector2 screen)> worldPicker;

  /// Topmost widget that stops taps at this screen point (interactable or not), or null.
  GameObject* WidgetAt(Vector2 screen) const;
  /// What a press at this point would go to: the topmost widget, else the picked 3D object.
  GameObject* TargetAt(Vector2 screen) const;
  /// Object currently pressed, if any.
  GameObject* pressed() const { return pressed_.get(); }

  void BeginFrame() override;

 private:
  Ref<GameObject> pressed_;
  Vector2 pressPosition_{0, 0}, lastPosition_{0, 0};
  bool wasDown_ = false;
};

/// Centre of an object on the screen: a widget's rectangle centre, or a 3D object's position seen
/// by the main camera. Empty when it is not on the screen.
std::optional<Vector2> ScreenCentreOf(const GameObject& object);

}  // namespace ds
