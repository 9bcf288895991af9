// Script commands for saved keys, reachability, scenes, time, fields, operations and output.
#include <cmath>
#include <filesystem>

#include "app/script_command_handlers.h"
#include "app/script_values.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/network.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/window.h"

namespace ds {

// --- saved preferences -----------------------------------------------------------------------

void CmdPrefsFresh(ScriptRunner& r, CommandArgs) { r.UsePrefs(PrefsStore::OpenInMemory()); }

// The path comes from the argument, then from the run's options, then from the default; an empty
// string at either of the first two steps moves on to the next.
void CmdPrefsOpen(ScriptRunner& r, CommandArgs a) {
  std::string path = a.empty() ? r.options().prefsPath : a[0];
  if (path.empty()) path = DefaultPrefsPath();
  auto store = PrefsStore::Open(path);
  // The store falls back to memory rather than fail; a script asked for the file, so say so.
  if (store->Path() != path) throw ScriptError("prefs open: " + QuoteArg(path) + " cannot be used as a store");
  // Reached only after the path check, so a refused file leaves the runner on the store it had.
  // Ownership of the new store passes to the runner.
  r.UsePrefs(std::move(store));
}

// Saves an int, where set-string below would save the text. The kind matters later: pref-int does
// not accept the string "5".
void CmdPrefsSetInt(ScriptRunner& r, CommandArgs a) { r.prefs().SetInt(a[0], WholeArg("prefs set-int", a[1])); }
void CmdPrefsSetString(ScriptRunner& r, CommandArgs a) { r.prefs().SetString(a[0], a[1]); }
void CmdPrefsDelete(ScriptRunner& r, CommandArgs a) { r.prefs().DeleteKey(a[0]); }

void CmdNet(ScriptRunner&, CommandArgs a) { Network::SetReachable(OnOffArg("net", a[0])); }

// --- scenes and time -------------------------------------------------------------------------

// A load from a script happens between frames, where the engine would have applied a load the
// game requested at the end of the last one.
void CmdBoot(ScriptRunner& r, CommandArgs) {
  // LoadScene only asks for the load; ApplyPendingLoad carries it out at once, so the next command
  // already finds the new scene.
  if (!r.engine().LoadScene(0)) throw ScriptError("boot: no scene at build position 0");
  r.engine().ApplyPendingLoad();
}

void CmdLoad(ScriptRunner& r, CommandArgs a) {
  // The name is checked first, so a misspelt scene stops the script before any load is requested.
  if (!r.engine().HasScene(a[0])) throw ScriptError("no scene named " + QuoteArg(a[0]));
  r.engine().LoadScene(a[0]);
  r.engine().ApplyPendingLoad();
}

void CmdWait(ScriptRunner& r, CommandArgs a) {
  const double seconds = NumberArg("wait", a[0]);
  if (seconds < 0) throw ScriptError("bad argument to wait: time does not run backwards");
  // The fewest whole frames covering the time; the tolerance keeps 0.1 s at 6 frames, not 7.
  r.RunFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6)));
}

void CmdFrames(ScriptRunner& r, CommandArgs a) {
  const int n = WholeArg("frames", a[0]);
  // Zero is allowed and runs nothing.
  if (n < 0) throw ScriptError("bad argument to frames: " + a[0] + " is not a count of frames");
  r.RunFrames(n);
}

void CmdPause(ScriptRunner& r, CommandArgs a) { r.engine().SetApplicationPaused(OnOffArg("pause", a[0])); }
void CmdSeed(ScriptRunner&, CommandArgs a) { Random::InitState(SeedArg("seed", a[0])); }

// --- fields and operations -------------------------------------------------------------------

