/*
 * Lays out widgets on canvases, feeds pointer states to the input system and checks which object
 * hears about them; further tests cover rich text, colours, field registration and cameras. A
 * pointer change takes effect only when a frame runs: the input system samples it, then the event
 * system finds what lies under it and calls that object's handlers. Pages measure 1280 by 800
 * units with y pointing up, and the screen starts at the same size, so page and screen coordinates
 * agree until a test resizes the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {
namespace {

// Journals the pointer events its object hears.
class PointerLog : public Component, public PointerHandler {
  DS_COMPONENT(PointerLog)
 public:
  // One line per event, in order of arrival, so a single comparison checks kind, order and
  // coordinates.
  std::vector<std::string> events;
  void OnPointerDown(const PointerEvent& e) override { note("down", e.position); }
  // Notes the movement since the last event, while the other three note where the pointer is.
  void OnPointerDrag(const PointerEvent& e) override { note("drag", e.delta); }
  void OnPointerUp(const PointerEvent& e) override { note("up", e.position); }
  void OnPointerClick(const PointerEvent& e) override { note("click", e.position); }

 private:
  // Coordinates are cut to whole numbers, so tests that compare these lines should use whole pixel
  // positions.
  void note(const char* what, Vector2 v) {
    events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(v.x)) + "," +
                     std::to_string(static_cast<int>(v.y)));
  }
};

class UiTest : public ::testing::Test {
 protected:
  // The members below are initialised in this order and each needs the engine, so it comes first
  // and is destroyed last.
  Engine engine;
  EventSystem& events = EventSystem::Ensure(engine);
  // Dereferenced without a check, so the input system must exist by now. Keep this after the
  // Ensure call above.
  InputSystem& input = *engine.GetSystem<InputSystem>();
  GameObject* canvas = MakeCanvas("Canvas", 0);

  GameObject* MakeCanvas(std::string name, int sortingOrder) {
    GameObject* o = engine.CreateObject(std::move(name));
    o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // The centre is set as a world position after parenting, so it is a place on the page and not an
  // offset from the parent. W must be a component with a size.
  template <class W>
  W* Add(std::string name, GameObject* parent, Vector2 centre, Vector2 size = {100, 40}) {
    GameObject* o = engine.CreateObject(std::move(name), parent);
    o->transform.SetPosition({centre.x, centre.y, 0});
    W* w = o->AddComponent<W>();
    w->size = size;
    return w;
  }
  // The listener keeps a reference to the counter, so the counter has to outlive every tap on the
  // button.
  Button* CountingButton(std::string name, GameObject* parent, Vector2 centre, int& clicks, Vector2 size = {100, 40}) {
    Button* b = Add<Button>(std::move(name), parent, centre, size);
    b->AddListener([&clicks] { ++clicks; });
    return b;
  }
  void Step() { engine.Frame(1.0 / 60); }
  // Sets the state and runs one frame, so the press is seen on its own. Setting down and up with
  // no frame between would leave only the last state to sample.
  void Press(Vector2 p) {
    input.SetPointer(p, true);
    Step();
  }
  // Moves the pointer without touching whether it is held, so a press in progress becomes a drag.
  void MoveTo(Vector2 p) {
    input.MovePointer(p);
    Step();
  }
  void Release(Vector2 p) {
    input.SetPointer(p, false);
    Step();
  }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }
};

void ExpectVec2Near(Vector2 got, Vector2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(UiTest, ThePageIsScaledUniformlyAndCentredOnTheScreen) {
  struct Row {
    int w, h;
    Vector2 page, screen;
    float scale;
  };
  // The scale is the smaller of width / 1280 and height / 800, and the space left over is split
  // evenly. At 1920 by 800 the scale is 1 and each side gets 320; at 640 by 800 it is 0.5 with 200
  // below, so page y 800 lands on 800 * 0.5 + 200 = 600.
  const Row rows[] = {
      {1280, 800, {640, 400}, {640, 400}, 1}, {2560, 1600, {100, 50}, {200, 100}, 2},
      {1920, 800, {0, 0}, {320, 0}, 1},       {1280, 1600, {1280, 800}, {1280, 1200}, 1},
      {640, 800, {1280, 800}, {640, 600}, 0.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    input.SetScreenSize(r.w, r.h);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), r.scale);
    ExpectVec2Near(Canvas::PageToScreen(r.page), r.screen);
    ExpectVec2Near(Canvas::ScreenToPage(r.screen), r.page);
  }
}

TEST_F(UiTest, AWidgetRectFollowsItsPositionAndScale) {
  GameObject* panel = engine.CreateObject("panel", canvas);
  Image* img = Add<Image>("img", panel, {300, 200}, {100, 40});
  panel->transform.localScale = {2, 2, 1};  // a scale tween on the page grows its children
  // Doubling the panel also moved its child away from the panel's origin, so the child is put back
  // before measuring.
  img->transform().SetPosition({300, 200, 0});
  // A size of 100 by 40 under scale 2 covers 200 by 80 about (300, 200), so the corner is at (200,
  // 160).
  EXPECT_EQ(img->PageRect(), (Rect{200, 160, 200, 80}));
  EXPECT_EQ(img->ScreenRect(), (Rect{200, 160, 200, 80}));
  input.SetScreenSize(2560, 1600);
  EXPECT_EQ(img->ScreenRect(), (Rect{400, 320, 400, 160}));
  input.SetScreenSize(1920, 800);
  // The wider screen keeps scale 1 and shifts the page right by 320: 200 becomes 520.
  EXPECT_EQ(img->ScreenRect(), (Rect{520, 160, 200, 80}));
}

TEST_F(UiTest, HitTestsFindTheTopmostWidgetAndTapsBubbleToItsButton) {
  int b1 = 0, b2 = 0, over = 0;
  Add<Image>("back", canvas, {640, 400}, {1280, 800});
  Button* first = CountingButton("b1", canvas, {600, 400}, b1, {200, 100});
  Add<Image>("icon", first->gameObject(), {560, 400}, {40, 40});
  CountingButton("b2", canvas, {760, 400}, b2, {200, 100});                     // later sibling, overlaps b1
  Add<Text>("label", canvas, {600, 400}, {400, 100})->text = "Play";           // no raycast: ignored
  GameObject* top = MakeCanvas("Popup", 5);                                      // created later, drawn above
  CountingButton("over", top, {1100, 700}, over, {100, 100});
  GameObject* below = engine.CreateObject("Behind", nullptr);                    // created last, order -1
  below->AddComponent<Canvas>()->sortingOrder = -1;
  Add<Button>("hidden", below, {100, 100}, {100, 100});

  struct Row {
    Vector2 at;
    const char* widget;
    const char* target;
  };
  // WidgetAt gives the topmost widget that takes raycasts, TargetAt the object that will hear the
  // press. At x 680 both buttons overlap (500 to 700 and 660 to 860) and the later sibling wins.
  // The icon passes its press up to b1, while the plain background is its own target. The "hidden"
  // button shares (100, 100) with it but loses, its canvas being sorted lower.
  const Row rows[] = {
      {{560, 400}, "icon", "b1"}, {{520, 400}, "b1", "b1"},     {{680, 400}, "b2", "b2"},
      {{1100, 700}, "over", "over"}, {{100, 100}, "back", "back"}, {{5000, 5}, nullptr, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.at.x) + "," + std::to_string(r.at.y));
    GameObject* w = events.WidgetAt(r.at);
    GameObject* t = events.TargetAt(r.at);
    EXPECT_EQ(w ? w->name : "none", r.widget ? r.widget : "none");
    EXPECT_EQ(t ? t->name : "none", r.target ? r.target : "none");
  }

  Tap({560, 400});  // on the icon
  EXPECT_EQ(b1, 1);
  engine.Find("b2")->SetActive(false);
  EXPECT_EQ(events.WidgetAt({680, 400})->name, "b1");
  // Disabling the canvas component takes all its widgets out of hit testing, though their objects
  // stay active.
  top->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(events.WidgetAt({1100, 700})->name, "back");
  Tap({1100, 700});
  EXPECT_EQ(over, 0);
}

TEST_F(UiTest, WhatCoversAButtonDecidesWhetherItsTapGetsThrough) {
  // Things laid over the play button. A cover blocks the tap if it takes raycasts, whether or not
  // it reacts or can be seen; labels, images with raycasts off and inactive objects let the tap
  // through.
  enum class Cover { None, DeadButton, InvisibleImage, Label, ImageWithoutRaycast, HiddenButton };
  struct Row {
    Cover cover;
    int clicks;
  };
  const Row rows[] = {{Cover::None, 1},        {Cover::DeadButton, 0},          {Cover::InvisibleImage, 0},
                      {Cover::Label, 1},       {Cover::ImageWithoutRaycast, 1}, {Cover::HiddenButton, 1}};
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(n++));
    GameObject* page = engine.CreateObject("page", canvas);
    int play = 0, shield = 0;
    CountingButton("play", page, {640, 400}, play);
    switch (r.cover) {
      case Cover::None:
        break;
      case Cover::DeadButton:
        // A button that is not interactable still swallows the tap: neither it nor the button
        // below counts a click.
        CountingButton("shield", page, {640, 400}, shield, {1280, 800})->interactable = false;
        break;
      case Cover::InvisibleImage:
        // Alpha 0 makes the image invisible but leaves it a raycast target, so it works as a
        // shield.
        Add<Image>("veil", page, {640, 400}, {1280, 800})->SetAlpha(0);
        break;
      case Cover::Label:
        Add<Text>("caption", page, {640, 400});
        break;
      case Cover::ImageWithoutRaycast:
        Add<Image>("glow", page, {640, 400})->raycastTarget = false;
        break;
      case Cover::HiddenButton:
        CountingButton("shield", page, {640, 400}, shield)->gameObject()->SetActive(false);
        break;
    }
    Tap({640, 400});
    EXPECT_EQ(play, r.clicks);
    EXPECT_EQ(shield, 0);
    engine.Destroy(page);
    // Lets the removal take effect, so the old page cannot catch the next row's tap.
    Step();
  }
}

// A scroll list's window: what runs past it is neither seen nor tapped, whatever lies below.
TEST_F(UiTest, AClippingWidgetTakesTapsOnItsChildrenOnlyInsideItsRectangle) {
  int inside = 0, outside = 0, below = 0;
  CountingButton("below", canvas, {900, 400}, below, {200, 200});
  Image* window = Add<Image>("window", canvas, {640, 400}, {400, 100});
  window->clipsChildren = true;
  // A plain object with no widget of its own: clipping must reach the cards through it, not just
  // direct children.
  GameObject* strip = engine.CreateObject("strip", window->gameObject());
  CountingButton("card1", strip, {560, 400}, inside, {100, 80});
  CountingButton("card2", strip, {900, 400}, outside, {100, 80});  // past the window's right edge
  // Straddling the edge: its inside half takes the tap, its outside half does not.
  int edge = 0;
  CountingButton("card3", strip, {840, 300}, edge, {100, 300});
  struct Row {
    Vector2 at;
    const char* target;
  };
  // The window covers x 440 to 840 and y 350 to 450. card3 covers x 790 to 890 and y 150 to 450,
  // so 820 is inside both, while 860 is past the window and falls through to "below". At (820,
  // 250) card3 is cut off and "below" starts only at y 300, so nothing is hit.
  const Row rows[] = {{{560, 400}, "card1"}, {{900, 400}, "below"}, {{820, 420}, "card3"}, {{860, 420}, "below"},
                      {{820, 250}, "none"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.at.x) + "," + std::to_string(r.at.y));
    GameObject* t = events.TargetAt(r.at);
    EXPECT_EQ(t ? t->name : "none", r.target);
  }
  Tap({900, 400});
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(below, 1);
  // Nested windows show only where both do.
  Image* inner = Add<Image>("inner", window->gameObject(), {500, 400}, {200, 300});
  inner->clipsChildren = true;
  Image* deep = Add<Image>("deep", inner->gameObject(), {500, 400}, {600, 600});
  // The inner window covers x 400 to 600 and y 250 to 550. Its overlap with the outer one is x 440
  // to 600 and y 350 to 450, hence a width of 160 and a height of 100.
  const std::optional<Rect> clip = deep->ClipRect();
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->x, 440);
  EXPECT_FLOAT_EQ(clip->width, 160);
  EXPECT_FLOAT_EQ(clip->y, 350);
  EXPECT_FLOAT_EQ(clip->height, 100);
  // An empty result means nothing cuts the widget. Its own clipping applies to what is below it in
  // the tree.
  EXPECT_FALSE(window->ClipRect()) << "a window does not cut itself";
}

TEST_F(UiTest, ATapNeedsDownAndUpOverTheSameWidget) {
  int a = 0, b = 0;
  Button* buttonA = CountingButton("a", canvas, {200, 200}, a);
  CountingButton("b", canvas, {600, 200}, b);
  auto* log = buttonA->gameObject()->AddComponent<PointerLog>();

  Press({200, 200});
  MoveTo({600, 200});
  Release({600, 200});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // The object that was pressed keeps hearing the drag and the release even over another widget;
  // only the click is withheld. Nothing is sent to b.
  EXPECT_EQ(log->events, (std::vector<std::string>{"down 200,200", "drag 400,0", "up 600,200"}));

  log->events.clear();
  // Leaving the widget does not cancel the press: only the place of release is compared, so going
  // away and coming back still makes a tap.
  Press({200, 200});
  Step();  // held still: no drag
  MoveTo({600, 200});
  MoveTo({210, 190});
  Release({210, 190});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(log->events, (std::vector<std::string>{"down 200,200", "drag 400,0", "drag -390,-10", "up 210,190",
                                                   "click 210,190"}));
  // The release must clear the pressed object, or the next press would begin with a stale one.
  EXPECT_EQ(events.pressed(), nullptr);
}

TEST_F(UiTest, ATapOnAToggleRaisesItsChangeEventOnce) {
  Toggle* t = Add<Toggle>("left", canvas, {300, 300});
  std::vector<bool> changes;
  t->AddListener([&](bool on) { changes.push_back(on); });
  Tap({300, 300});
  EXPECT_TRUE(t->isOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
  t->SetIsOn(true);  // no change, no event
  // Changes the state without raising the event, so the list stays at one entry while the toggle
  // is now off. The tap below must then leave it off, since the toggle no longer reacts.
  t->SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes, std::vector<bool>{true});
  t->interactable = false;
  Tap({300, 300});
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(UiTest, PressesNoWidgetStopsGoToThePicked3DObject) {
  GameObject* dino = engine.CreateObject("dino");
  auto* log = dino->AddComponent<PointerLog>();
  // Claims the left half of the screen for the dino. The event system asks it only when no widget
  // takes the press.
  events.worldPicker = [dino](Vector2 p) { return p.x < 640 ? dino : nullptr; };
  Add<Image>("bar", canvas, {300, 700}, {600, 100});

  Press({100, 100});
  EXPECT_EQ(events.pressed(), dino);
  MoveTo({900, 100});
  Release({900, 100});  // a 3D object's press ends in a tap wherever the pointer is
  EXPECT_EQ(log->events, (std::vector<std::string>{"down 100,100", "drag 800,0", "up 900,100", "click 900,100"}));

  log->events.clear();
  // x 300 lies in the picker's half, so the dino would have heard this tap if the bar had not
  // taken it. In the next one no widget is hit and the picker returns null.
  Tap({300, 700});  // the bar stands in front
  Tap({900, 400});  // nothing there
  EXPECT_TRUE(log->events.empty());
}

TEST_F(UiTest, ScreenCentreOfWidgetsAndWorldObjects) {
  Image* img = Add<Image>("img", canvas, {640, 400});
  Image* away = Add<Image>("away", canvas, {640, 1800});
  input.SetScreenSize(2560, 1600);
  ExpectVec2Near(ScreenCentreOf(*img->gameObject()).value(), {1280, 800});
  // The centre, at page y 1800, lies above the 800-unit page and off the screen, so there is no
  // point to return.
  EXPECT_FALSE(ScreenCentreOf(*away->gameObject()));

  GameObject* box = engine.CreateObject("box");
  box->transform.SetPosition({0, 0, 10});
  EXPECT_FALSE(ScreenCentreOf(*box)) << "no camera";
  GameObject* cam = engine.CreateObject("cam");
  cam->AddComponent<Camera>();
  // The new camera sits at the origin looking along +z, so a box straight ahead appears in the
  // middle of the 2560 by 1600 screen.
  ExpectVec2Near(ScreenCentreOf(*box).value(), {1280, 800});
  box->transform.SetPosition({0, 0, -10});
  EXPECT_FALSE(ScreenCentreOf(*box)) << "behind the camera";
}

TEST(UiEventOrderTest, EventsRoutedBeforeInputSamplingAreReported) {
  Engine engine;
  // Systems run in the order they are added, so this one routes before the input of the frame has
  // been sampled. The order is reported in the log, since the only other sign would be events
  // arriving late.
  engine.AddSystem<EventSystem>();
  engine.AddSystem<InputSystem>();
  LogCapture::Clear();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(LogCapture::Contains("EventSystem ran before this frame's input was sampled"));
}

TEST(UiTextTest, RichTextKeepsTheWordsAndSplitsTheColours) {
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 128 / 255.0f}, white{1, 1, 1, 1};
  using Runs = std::vector<Text::Run>;
  struct Row {
    std::string text, display;
    Runs runs;
  };
  // Bold, italic and size tags are stripped, and text split only by them stays one run, as in
  // "Level 3". Closing a colour returns to the one around it, so "c" is red again after the green
  // "b". Tags that are unknown, unclosed or hold a bad colour stay in the text as written.
  const Row rows[] = {
      {"Complete the Targets with in  <color=#FF0000FF> 02 : 00</color> minutes",
       "Complete the Targets with in   02 : 00 minutes",
       {{"Complete the Targets with in  ", {}}, {" 02 : 00", red}, {" minutes", {}}}},
      {"<b>Level <size=40>3</size></b>", "Level 3", {{"Level 3", {}}}},
      {"<color=#ff0000>a<color=#00FF0080>b</color><i>c</i></color>d",
       "abcd",
       {{"a", red}, {"b", green}, {"c", red}, {"d", {}}}},
      {"<color=white>ok</color>", "ok", {{"ok", white}}},
      {"5 < 6 and <u>x</u>", "5 < 6 and <u>x</u>", {{"5 < 6 and <u>x</u>", {}}}},
      {"<b>open", "<b>open", {{"<b>open", {}}}},
      {"close</color> <color=#GG0000>x</color>", "close</color> <color=#GG0000>x</color>",
       {{"close</color> <color=#GG0000>x</color>", {}}}},
      // </b> does not close the innermost tag, so it and the <b> it meant stay as written.
      {"<b><i>crossed</b></i>", "<b>crossed</b>", {{"<b>crossed</b>", {}}}},
      {"", "", {}},
  };
  Engine engine;
  Text* label = engine.CreateObject("label")->AddComponent<Text>();
  // One label serves all rows, so both results have to follow the current text and not one worked
  // out earlier.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    label->text = r.text;
    EXPECT_EQ(label->DisplayText(), r.display);
    EXPECT_EQ(label->Runs(), r.runs);
    EXPECT_EQ(label->text, r.text);
  }
}

TEST(UiTextTest, ColoursParseFromHexAndNames) {
  const Color fallback{0.5f, 0.5f, 0.5f, 0.5f};
  // Valid forms are a # with six or eight hex digits, or a colour name; six digits mean full
  // alpha. A missing #, another digit count or a single bad digit gives the fallback whole, not a
  // partly parsed colour.
  const std::pair<const char*, Color> rows[] = {
      {"#FF0000FF", {1, 0, 0, 1}}, {"#00ff00", {0, 1, 0, 1}}, {"#0000FF80", {0, 0, 1, 128 / 255.0f}},
      {"red", {1, 0, 0, 1}},       {"FF0000", fallback},      {"#FF00", fallback},
      {"#FF00000Z", fallback},     {"", fallback},
  };
  for (auto [text, want] : rows) EXPECT_EQ(Color::Parse(text, fallback), want) << text;
  // Alpha 0.5 is 127.5 out of 255 and rounds up to 128, written as 80 in hex.
  EXPECT_EQ((Color{1, 0, 0, 0.5f}).ToHex(), "#FF000080");
}

TEST_F(UiTest, WidgetTypesRegisterTheirFieldsWhenFirstMade) {
  Text* label = Add<Text>("label", canvas, {0, 0});
  Toggle* toggle = Add<Toggle>("toggle", canvas, {0, 0});
  Image* image = Add<Image>("image", canvas, {0, 0});
  Camera* cam = engine.CreateObject("cam")->AddComponent<Camera>();
  // Made only so that its type is registered before the lookup at the end.
  Add<Button>("button", canvas, {0, 0});

  const TypeInfo* text = TypeRegistry::Find("Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->valueField, "text");
  // Checks the field and its setter before use, because a lookup may give null and the setter may
  // be empty.
  ASSERT_TRUE(text->Field("text") && text->Field("text")->set);
  EXPECT_TRUE(text->Field("text")->set(label, Value("Target   0 / 10")));
  EXPECT_EQ(label->text, "Target   0 / 10");

  const TypeInfo* tog = TypeRegistry::Find("Toggle");
  ASSERT_TRUE(tog && tog->Field("isOn") && tog->Op("SetIsOn"));
  EXPECT_FALSE(tog->Field("isOn")->set) << "isOn changes only through SetIsOn, which raises the event";
  int changes = 0;
  toggle->AddListener([&](bool) { ++changes; });
  const Value on[] = {Value(true)};
  // Calling the operation by name must behave like the method: it changes the state and raises the
  // change event once.
  tog->Op("SetIsOn")->call(toggle, on);
  EXPECT_EQ(tog->Field("isOn")->get(toggle).ToString(), "true");
  EXPECT_EQ(changes, 1);

  const TypeInfo* img = TypeRegistry::Find("Image");
  ASSERT_TRUE(img && img->Field("alpha") && img->Field("fillAmount"));
  image->SetAlpha(0.25f);
  EXPECT_EQ(img->Field("alpha")->get(image).ToString(), "0.25");
  EXPECT_TRUE(img->Field("fillAmount")->set(image, Value(0.5)));
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);

  const TypeInfo* camera = TypeRegistry::Find("Camera");
  ASSERT_TRUE(camera && camera->Field("orthographicSize"));
  // A whole number is accepted for a float field and converted.
  EXPECT_TRUE(camera->Field("orthographicSize")->set(cam, Value(300)));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 300);
  const TypeInfo* button = TypeRegistry::Find("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->Field("interactable"), nullptr);
}

// --- cameras ---------------------------------------------------------------------------------

class CameraTest : public ::testing::Test {
 protected:
  Engine engine;
  // Cameras need the screen size, which the input system holds, so it is set up before any camera
  // is made.
  InputSystem& input = InputSystem::Ensure(engine);
  Camera* Make(Vector3 pos, Vector3 euler, bool ortho) {
    Camera* c = engine.CreateObject("cam")->AddComponent<Camera>();
    c->transform().SetPosition(pos);
    c->transform().SetEulerAngles(euler);
    c->orthographic = ortho;
    return c;
  }
};

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectVec3Near(Vector3 got, Vector3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << "x";
  EXPECT_NEAR(got.y, want.y, tol) << "y";
  EXPECT_NEAR(got.z, want.z, tol) << "z";
}

TEST_F(CameraTest, KnownPointsLandWhereTheProjectionPutsThem) {
  // Half of the 60 degree field of view. At depth 10 the top edge is 10 * tan 30, about 5.77 units
  // up, and the right edge is 1.6 times as far out.
  const float t30 = std::tan(glm::radians(30.0f));
  struct Row {
    bool ortho;
    Vector3 pos, euler, world, screen;
  };
  // The third screen component is the depth in front of the camera. In the orthographic rows the
  // default view reaches 5 units up and 8 across from its centre, whatever the depth.
  const Row rows[] = {
      {false, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 400, 10}},
      {false, {0, 0, 0}, {0, 0, 0}, {0, 10 * t30, 10}, {640, 800, 10}},   // top edge, fov 60
      {false, {0, 0, 0}, {0, 0, 0}, {16 * t30, 0, 10}, {1280, 400, 10}},  // right edge, aspect 1.6
      {false, {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, {640, 400, 10}},         // heading 90 looks along +x
      {true, {0, 0, 0}, {0, 0, 0}, {0, 5, 3}, {640, 800, 3}},
      {true, {0, 0, 0}, {0, 0, 0}, {8, 0, 1}, {1280, 400, 1}},
      // A map camera looking straight down: world x across the screen, world z up it.
      {true, {0, 10, 0}, {90, 0, 0}, {8, 0, 0}, {1280, 400, 10}},
      {true, {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {640, 800, 10}},
  };
  int n = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(n++));
    Camera* c = Make(r.pos, r.euler, r.ortho);
    ExpectVec3Near(c->WorldToScreenPoint(r.world), r.screen);
    engine.Destroy(c->gameObject());
  }
}

TEST_F(CameraTest, WorldAndScreenRoundTrip) {
  const Vector3 points[] = {{0, 0, 0}, {5, 2, 3}, {-12, 7, 40}, {3, -4, 8}};
  for (bool ortho : {false, true})
    for (Rect viewport : {Rect{0, 0, 1, 1}, Rect{0.5f, 0, 0.5f, 1}}) {
      // Half means the right half of the screen, so the viewport's offset is tested as well as its
      // width.
      SCOPED_TRACE(std::string(ortho ? "orthographic" : "perspective") + (viewport.x > 0 ? " half" : " full"));
      Camera* c = Make({3, 10, -20}, {20, 30, 0}, ortho);
      c->viewport = viewport;
      c->orthographicSize = 12;
      input.SetScreenSize(1920, 1080);
      for (const Vector3& p : points) {
        const Vector3 s = c->WorldToScreenPoint(p);
        // Points behind the camera do not project to a usable place, so every sample point must
        // lie in front before it is converted back.
        ASSERT_GT(s.z, 0);
        ExpectVec3Near(c->ScreenToWorldPoint(s), p);
        const Ray ray = c->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
        const Vector3 toPoint = p - ray.origin;
        // With a direction of length 1, this dot product is the distance along the ray to the spot
        // nearest p. If the ray passes through p, walking that far from the origin gives p itself.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        ExpectVec3Near(ray.origin + ray.direction * along, p);
        const Vector3 f = c->WorldToViewportPoint(p);
        // Turns the fraction of the viewport into pixels. In the right half, 0.5 becomes 0.5 * 0.5
        // * 1920 + 960 = 1440.
        EXPECT_NEAR(f.x * viewport.width * 1920 + viewport.x * 1920, s.x, 1e-2);
      }
      engine.Destroy(c->gameObject());
    }
}

TEST_F(CameraTest, LayerMaskAndCullDistancesDecideVisibility) {
  Camera* c = Make({0, 0, 0}, {0, 0, 0}, false);
  // Clears bit 3, so layer 3 is hidden at any distance and the other layers stay drawn.
  c->cullingMask = ~(1 << 3);
  c->layerCullDistances[8] = 200;
  struct Row {
    int layer;
    float depth;
    bool visible;
  };
  // Layer 8 is cut at its own 200, so 150 shows and 250 does not, while layer 9 has no such limit
  // and shows at 250. At 1500 even layer 0 is beyond the camera's range. Layer 31 is the last bit
  // of the mask; 32 has no bit and must be refused, since a shift by the full width of an int is
  // undefined.
  const Row rows[] = {{0, 500, true},   {3, 10, false},   {8, 150, true}, {8, 250, false}, {9, 250, true},
                      {0, 1500, false}, {0, -5, false},   {0, 0.1f, false}, {31, 10, true}, {32, 10, false}};
  for (const Row& r : rows)
    EXPECT_EQ(c->IsVisible({3, 1, r.depth}, r.layer), r.visible) << "layer " << r.layer << " depth " << r.depth;
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheLowestDepth) {
  // Also shows that cameras made by earlier tests in this process are no longer listed.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* tagged = Make({}, {}, false);
  tagged->depth = 5;
  tagged->gameObject()->tag = "MainCamera";
  Camera* low = Make({}, {}, false);
  low->depth = -1;
  Camera* mid = Make({}, {}, false);
  mid->depth = 2;
  // The tag beats depth: this camera has the highest depth of the three and still wins.
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), low);
  // A camera drops out through its inactive object just as through its own disabled state, which
  // leaves the untagged one at depth 2.
  low->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), mid);
  // Shown again, the first tagged camera wins again; of two tagged ones, the first created,
  // whichever was shown first; a destroyed one is out at once.
  Camera* later = Make({}, {}, false);
  later->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), later);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  // No frame runs after this, so the lookup must skip a camera as soon as it is marked for
  // removal.
  tagged->gameObject()->engine().Destroy(tagged->gameObject());
  EXPECT_EQ(Camera::main(), later);
}

}  // namespace
}  // namespace ds
