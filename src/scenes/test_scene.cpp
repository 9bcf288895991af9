/*
 * Supplies a scene with known positions, texts and values, and components that record what happens
 * to them, so a script can act and then read back the result. Input and collisions end up in
 * counters, text and log lines; each component's Reflect exposes its fields by name. The probe
 * also offers operations that change its state and moves itself each frame while its velocity is
 * not zero. Registration hands the types and the scene builder over first; the builder then
 * creates the objects and links the probe to its label, camera and target.
 */
#include "scenes/test_scene.h"

#include "platform/log.h"
#include "platform/physics.h"

namespace ds {

// --- ScriptProbe -------------------------------------------------------------------------------

void ScriptProbe::Awake() {
  SetInstance(current);
  // A static count, so it goes on rising across scene loads while count and ticks begin again with
  // each new probe.
  ++launches;
}

void ScriptProbe::Start() { InvokeRepeating("Tick", 1.0f, 1.0f); }

void ScriptProbe::Update() {
  // A probe at rest writes no position, so whatever else places it is left undisturbed.
  if (velocity == Vector3{0, 0, 0}) return;
  const Vector3 now = transform().position();
  // Compares with the last position written here. A difference means the object was moved from
  // outside, so the double sum restarts from where it now stands. That also covers the first move
  // of a probe placed away from the origin; at the origin both values already start at zero.
  if (now != written_) exact_ = glm::dvec3(now);  // placed or moved by something else since
  // With velocity x at 3 and steps of 0.25 seconds, x goes 0.75, 1.5, 2.25, 3.
  exact_ += glm::dvec3(velocity) * engine().deltaTime();
  // Keeps the rounded float value, not the double sum, for the next comparison; otherwise rounding
  // alone would look like an outside move and throw away the extra precision.
  written_ = Vector3(exact_);
  transform().SetPosition(written_);
}

void ScriptProbe::Add(int amount) {
  count += amount;
  Debug::Log("probe count " + std::to_string(count));
}

void ScriptProbe::Rename(std::string newTitle) {
  title = std::move(newTitle);
  // Copies from title because newTitle has already been moved from. Without a label the title
  // still changes.
  if (label) label->text = title;
}

// Multiplies what is there, so calls add up: from 1.5, two calls with 2 give 3 and then 6. After a
// factor of 0 the speed stays 0 for any finite factor.
void ScriptProbe::Scale(float factor) { speed *= factor; }
void ScriptProbe::Arm(bool on) { armed = on; }
void ScriptProbe::Aim(GameObject* object) { target = object; }

void ScriptProbe::Tick() {
  // Also registered as an operation, so a direct call raises the number on top of the timed ones.
  ++ticks;
  Debug::Log("probe tick " + std::to_string(ticks));
}

// The strings are the names the members are reached by, so renaming one breaks scripts that use it
// even though the code still compiles. The private motion sums are not exposed.
void ScriptProbe::Reflect(TypeBuilder<ScriptProbe>& t) {
  t.Instance("current", &current);
  t.Field("count", &ScriptProbe::count);
  t.Field("speed", &ScriptProbe::speed);
  t.Field("armed", &ScriptProbe::armed);
  t.Field("title", &ScriptProbe::title);
  t.Field("velocity", &ScriptProbe::velocity);
  t.Field("scores", &ScriptProbe::scores);
  t.Field("target", &ScriptProbe::target);
  t.Field("label", &ScriptProbe::label);
  t.Field("viewCamera", &ScriptProbe::viewCamera);
  t.Field("ticks", &ScriptProbe::ticks);
  t.StaticField("launches", &ScriptProbe::launches);
  t.Op("Add", &ScriptProbe::Add);
  t.Op("Rename", &ScriptProbe::Rename);
  t.Op("Scale", &ScriptProbe::Scale);
  t.Op("Arm", &ScriptProbe::Arm);
  t.Op("Aim", &ScriptProbe::Aim);
  t.Op("Tick", &ScriptProbe::Tick);
}

void ScriptTwin::Reflect(TypeBuilder<ScriptTwin>& t) { t.Field("value", &ScriptTwin::value); }

// --- ScriptPad ---------------------------------------------------------------------------------

void ScriptPad::OnPointerDown(const PointerEvent&) { held = true; }
void ScriptPad::OnPointerDrag(const PointerEvent& e) {
  // Drags add up over the object's life and are not reset on press: 10 to the right and then 4
  // back leaves dragX at 6.
  dragX += e.delta.x;
  dragY += e.delta.y;
}
void ScriptPad::OnPointerUp(const PointerEvent&) { held = false; }
void ScriptPad::OnPointerClick(const PointerEvent&) {
  ++clicks;
  Debug::Log(gameObject()->name + " clicked");
}

void ScriptPad::Reflect(TypeBuilder<ScriptPad>& t) {
  t.Field("held", &ScriptPad::held);
  t.Field("dragX", &ScriptPad::dragX);
  t.Field("dragY", &ScriptPad::dragY);
  t.Field("clicks", &ScriptPad::clicks);
}

// --- ScriptBump --------------------------------------------------------------------------------

void ScriptBump::OnCollisionEnter(const Collision& c) {
  ++bumps;
  // A contact may carry no object; it is still counted, with an empty name.
  lastBy = c.gameObject ? c.gameObject->name : "";
  Debug::Log(gameObject()->name + " bumped by " + lastBy);
}

void ScriptBump::Reflect(TypeBuilder<ScriptBump>& t) {
  t.Field("bumps", &ScriptBump::bumps);
  t.Field("lastBy", &ScriptBump::lastBy);
}

// --- the scene ---------------------------------------------------------------------------------

namespace {

// Works for any component type with a size member. The position is local to the parent, not to the
// screen.
template <class W>
W* AddWidget(Engine& e, const char* name, GameObject* parent, Vector2 at, Vector2 size) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform.localPosition = {at.x, at.y, 0};
  W* w = o->AddComponent<W>();
  w->size = size;
  return w;
}

Text* AddLabel(Engine& e, const char* name, GameObject* parent, Vector2 at, const char* text) {
  Text* t = AddWidget<Text>(e, name, parent, at, {300, 40});
  t->text = text;
  return t;
}

void BuildScriptTest(Engine& e) {
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();

  Text* status = AddLabel(e, "Status", canvas, {640, 720}, "Ready");

  Button* ok = AddWidget<Button>(e, "OkButton", canvas, {300, 560}, {200, 60});
  // A child of the button, so {0, 0} puts the text at the button's own position.
  AddLabel(e, "OkLabel", ok->gameObject(), {0, 0}, "OK");
  // The status label is captured as a plain pointer, which holds as long as label and button share
  // the canvas's lifetime.
  ok->AddListener([status] {
    status->text = "Ok pressed";
    Debug::Log("OkButton clicked");
  });

  Button* locked = AddWidget<Button>(e, "LockedButton", canvas, {300, 460}, {200, 60});
  locked->interactable = false;
  // The listener is attached although the button is locked, so a press that wrongly got through
  // would show up in the status text.
  locked->AddListener([status] { status->text = "Locked pressed"; });

  Toggle* sound = AddWidget<Toggle>(e, "SoundToggle", canvas, {300, 360}, {80, 40});
  Text* soundLabel = AddLabel(e, "SoundLabel", canvas, {500, 360}, "Sound off");
  sound->AddListener([soundLabel](bool on) {
    soundLabel->text = on ? "Sound on" : "Sound off";
    Debug::Log(on ? "sound on" : "sound off");
  });

  Image* pad = AddWidget<Image>(e, "DragPad", canvas, {300, 200}, {200, 100});
  pad->gameObject()->AddComponent<ScriptPad>();

  Image* bar = AddWidget<Image>(e, "Bar", canvas, {1000, 720}, {300, 20});
  bar->fillAmount = 0.25f;
  bar->color.a = 0.5f;

  // A tree to walk: Panel > (PanelTitle, PanelBody > (RowA, RowB)), and a hidden panel.
  GameObject* panel = e.CreateObject("Panel", canvas);
  panel->transform.localPosition = {1000, 400, 0};
  // The text field holds the colour tags as well as the word, so a script reading it gets the
  // whole string.
  AddLabel(e, "PanelTitle", panel, {0, 100}, "<color=#FFCC00>Settings</color>");
  GameObject* body = e.CreateObject("PanelBody", panel);
  e.CreateObject("RowA", body)->transform.localPosition = {0, 40, 0};
  AddLabel(e, "RowB", body, {0, -40}, "Row B");
  GameObject* hidden = e.CreateObject("HiddenPanel", canvas);
  AddLabel(e, "HiddenLabel", hidden, {1000, 100}, "secret");
  // Only the parent is switched off here; the label below it is hidden through the hierarchy, not
  // by its own setting.
  hidden->SetActive(false);

  GameObject* cameraObject = e.CreateObject("MainCamera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform.localPosition = {0, 5, -10};
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 6.5f;

  // A 3D object that hears taps through the world picker.
  GameObject* crate = e.CreateObject("Crate");
  // Level with the camera at y 5 and 10 units from it along z.
  crate->transform.localPosition = {3, 5, 0};
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<ScriptPad>();

  // Two things tagged alike, at different distances from the origin, for `contact`.
  GameObject* hydrant = e.CreateObject("Hydrant");
  hydrant->tag = "Hydrant";
  // Lies 5 units from the origin (3 and 4 along the axes) against 20 for the far one, so nearest
  // and farthest cannot be confused.
  hydrant->transform.localPosition = {-3, 0, 4};
  hydrant->AddComponent<ScriptBump>();
  GameObject* farHydrant = e.CreateObject("FarHydrant");
  farHydrant->tag = "Hydrant";
  farHydrant->transform.localPosition = {20, 0, 0};
  farHydrant->AddComponent<ScriptBump>();

  GameObject* probeObject = e.CreateObject("Probe");
  ScriptProbe* probe = probeObject->AddComponent<ScriptProbe>();
  // The label hangs on the canvas, not on the probe, so moving the probe leaves it in place.
  probe->label = AddLabel(e, "ProbeLabel", canvas, {1000, 600}, "probe");
  probe->viewCamera = camera;
  probe->target = crate;

  // Different values show which twin an object name led to.
  e.CreateObject("TwinA")->AddComponent<ScriptTwin>()->value = 1;
  e.CreateObject("TwinB")->AddComponent<ScriptTwin>()->value = 2;

  Debug::Log("script test scene loaded");
}

}  // namespace

void RegisterTestScenes(Engine& engine) {
  TypeRegistry::Register<ScriptProbe>();
  TypeRegistry::Register<ScriptTwin>();
  TypeRegistry::Register<ScriptPad>();
  TypeRegistry::Register<ScriptBump>();
  // Hands over the builder without running it; the objects are made when the scene is loaded.
  engine.RegisterScene("ScriptTest", 100, BuildScriptTest);
}

}  // namespace ds