void CmdSet(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  ResolvedField f = ResolvePath(r, path);
  // A path can be readable without being writable; such a field has no setter, and calling an
  // empty one would throw an error that says nothing about the path.
  if (!f.set) throw ScriptError(path + " cannot be set (it holds " + KindOf(f.value) + ")");
  CommandArgs written = a.subspan(1);
  // What the script wrote could be several kinds; the field takes the first it accepts.
  std::vector<Value> candidates;
  // The order matters because the first accepted kind wins. A lone 5 is offered as an int, then as
  // a number, and as the text "5" only at the very end, so a string is used only when nothing
  // narrower fits.
  if (written.size() == 1) {
    if (auto b = ParseBool(written[0])) candidates.emplace_back(*b);
    if (auto i = ParseInt(written[0])) candidates.emplace_back(*i);
    if (auto d = ParseNumber(written[0])) candidates.emplace_back(*d);
  }
  // Tried whatever the number of words, since a vector may take several. With more than one word
  // it is the only candidate.
  if (auto v = ParseVector(written)) candidates.emplace_back(*v);
  if (written.size() == 1) candidates.emplace_back(written[0]);
  for (const Value& v : candidates)
    if (f.set(v)) return;
  throw ScriptError("bad argument to set: " + path + " holds " + KindOf(f.value) + ", and " + ShowArgs(written) +
                    " is not one");
}

namespace {
// Converts one argument to the kind the operation declares, so the text 5 becomes an int, a float
// or stays a string according to the operation and not to how it looks.
Value OpArg(const std::string& path, const std::string& kind, const std::string& arg, const ScriptRunner& r) {
  if (kind == "int") return WholeArg("call " + path, arg);
  if (kind == "float") return NumberArg("call " + path, arg);
  if (kind == "bool") return BoolArg("call " + path, arg);
  if (kind == "object") {
    // The word null passes no object; it is never looked up as a name.
    if (arg == "null") return static_cast<GameObject*>(nullptr);
    GameObject* o = FindNamedObject(r.engine(), arg);
    if (!o) throw ScriptError("bad argument to call " + path + ": no object named " + QuoteArg(arg));
    return o;
  }
  // Any other kind gets the text unchanged.
  return arg;
}
}  // namespace

void CmdCall(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  const std::size_t dot = path.rfind('.');
  // The last dot is the split: Coin:Pickup.Collect gives the owner Coin:Pickup and the operation
  // Collect. A dot at either end would leave one of the two empty, so it is refused.
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size())
    throw ScriptError("call names an operation as Type.Operation or OBJECT:Type.Operation, not " + QuoteArg(path));
  const std::string owner = path.substr(0, dot), opName = path.substr(dot + 1);
  ResolvedField f = ResolvePath(r, owner, Reading::Raw);

  // On a component: its own operations first, then those of the rest of its object.
  std::vector<Component*> candidates;
  GameObject* object = nullptr;
  // A component goes in first so that its own operation wins over one of the same name elsewhere
  // on the object. A null pointer of either type falls through to the error.
  if (auto* c = std::get_if<Component*>(&f.value.v); c && *c) {
    candidates.push_back(*c);
    object = (*c)->gameObject();
  } else if (auto* o = std::get_if<GameObject*>(&f.value.v); o && *o) {
    object = *o;
  } else {
    throw ScriptError(owner + " holds " + KindOf(f.value) + ", which has no operations");
  }
  // Adds the rest without repeating the named component. When the path named an object, the list
  // is empty only for the first component; the later ones differ from it and follow in order.
  for (const auto& c : object->components())
    if (candidates.empty() || c.get() != candidates.front()) candidates.push_back(c.get());

  std::string known;
  for (Component* c : candidates) {
    const TypeInfo* type = TypeRegistry::Find(c->TypeName());
    // A component type that is not registered has no known operations and is passed over.
    if (!type) continue;
    const OpInfo* op = type->Op(opName);
    if (!op) {
      // Collected only for the error at the end, which lists what could have been called.
      for (const auto& o : type->ops) known += (known.empty() ? "" : ", ") + type->name + "." + o.name;
      continue;
    }
    CommandArgs given = a.subspan(1);
    // The first component that has the operation settles the matter: a wrong number of arguments
    // stops here and the search does not go on to another component.
    if (static_cast<int>(given.size()) != op->arity) {
      std::string kinds;
      for (const auto& k : op->argKinds) kinds += (kinds.empty() ? "" : ", ") + k;
      throw ScriptError("bad argument: " + type->name + "." + op->name + " takes " + std::to_string(op->arity) +
                        " argument" + (op->arity == 1 ? "" : "s") + (kinds.empty() ? "" : " (" + kinds + ")") +
                        ", got " + std::to_string(given.size()));
    }
    // Every argument is converted before the call, so a bad one stops the command without the
    // operation having run. This counts on argKinds having an entry for each argument.
    std::vector<Value> values;
    for (std::size_t i = 0; i < given.size(); ++i) values.push_back(OpArg(path, op->argKinds[i], given[i], r));
    op->call(c, values);
    return;
  }
  throw ScriptError(path + ": nothing on " + object->name + " has an operation " + opName +
                    (known.empty() ? "" : " (there are " + known + ")"));
}

