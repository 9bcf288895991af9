/*
 * Turns a dotted path written by a script into a value of the running game and, where writing is
 * possible, a function that sets it. Parse splits the text into steps, Resolve picks a starting
 * point (a named object, an engine value, a component type or a bare object name, in that order),
 * and Step walks whatever steps remain. Each step yields a new Cursor, so the setter handed back
 * belongs to the last value reached. Setters may hold raw pointers to game objects and components,
 * so they must be used while those are alive.
 */
#include "app/field_path.h"

#include "app/script_values.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace ds {
namespace {

using Setter = std::function<bool(const Value&)>;

/// Where a resolution stands: the value reached, how to write it, and the path read so far.
struct Cursor {
  Value value;
  Setter set;
  std::string path;
};

// Reasons are thrown bare; ResolveFieldPath puts the whole path the script wrote in front.
[[noreturn]] void Fail(const std::string& reason) { throw FieldPathError(reason); }

const TypeInfo* TypeOf(const Component* c) { return c ? TypeRegistry::Find(c->TypeName()) : nullptr; }

// Builds a setter around `apply`. The value is converted into a local T first, so one of the wrong
// kind returns false before `apply` runs and leaves the target as it was.
template <class T, class Apply>
Setter Assign(Apply apply) {
  return [apply = std::move(apply)](const Value& v) {
    T out{};
    if (!ValueTraits<T>::Set(out, v)) return false;
    apply(out);
    return true;
  };
}

std::string StepText(const PathStep& s) { return s.index ? Cat(s.name, "[", std::to_string(*s.index), "]") : s.name; }

// `c` is null for a static field, as Resolve passes it, so the getter and setter of such a field
// must not touch the component.
Cursor FieldOf(Component* c, const FieldInfo& f, std::string path) {
  Cursor out{f.get(c), {}, std::move(path)};
  if (f.set) out.set = [c, set = f.set](const Value& v) { return set(c, v); };
  return out;
}

Cursor Index(Cursor cur, const PathStep& step) {
  if (!step.index) return cur;
  const Value::List* list = cur.value.list();
  if (!list) Fail(cur.path + " holds " + KindOf(cur.value) + ", not a list");
  const int i = *step.index;
  // Parse has refused negative indexes, so the upper bound is the one left to test: with 3
  // entries, [2] is the last and [3] fails.
  if (i >= static_cast<int>(list->size()))
    Fail(cur.path + " has " + std::to_string(list->size()) + " entries, so there is no [" + std::to_string(i) + "]");
  // Entries are copies of the field's values: they can be read, not written.
  return Cursor{(*list)[static_cast<std::size_t>(i)], {}, cur.path + "[" + std::to_string(i) + "]"};
}

// The object's own values, asked before any of its components.
std::optional<Cursor> BuiltIn(GameObject* o, const PathStep& step, const std::string& path) {
  const std::string& n = step.name;
  if (n == "child") {
    if (!step.index) Fail("child needs an index, as child[0]");
    GameObject* c = o->GetChild(*step.index);
    if (!c)
      Fail(o->name + " has " + std::to_string(o->childCount()) + " children, so there is no child[" +
           std::to_string(*step.index) + "]");
    return Cursor{c, {}, Cat(path, "[", std::to_string(*step.index), "]")};
  }
  if (step.index) return std::nullopt;  // only fields can be lists
  // A reference to the object's own transform: the setters below capture it and outlive this call,
  // so a local copy would leave them writing to a dead variable.
  Transform& t = o->transform;
  if (n == "active") return Cursor{o->activeInHierarchy(), Assign<bool>([o](bool b) { o->SetActive(b); }), path};
  if (n == "activeSelf") return Cursor{o->activeSelf(), Assign<bool>([o](bool b) { o->SetActive(b); }), path};
  if (n == "name") return Cursor{o->name, Assign<std::string>([o](const std::string& s) { o->name = s; }), path};
  if (n == "tag") return Cursor{o->tag, Assign<std::string>([o](const std::string& s) { o->tag = s; }), path};
  if (n == "layer") return Cursor{o->layer, Assign<int>([o](int l) { o->layer = l; }), path};
  if (n == "position") return Cursor{t.position(), Assign<Vector3>([&t](const Vector3& p) { t.SetPosition(p); }), path};
  if (n == "localPosition")
    return Cursor{t.localPosition, Assign<Vector3>([&t](const Vector3& p) { t.localPosition = p; }), path};
  if (n == "scale") return Cursor{t.localScale, Assign<Vector3>([&t](const Vector3& s) { t.localScale = s; }), path};
  if (n == "lossyScale") return Cursor{t.lossyScale(), {}, path};
  if (n == "eulerAngles")
    return Cursor{t.eulerAngles(), Assign<Vector3>([&t](const Vector3& e) { t.SetEulerAngles(e); }), path};
  if (n == "localEulerAngles")
    return Cursor{t.localEulerAngles(), Assign<Vector3>([&t](const Vector3& e) { t.SetLocalEulerAngles(e); }), path};
  if (n == "parent") return Cursor{o->parent(), {}, path};
  if (n == "childCount") return Cursor{o->childCount(), {}, path};
  if (n == "text") {
    Text* label = LabelOf(*o);
    if (!label) Fail(o->name + " has no label on it or below it");
    return Cursor{label->text, Assign<std::string>([label](const std::string& s) { label->text = s; }), path};
  }
  return std::nullopt;
}

// Built-ins win over component fields of the same name. To reach a field hidden that way, a path
// names the component first, as OBJECT:Type.name, because Step tries a component's own fields
// before it comes here.
Cursor OnObject(GameObject* o, const PathStep& step, const std::string& path) {
  if (auto b = BuiltIn(o, step, path)) return *b;
  for (const auto& c : o->components())
    if (const TypeInfo* t = TypeOf(c.get()))
      if (const FieldInfo* f = t->Field(step.name)) return Index(FieldOf(c.get(), *f, path), step);
  if (Component* c = o->GetComponentByTypeName(step.name)) {
    if (step.index) Fail(step.name + " is a component, not a list");
    return Cursor{c, {}, path};
  }
  std::string have;
  for (const auto& c : o->components()) have += (have.empty() ? "" : ", ") + std::string(c->TypeName());
  Fail("nothing on " + o->name + " answers " + step.name + " (its components: " + (have.empty() ? "none" : have) + ")");
}

// An axis is written by rebuilding the whole vector and handing it to the parent's setter. With a
// position of (1, 2, 3), writing 5 to y sends (1, 5, 3); the other two axes are those read at
// resolution, not at the time of the write. Under a read-only vector such as lossyScale the axes
// are read-only too.
Cursor OnVector(const Cursor& cur, const PathStep& step, const std::string& path) {
  const Vector3 v = std::get<Vector3>(cur.value.v);
  const int axis = step.name == "x" ? 0 : step.name == "y" ? 1 : step.name == "z" ? 2 : -1;
  if (axis < 0 || step.index) Fail(cur.path + " is a vector, which answers x, y and z only");
  Setter set;
  if (cur.set)
    set = [v, axis, parent = cur.set](const Value& n) {
      if (!n.isNumber()) return false;
      Vector3 changed = v;
      changed[axis] = static_cast<float>(n.number());
      return parent(changed);
    };
  return Cursor{v[axis], std::move(set), path};
}

// Nothing there is not showing: `.active` of a null reference (a current instance not set yet,
// a page never wired) reads false, so a script can check it; every other step is an error.
Cursor OnNull(const Cursor& cur, const PathStep& step, const std::string& path) {
  if (step.name == "active" && !step.index) return Cursor{false, {}, path};
  Fail(cur.path + " is null, so it has no " + step.name + " (only .active answers, false)");
}

Cursor Step(const Cursor& cur, const PathStep& step) {
  const std::string path = Cat(cur.path, ".", step.name);  // an index is added where it is read
  if (auto* o = std::get_if<GameObject*>(&cur.value.v)) {
    if (!*o) return OnNull(cur, step, path);
    return OnObject(*o, step, path);
  }
  if (auto* c = std::get_if<Component*>(&cur.value.v)) {
    if (!*c) return OnNull(cur, step, path);
    if (const TypeInfo* t = TypeOf(*c))
      if (const FieldInfo* f = t->Field(step.name)) return Index(FieldOf(*c, *f, path), step);
    if (step.name == "enabled" && !step.index) {
      // `c` points into the cursor, which Resolve overwrites with the result of this step, so the
      // setter captures a copy of the component pointer itself.
      Component* comp = *c;
      return Cursor{comp->enabled(), Assign<bool>([comp](bool on) { comp->SetEnabled(on); }), path};
    }
    // The search starts afresh on the owning object, so a name this component lacks may be
    // answered by another component beside it.
    return OnObject((*c)->gameObject(), step, path);
  }
  if (std::holds_alternative<Vector3>(cur.value.v)) return OnVector(cur, step, path);
  Fail(cur.path + " holds " + KindOf(cur.value) + ", which has no " + step.name);
}

// Time and Screen are reserved: Resolve asks here before it looks at types and objects, so an
// object with either name is reached as `Time:` or `Screen:`. Returns nothing for another head,
// but fails on a reserved head with an unknown name or with more or fewer than two steps.
std::optional<Cursor> EngineValue(Engine& e, const FieldPath& p) {
  const std::string& head = p.steps[0].name;
  if (head != "Time" && head != "Screen") return std::nullopt;
  if (p.steps.size() != 2 || p.steps[0].index || p.steps[1].index)
    Fail(head + " values are named as " + head + ".NAME");
  const std::string& n = p.steps[1].name;
  const std::string path = head + "." + n;
  if (head == "Time") {
    if (n == "timeScale") return Cursor{e.timeScale(), Assign<float>([&e](float s) { e.SetTimeScale(s); }), path};
    if (n == "time") return Cursor{e.time(), {}, path};
    if (n == "unscaledTime") return Cursor{e.unscaledTime(), {}, path};
    if (n == "deltaTime") return Cursor{e.deltaTime(), {}, path};
    if (n == "unscaledDeltaTime") return Cursor{e.unscaledDeltaTime(), {}, path};
    if (n == "fixedDeltaTime") return Cursor{e.fixedDeltaTime(), {}, path};
    if (n == "frameCount") return Cursor{e.frameCount(), {}, path};
    Fail("Time has timeScale, time, unscaledTime, deltaTime, unscaledDeltaTime, fixedDeltaTime and frameCount");
  }
  if (n == "fullScreen")
    return Cursor{Screen::fullScreen(), Assign<bool>([](bool on) { Screen::SetFullScreen(on); }), path};
  InputSystem* in = e.GetSystem<InputSystem>();
  if (!in) Fail("the engine has no input system, which keeps the screen size");
  // The other dimension is read when the setter runs, so width and height can be resolved together
  // and written in turn: 800 to the width, then 600 to the height, gives 800 by 600.
  if (n == "width")
    return Cursor{in->screenWidth(), Assign<int>([in](int w) { in->SetScreenSize(w, in->screenHeight()); }), path};
  if (n == "height")
    return Cursor{in->screenHeight(), Assign<int>([in](int h) { in->SetScreenSize(in->screenWidth(), h); }), path};
  Fail("Screen has width, height and fullScreen");
}

// Type#N: counted over every live component of the type, hidden ones too, so trampled people
// keep their numbers.
Component* NthOf(Engine& e, const TypeInfo& type, int n) {
  std::vector<Component*> live = e.ComponentsOfType(type.name, true);
  if (n >= static_cast<int>(live.size()))
    Fail(Cat(type.name, "#", std::to_string(n), ": there ",
             live.size() == 1 ? std::string("is 1 live ") : Cat("are ", std::to_string(live.size()), " live "),
             type.name, live.empty() ? std::string() : Cat(" (#0 to #", std::to_string(live.size() - 1), ")")));
  return live[static_cast<std::size_t>(n)];
}

Component* InstanceOf(Engine& e, const TypeInfo& type, const std::string& rest) {
  // The type may have no instance function, or one that returns null; both cases go on to the
  // count of live components, where exactly one is accepted and several are an error rather than a
  // guess.
  if (type.instance)
    if (Component* c = type.instance()) return c;
  std::vector<Component*> live = e.ComponentsOfType(type.name, true);
  if (live.size() == 1) return live[0];
  if (live.empty())
    Fail(Cat("no live ", type.name,
             type.instance ? Cat(" (and its current-instance field ", type.name, ".", type.instanceField, " is empty)")
                           : std::string()));
  std::string where;
  for (Component* c : live) where += (where.empty() ? "" : ", ") + std::string(c->name());
  // `rest` holds the steps after the type, so the message ends in a path the script can use: for
  // Type.hp with two live, the first on Rex, it suggests Rex:Type.hp.
  Fail(std::to_string(live.size()) + " live " + type.name + " components (on " + where + "); say which, as " +
       std::string(live[0]->name()) + ":" + type.name + rest);
}

// Splits the text without looking at the game. The result has an object name, at least one step,
// or both, so with no object steps[0] exists; EngineValue and Resolve index it on that ground.
FieldPath Parse(std::string_view path) {
  FieldPath out;
  std::string_view rest = path;
  if (auto colon = path.find(':'); colon != std::string_view::npos) {
    out.object = std::string(path.substr(0, colon));
    if (out.object.empty()) Fail("nothing names the object before ':'");
    rest = path.substr(colon + 1);
    if (rest.empty()) return out;
  }
  if (rest.empty()) Fail("an empty field path");
  std::size_t pos = 0;
  while (true) {
    // Pieces run from dot to dot: `A.b[2].c` gives A, b[2] and c. A trailing or doubled dot gives
    // an empty piece, refused below as a step with no name.
    const std::size_t dot = rest.find('.', pos);
    std::string_view piece = rest.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos);
    const std::size_t bracket = piece.find('[');
    PathStep step{std::string(piece.substr(0, bracket)), std::nullopt};
    // In a later step, or after an object name, '#' stays part of the name. For Type#2 the hash is
    // at 4, N is 2 and the name is cut to Type.
    if (const std::size_t hash = step.name.find('#'); hash != std::string::npos && out.steps.empty() &&
                                                       out.object.empty()) {
      auto n = ParseInt(std::string_view(step.name).substr(hash + 1));
      if (!n || *n < 0) Fail("a component is counted as Type#N, N a whole number from 0");
      step.nth = *n;
      step.name.resize(hash);
    }
    if (step.name.empty()) Fail("a step with no name");
    if (bracket != std::string_view::npos) {
      std::string_view idx = piece.substr(bracket + 1);
      // For `b[2]`, idx is `2]` and parses as 2. `b[]` leaves just `]`, which the size test
      // refuses, and `b[2` fails for want of the closing bracket.
      auto i = idx.size() > 1 && idx.back() == ']' ? ParseInt(idx.substr(0, idx.size() - 1)) : std::nullopt;
      if (!i || *i < 0) Fail("an index is written [N], N a whole number from 0");
      step.index = *i;
    }
    out.steps.push_back(std::move(step));
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  return out;
}

Cursor Resolve(Engine& engine, std::string_view text, Reading reading) {
  const FieldPath p = Parse(text);
  Cursor cur;
  std::size_t next = 0;
  std::string rest;
  for (std::size_t i = 1; i < p.steps.size(); ++i) rest += Cat(".", StepText(p.steps[i]));

  if (!p.object.empty()) {
    GameObject* o = FindNamedObject(engine, p.object);
    if (!o) Fail("no object named " + p.object);
    cur = {o, {}, p.object};
    // OBJECT:Type names a component; OBJECT:name reads on from the object itself.
    if (!p.steps.empty() && !p.steps[0].index)
      if (Component* c = o->GetComponentByTypeName(p.steps[0].name)) {
        cur = {c, {}, p.object + ":" + p.steps[0].name};
        next = 1;
      }
  } else if (auto ev = EngineValue(engine, p)) {
    cur = *ev;
    next = p.steps.size();
  } else if (const TypeInfo* type = TypeRegistry::Find(p.steps[0].name)) {
    if (p.steps[0].index) Fail(type->name + " is a type, not a list");
    const FieldInfo* f = p.steps.size() > 1 ? type->Field(p.steps[1].name) : nullptr;
    if (p.steps[0].nth) {
      cur = {NthOf(engine, *type, *p.steps[0].nth), {}, Cat(type->name, "#", std::to_string(*p.steps[0].nth))};
      next = 1;
    } else if (f && f->isStatic) {
      // Needs no component, and takes the type and field steps together. Type#N is tested earlier,
      // so a static field asked for with a number still demands that live component.
      cur = Index(FieldOf(nullptr, *f, type->name + "." + f->name), p.steps[1]);
      next = 2;
    } else {
      cur = {InstanceOf(engine, *type, rest), {}, type->name};
      next = 1;
    }
  } else if (GameObject* o = FindNamedObject(engine, p.steps[0].name); o && !p.steps[0].index) {
    cur = {o, {}, o->name};
    next = 1;
  } else if (p.steps[0].nth) {
    Fail("no component type is named " + p.steps[0].name);
  } else {
    Fail("no component type, engine value or object is named " + p.steps[0].name);
  }

  for (; next < p.steps.size(); ++next) cur = Step(cur, p.steps[next]);

  // Runs after the walk, so a value field stands in for a component only at the end of the path;
  // its setter comes along, and the path text is kept.
  if (reading == Reading::AsValue)
    if (auto* c = std::get_if<Component*>(&cur.value.v); c && *c)
      if (const TypeInfo* t = TypeOf(*c); t && !t->valueField.empty())
        if (const FieldInfo* f = t->Field(t->valueField)) cur = FieldOf(*c, *f, cur.path);
  return cur;
}

}  // namespace

Text* LabelOf(const GameObject& object) {
  if (Text* t = object.GetComponent<Text>()) return t;
  return object.GetComponentInChildren<Text>(true);
}

GameObject* FindNamedObject(const Engine& engine, std::string_view name) {
  if (GameObject* o = engine.Find(name)) return o;
  auto all = engine.FindAll(name);
  return all.empty() ? nullptr : all.front();
}

// Resolve calls Parse and not this function; otherwise the path would be put in front of the
// message twice.
FieldPath ParseFieldPath(std::string_view path) {
  try {
    return Parse(path);
  } catch (const FieldPathError& e) {
    throw FieldPathError(std::string(path) + ": " + e.what());
  }
}

ResolvedField ResolveFieldPath(Engine& engine, std::string_view path, Reading reading) {
  try {
    Cursor cur = Resolve(engine, path, reading);
    return {std::move(cur.value), std::move(cur.set)};
  } catch (const FieldPathError& e) {
    throw FieldPathError(std::string(path) + ": " + e.what());
  }
}

}  // namespace ds