// --- set-up ------------------------------------------------------------------------------------

// The object a path names: itself, or the object of the component it names.
GameObject* ObjectAt(const ScriptRunner& r, const std::string& path, std::string_view command) {
  // A null object or component falls through both tests and ends in the error, so what is returned
  // for an object is never null.
  ResolvedField f = ResolvePath(r, path, Reading::Raw);
  if (auto* o = std::get_if<GameObject*>(&f.value.v); o && *o) return *o;
  if (auto* c = std::get_if<Component*>(&f.value.v); c && *c) return (*c)->gameObject();
  throw ScriptError(Cat(std::string(command), ": ", path, " holds ", KindOf(f.value), ", not an object or a component"));
}

void CmdPlace(ScriptRunner& r, CommandArgs a) {
  GameObject* o = ObjectAt(r, a[0], "place");
  // All three coordinates are parsed before anything moves, so a bad one leaves the object where
  // it was.
  const Vector3 at{static_cast<float>(NumberArg("place", a[1])), static_cast<float>(NumberArg("place", a[2])),
                   static_cast<float>(NumberArg("place", a[3]))};
  // An agent is put on the mesh there (and takes its object along); anything else just moves.
  auto* agent = o->GetComponent<NavMeshAgent>();
  // Warp is tried only on an agent that is active and enabled. If there is none, or Warp refuses
  // the spot, the transform is set directly.
  if (!(agent && agent->isActiveAndEnabled() && agent->Warp(at))) o->transform.SetPosition(at);
  // The optional fifth argument is the turn about the vertical axis; giving it sets the other two
  // angles to 0. Without it the rotation is left alone.
  if (a.size() > 4) o->transform.SetEulerAngles({0, static_cast<float>(NumberArg("place", a[4])), 0});
  // Drops any motion the body had, so that it does not carry on from the new place with its old
  // speed or spin.
  if (auto* body = o->GetComponent<Rigidbody>()) body->velocity = body->angularVelocity = Vec3::zero;
  // Told last, once position and rotation are final. GetSystem is used so that placing an object
  // does not create a physics system where there is none.
  if (auto* physics = r.engine().GetSystem<PhysicsSystem>()) physics->Moved(o);
}

// --- log, marks, output ----------------------------------------------------------------------

void CmdLogClear(ScriptRunner& r, CommandArgs) { r.ClearLog(); }

// Used both to set a mark and to measure from it in CmdExpectMoved, so the two positions are taken
// in the same way. Objects and components give their transform's position; a position field gives
// its own value.
Vector3 MarkedPosition(const ScriptRunner& r, const std::string& path) {
  ResolvedField f = ResolvePath(r, path, Reading::Raw);
  if (auto* o = std::get_if<GameObject*>(&f.value.v); o && *o) return (*o)->transform.position();
  if (auto* c = std::get_if<Component*>(&f.value.v); c && *c) return (*c)->transform().position();
  if (auto* v = std::get_if<Vector3>(&f.value.v)) return *v;
  throw ScriptError(path + " holds " + KindOf(f.value) + "; a mark needs an object, a component or a position");
}

// Marking the same path again replaces the old position. The right side is evaluated first, so a
// path that cannot be marked leaves no empty entry behind.
void CmdMark(ScriptRunner& r, CommandArgs a) { r.marks[a[0]] = MarkedPosition(r, a[0]); }

namespace {
// Static fields are left out because they belong to the type and not to this component; WholeState
// lists them once for each type.
nlohmann::ordered_json FieldsOf(Component* c, const TypeInfo& type) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (const auto& f : type.fields)
    if (!f.isStatic) fields[f.name] = ToJson(f.get(c));
  return fields;
}

nlohmann::ordered_json ComponentJson(Component* c) {
  nlohmann::ordered_json j{
      {"object", c->gameObject()->name}, {"type", std::string(c->TypeName())}, {"active", c->isActiveAndEnabled()}};
  // The fields entry appears only for a registered type; other components still show their object,
  // type and active state.
  if (const TypeInfo* type = TypeRegistry::Find(c->TypeName())) j["fields"] = FieldsOf(c, *type);
  return j;
}

nlohmann::ordered_json ObjectJson(GameObject* o) {
  nlohmann::ordered_json components = nlohmann::ordered_json::array(), children = nlohmann::ordered_json::array();
  // Components and children are listed by name only, so the output stays one level deep; a further
  // dump of a child or component gives its detail.
  for (const auto& c : o->components()) components.push_back(std::string(c->TypeName()));
  for (GameObject* child : o->children()) children.push_back(child->name);
  return {{"name", o->name},
          {"active", o->activeInHierarchy()},
          {"tag", o->tag},
          {"position", ToJson(o->transform.position())},
          {"parent", o->parent() ? nlohmann::ordered_json(o->parent()->name) : nlohmann::ordered_json(nullptr)},
          {"children", children},
          {"components", components}};
}

nlohmann::ordered_json WholeState(const Engine& e) {
  nlohmann::ordered_json components = nlohmann::ordered_json::array(), statics = nlohmann::ordered_json::object();
  for (const auto& o : e.objects())
    if (!o->destroyed())
      for (const auto& c : o->components()) components.push_back(ComponentJson(c.get()));
  for (const std::string& name : TypeRegistry::Names()) {
    const TypeInfo* type = TypeRegistry::Find(name);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const auto& f : type->fields)
      if (f.isStatic) fields[f.name] = ToJson(f.get(nullptr));
    // Types without static fields are left out, so that statics holds no empty entries.
    if (!fields.empty()) statics[name] = fields;
  }
  return {{"scene", e.activeScene().name},    {"frameCount", e.frameCount()}, {"time", e.time()},
          {"unscaledTime", e.unscaledTime()}, {"timeScale", ToJson(Value(e.timeScale()))},   {"statics", statics},
          {"components", components}};
}
}  // namespace

void CmdDump(ScriptRunner& r, CommandArgs a) {
  nlohmann::ordered_json j;
  if (a.empty()) {
    j = WholeState(r.engine());
  } else {
    ResolvedField f = ResolvePath(r, a[0], Reading::Raw);
    // Components and objects get their own layouts. Everything else, null pointers included, is
    // written as a plain value.
    if (auto* c = std::get_if<Component*>(&f.value.v); c && *c)
      j = ComponentJson(*c);
    else if (auto* o = std::get_if<GameObject*>(&f.value.v); o && *o)
      j = ObjectJson(*o);
    else
      j = ToJson(f.value);
  }
  r.out() << j.dump(2) << '\n';
}

void CmdSay(ScriptRunner& r, CommandArgs a) {
  std::string line;
  // Words are joined with single spaces, so extra spacing between the script's words is not kept
  // unless it is inside a word.
  for (const auto& w : a) line += (line.empty() ? "" : " ") + w;
  r.out() << line << '\n';
}

// --- the window ---------------------------------------------------------------------------------

void CmdScreenshot(ScriptRunner& r, CommandArgs a) {
  // A run without a window has no picture to save, so this is checked before the path is looked at
  // or a directory is made.
  GameWindow* window = GameWindow::Of(r.engine());
  if (!window) throw ScriptError("screenshot needs the window: run the script with dinostomp script --window");
  const std::filesystem::path path(a[0]);
  // The comparison is exact, so shot.PNG is refused.
  if (path.extension() != ".png") throw ScriptError("bad argument to screenshot: " + QuoteArg(a[0]) + " is not a .png path");
  std::error_code ec;
  // A bare file name such as shot.png has no parent and needs no directory. The error_code form
  // keeps a failure from throwing here; whether the picture was written is decided by Screenshot
  // below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!window->Screenshot(a[0], error)) throw ScriptError(error);
  r.Note("wrote " + a[0]);
}

}  // namespace ds
