/*
 * Turns a JSON page description into a checked tree of plain elements, then into live game objects
 * with their handlers attached. Reading comes first: the text is parsed, a Reader builds the
 * element tree, indexes it by name and path, and replaces element references with full paths. A
 * fault raised on the way ends the reading and comes back as an error text that starts with the
 * file. Building then walks the finished tree, creates the objects, and wires handlers in a second
 * pass, because a handler may point at an element created later. The resulting Page answers
 * lookups by the names the scene declared when the file was read.
 */
#include "platform/page_loader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/json_asset.h"
#include "platform/log.h"
#include "platform/pointer_relay.h"

namespace ds {
namespace {

using Json = nlohmann::json;
using Kind = PageElementKind;
using json_asset::NumberValue;

// Built by appending: GCC 12 reports false overlaps for chains of + on temporaries.
template <class... Parts>
std::string Cat(const Parts&... parts) {
  // The fold over the comma operator appends the parts from left to right. Parts have to be text
  // already, which is why callers put numbers through std::to_string first.
  std::string out;
  (out.append(parts), ...);
  return out;
}

std::string Quoted(std::string_view text) { return Cat("\"", text, "\""); }

std::string Joined(const std::vector<std::string>& parts) {
  // The separator goes in front of a part once there is text before it, so {"A", "B"} gives "A, B"
  // and an empty list gives an empty text.
  std::string out;
  for (const std::string& p : parts) out.append(out.empty() ? "" : ", ").append(p);
  return out;
}

// A fault in the file; the message names the element. Caught by Parse itself.
[[noreturn]] void Bad(const std::string& where, const std::string& why) { json_asset::Fault(where, why); }

// --- the vocabulary ------------------------------------------------------------------------------

// Fields every element may have, whatever its kind.
constexpr std::array<std::string_view, 8> kCommonFields{"name",  "kind",   "at",   "active",
                                                        "entry", "onDown", "onUp", "children"};

// Ties a kind's spelling in the file to its enum value and to the extra fields it accepts.
struct KindRule {
  std::string_view name;
  Kind kind;
  std::vector<std::string_view> fields;  // beyond the common ones
};

// One table drives the lookup of a kind, the check for unknown fields and the kind names in
// messages. A new kind needs a row here, a larger array size, and a case in the switches of
// Reader::Element and Builder::Make.
const std::array<KindRule, 7>& Kinds() {
  static const std::array<KindRule, 7> kinds{{
      {"node", Kind::Node, {}},
      {"canvas", Kind::Canvas, {"sortingOrder"}},
      {"image", Kind::Image, {"size", "sprite", "color", "raycastTarget", "clipsChildren"}},
      {"label", Kind::Label, {"size", "text", "fontSize", "color", "raycastTarget"}},
      {"button", Kind::Button, {"size", "caption", "interactable", "onClick"}},
      {"toggle", Kind::Toggle, {"size", "caption", "isOn", "interactable", "onChanged"}},
      {"sound", Kind::Sound, {"clip", "length"}},
  }};
  return kinds;
}

// Searches the table backwards, from enum value to spelling. A kind without a row yields "?", so a
// message can still be written.
std::string_view KindName(Kind kind) {
  for (const KindRule& rule : Kinds())
    if (rule.kind == kind) return rule.name;
  return "?";
}

// The spelling is matched exactly, so "fromleft" is refused. The error text in Reader::Element
// lists these words by hand and has to follow a change here.
constexpr std::array<std::pair<std::string_view, EntryMotion>, 5> kEntries{{
    {"movefrom", EntryMotion::movefrom},
    {"fromLeft", EntryMotion::fromLeft},
    {"scalefrom", EntryMotion::scalefrom},
    {"fromRight", EntryMotion::fromRight},
    {"fromDown", EntryMotion::fromDown},
}};

constexpr int kDefaultFontSize = 30;

// --- values ------------------------------------------------------------------------------------

const Json* Find(const Json& obj, const char* key) {
  // A null pointer means the field is absent. A field that is present with a JSON null gives a
  // real pointer, so it goes on to the type check and fails there instead of falling back to the
  // default. The result points into obj and lives no longer than it.
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

std::string Field(const char* key) { return Quoted(key); }

// The type is tested before the conversion so that the message names the element and the field,
// not just the JSON library's own type error.
std::string TextOf(const Json& v, const std::string& where, const char* key) {
  if (!v.is_string()) Bad(where, Cat(Field(key), " is not a text"));
  return v.get<std::string>();
}

bool YesNo(const Json& v, const std::string& where, const char* key) {
  if (!v.is_boolean()) Bad(where, Cat(Field(key), " is not true or false"));
  return v.get<bool>();
}

// A number written as 3.0 is refused, because JSON stores it as a float. The value is taken as
// long long first, so 3000000000 can be compared with the limits of int before it is narrowed.
int Whole(const Json& v, const std::string& where, const std::string& what) {
  if (!v.is_number_integer()) Bad(where, Cat(what, " is not a whole number"));
  const auto n = v.get<long long>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    Bad(where, Cat(what, " is out of range"));
  return static_cast<int>(n);
}

// Each half is checked under its own label, so a bad second number in a size is reported as
// "size"[1]. With nonNegative set, zero still passes.
Vector2 Pair(const Json& v, const std::string& where, const char* key, bool nonNegative) {
  if (!v.is_array() || v.size() != 2) Bad(where, Cat(Field(key), " is not a list of two numbers"));
  Vector2 out;
  for (int i = 0; i < 2; ++i) {
    const std::string what = Cat(Field(key), "[", std::to_string(i), "]");
    out[i] = static_cast<float>(NumberValue(v[static_cast<std::size_t>(i)], what, where));
    if (nonNegative && out[i] < 0) Bad(where, Cat(Field(key), " must not be negative"));
  }
  return out;
}

Color Colour(const Json& v, const std::string& where, const char* key) {
  const std::string text = TextOf(v, where, key);
  // Parse answers its fallback for what it cannot read: two different fallbacks tell it apart.
  const Color a = Color::Parse(text, {0, 0, 0, 0}), b = Color::Parse(text, {1, 1, 1, 1});
  // A text that really means transparent black passes, since both calls then agree on that colour;
  // an unreadable one gives two different fallbacks and ends here.
  if (!(a == b)) Bad(where, Cat(Field(key), " ", Quoted(text), " is not \"#RRGGBB\", \"#RRGGBBAA\" or a colour name"));
  return a;
}

// Writes the parameter kinds for error messages, such as "(int, text)", or "()" for an operation
// that takes nothing.
std::string Signature(const OpInfo& op) {
  std::string out = "(";
  for (std::size_t i = 0; i < op.argKinds.size(); ++i) out.append(i ? ", " : "").append(op.argKinds[i]);
  return out + ")";
}

std::string OpNames(const TypeInfo& type) {
  std::string out;
  for (const OpInfo& op : type.ops) out.append(out.empty() ? "" : ", ").append(op.name);
  return out.empty() ? "none" : out;
}

// --- reading -----------------------------------------------------------------------------------

enum class Control { Button, Toggle, Press };

// The calls have an order: Element builds the tree without using the index, Index then fills both
// containers from the finished tree, and Matches, Resolve and ResolveArguments give useful answers
// only after that.
class Reader {
 public:
  // The slot, such as "children[2]", stands in for the element in messages until its name has been
  // read.
  PageElement Element(const Json& j, const std::string& parentPath, const std::string& slot);
  /// Paths of every element in the tree, and the paths of each name.
  void Index(const PageElement& e);
  /// The paths an element reference matches: a path itself, or every element of that name.
  std::vector<std::string> Matches(std::string_view ref) const;
  /// The path an element reference (a name used once, or a path) stands for.
  std::string Resolve(std::string_view ref, const std::string& where, const std::string& what) const;
  const PageElement* AtPath(const PageElement& root, const std::string& path) const;
  void ResolveArguments(PageElement& e);

 private:
  // The control decides what is passed to the operation when the file lists no arguments.
  PageHandler Handler(const Json& j, const std::string& where, const char* key, Control control);
  void Caption(const Json& j, PageElement& control);

  // Paths are listed in tree order, parents before children. The transparent comparison lets a
  // string_view be looked up without making a string first.
  std::map<std::string, std::vector<std::string>, std::less<>> pathsByName_;
  std::set<std::string, std::less<>> paths_;
};

// The returned reference points into the static table, so it stays valid after the JSON is gone.
const KindRule& KindOf(const Json& j, const std::string& where) {
  const Json* kind = Find(j, "kind");
  if (!kind) Bad(where, "has no \"kind\"");
  const std::string name = TextOf(*kind, where, "kind");
  for (const KindRule& rule : Kinds())
    if (rule.name == name) return rule;
  std::string known;
  for (const KindRule& rule : Kinds()) known.append(known.empty() ? "" : ", ").append(rule.name);
  Bad(where, Cat("unknown kind ", Quoted(name), " (one of ", known, ")"));
}

// A misspelled or misplaced field is an error instead of being ignored: "text" on an image is
// refused even though a label accepts it.
void CheckFields(const Json& j, const KindRule& rule, const std::string& where) {
  for (const auto& [key, value] : j.items()) {
    const bool common = std::find(kCommonFields.begin(), kCommonFields.end(), key) != kCommonFields.end();
    const bool own = std::find(rule.fields.begin(), rule.fields.end(), key) != rule.fields.end();
    if (!common && !own) Bad(where, Cat("unknown field ", Quoted(key), " for a ", rule.name));
  }
}

// Reads one element and, by recursion, everything below it. The first fault leaves the whole
// recursion as an exception, so a partly read tree is not returned.
PageElement Reader::Element(const Json& j, const std::string& parentPath, const std::string& slot) {
  // Before the name is known, the place is given by position, for example "Menu/children[2]", or
  // "root" at the top.
  const std::string at = parentPath.empty() ? slot : Cat(parentPath, "/", slot);
  if (!j.is_object()) Bad(at, "is not an object");
  PageElement e;
  const Json* name = Find(j, "name");
  if (!name) Bad(at, "has no \"name\"");
  e.name = TextOf(*name, at, "name");
  // The slash separates the steps of a path, and Matches takes a reference containing one to be a
  // path. A name with a slash in it would break both.
  if (e.name.empty() || e.name.find('/') != std::string::npos) Bad(at, "\"name\" must be a non-empty text without '/'");
  e.path = parentPath.empty() ? e.name : Cat(parentPath, "/", e.name);
  // This is a reference to e.path and not a copy, so the path has to be final from here on.
  const std::string& where = e.path;

  const KindRule& rule = KindOf(j, where);
  e.kind = rule.kind;
  // Running this before the fields are read lets the code below look for a field without asking
  // whether the kind may have it: "color" further down can be present only on an image or a label.
  CheckFields(j, rule, where);

  if (const Json* v = Find(j, "at")) e.at = Pair(*v, where, "at", /*nonNegative=*/false);
  if (const Json* v = Find(j, "active")) e.active = YesNo(*v, where, "active");
  if (const Json* v = Find(j, "entry")) {
    const std::string motion = TextOf(*v, where, "entry");
    auto it = std::find_if(kEntries.begin(), kEntries.end(), [&](const auto& m) { return m.first == motion; });
    if (it == kEntries.end())
      Bad(where,
          Cat("\"entry\" ", Quoted(motion), " is not one of movefrom, fromLeft, scalefrom, fromRight, fromDown"));
    e.entry = it->second;
  }
  // These four kinds must state a size. For the others, the field check has already refused one.
  const bool widget =
      e.kind == Kind::Image || e.kind == Kind::Label || e.kind == Kind::Button || e.kind == Kind::Toggle;
  if (widget) {
    const Json* size = Find(j, "size");
    if (!size) Bad(where, Cat("has no \"size\" (a ", rule.name, " needs one)"));
    e.size = Pair(*size, where, "size", /*nonNegative=*/true);
  }
  if (const Json* v = Find(j, "color")) e.color = Colour(*v, where, "color");

  switch (e.kind) {
    case Kind::Node:
      break;
    case Kind::Canvas:
      if (const Json* v = Find(j, "sortingOrder")) e.sortingOrder = Whole(*v, where, "\"sortingOrder\"");
      break;
    case Kind::Image:
      if (const Json* v = Find(j, "sprite")) e.sprite = TextOf(*v, where, "sprite");
      if (const Json* v = Find(j, "raycastTarget")) e.raycastTarget = YesNo(*v, where, "raycastTarget");
      if (const Json* v = Find(j, "clipsChildren")) e.clipsChildren = YesNo(*v, where, "clipsChildren");
      break;
    case Kind::Label:
      // Labels are read, not pressed: taps go through them unless the file says otherwise.
      e.raycastTarget = false;
      if (const Json* v = Find(j, "text")) e.text = TextOf(*v, where, "text");
      if (const Json* v = Find(j, "fontSize")) e.fontSize = Whole(*v, where, "\"fontSize\"");
      // Tested whether or not the file gave a size, so the element's default has to pass as well.
      if (e.fontSize < 1) Bad(where, "\"fontSize\" must be at least 1");
      if (const Json* v = Find(j, "raycastTarget")) e.raycastTarget = YesNo(*v, where, "raycastTarget");
      break;
    case Kind::Button:
    case Kind::Toggle: {
      const bool toggle = e.kind == Kind::Toggle;
      if (const Json* v = Find(j, "interactable")) e.interactable = YesNo(*v, where, "interactable");
      if (const Json* v = Find(j, "isOn")) e.isOn = YesNo(*v, where, "isOn");
      // A toggle's "onChanged" and a button's "onClick" end up in the same onClick member;
      // Builder::Wire picks the listener by the component it finds.
      const char* key = toggle ? "onChanged" : "onClick";
      if (const Json* v = Find(j, key)) e.onClick = Handler(*v, where, key, toggle ? Control::Toggle : Control::Button);
      // Has to come after the name, path and size are set, because the caption copies them, and
      // before the children are read, so that the duplicate check below sees the caption too.
      if (const Json* v = Find(j, "caption")) Caption(*v, e);
      break;
    }
    case Kind::Sound: {
      const Json* clip = Find(j, "clip");
      const Json* length = Find(j, "length");
      if (!clip || !length) Bad(where, "a sound needs a \"clip\" and a \"length\"");
      e.clip.name = TextOf(*clip, where, "clip");
      if (e.clip.name.empty()) Bad(where, "\"clip\" is empty");
      e.clip.length = static_cast<float>(NumberValue(*length, "\"length\"", where));
      // Tested after narrowing to float, so a positive number too small for a float, such as
      // 1e-60, is refused along with zero.
      if (!(e.clip.length > 0)) Bad(where, "\"length\" must be above 0 seconds");
      break;
    }
  }
  // These two are common fields, so any kind can carry them, even a plain node.
  if (const Json* v = Find(j, "onDown")) e.onDown = Handler(*v, where, "onDown", Control::Press);
  if (const Json* v = Find(j, "onUp")) e.onUp = Handler(*v, where, "onUp", Control::Press);

  if (const Json* children = Find(j, "children")) {
    if (!children->is_array()) Bad(where, "\"children\" is not a list");
    for (std::size_t i = 0; i < children->size(); ++i) {
      PageElement child = Element((*children)[i], e.path, Cat("children[", std::to_string(i), "]"));
      // Sibling names must differ because paths serve as keys in the index and in Builder::byPath.
      // The same name under different parents is fine. A generated caption counts as a sibling:
      // button "Ok" cannot also have a child named "OkCaption".
      for (const PageElement& sibling : e.children)
        if (sibling.name == child.name) Bad(child.path, "an earlier sibling has the same name");
      e.children.push_back(std::move(child));
    }
  }
  return e;
}

// A control's caption is a label child of the control's size, named after it, ahead of its other
// children; the text alone or {"text", "fontSize", "color"}.
void Reader::Caption(const Json& j, PageElement& control) {
  PageElement label;
  label.name = control.name + "Caption";
  // A button at "Menu/Ok" gets its caption at "Menu/Ok/OkCaption". The label is a normal element
  // of the tree, so references and scene lookups can find it by that name.
  label.path = Cat(control.path, "/", label.name);
  label.kind = Kind::Label;
  label.size = control.size;
  // The caption covers the whole control, so a press has to pass through it to reach the control.
  label.raycastTarget = false;
  const std::string& where = label.path;
  if (j.is_string()) {
    label.text = j.get<std::string>();
  } else if (j.is_object()) {
    // Position and size are not accepted here, since a caption takes its size from the control.
    for (const auto& [key, value] : j.items())
      if (key != "text" && key != "fontSize" && key != "color")
        Bad(where, Cat("unknown field ", Quoted(key), " for a caption"));
    if (const Json* v = Find(j, "text")) label.text = TextOf(*v, where, "text");
    if (const Json* v = Find(j, "fontSize")) label.fontSize = Whole(*v, where, "\"fontSize\"");
    if (label.fontSize < 1) Bad(where, "\"fontSize\" must be at least 1");
    if (const Json* v = Find(j, "color")) label.color = Colour(*v, where, "color");
  } else {
    Bad(control.path, "\"caption\" is neither a text nor {\"text\", \"fontSize\", \"color\"}");
  }
  control.children.insert(control.children.begin(), std::move(label));
}

// Checks the operation and its arguments against the type registry while the page is being read,
// so the types a page names must be registered before it is parsed. Element arguments are checked
// here for form only; ResolveArguments later checks that the elements exist.
PageHandler Reader::Handler(const Json& j, const std::string& where, const char* key, Control control) {
  const std::string field = Field(key);
  std::string call;
  const Json* args = nullptr;
  if (j.is_string()) {
    call = j.get<std::string>();
  } else if (j.is_object()) {
    for (const auto& [k, value] : j.items())
      if (k != "call" && k != "args") Bad(where, Cat(field, ": unknown field ", Quoted(k)));
    const Json* c = Find(j, "call");
    if (!c || !c->is_string()) Bad(where, Cat(field, " has no \"call\" text"));
    call = c->get<std::string>();
    args = Find(j, "args");
    if (args && !args->is_array()) Bad(where, Cat(field, ": \"args\" is not a list"));
  } else {
    Bad(where, Cat(field, " is neither \"Type.Operation\" nor {\"call\": ..., \"args\": [...]}"));
  }

  const auto dot = call.find('.');
  // Requires exactly one dot with text on both sides: "Menu.Open" passes, while "Menu", ".Open",
  // "Menu." and "A.B.C" fail.
  if (dot == std::string::npos || dot == 0 || dot + 1 == call.size() || call.find('.', dot + 1) != std::string::npos)
    Bad(where, Cat(field, ": ", Quoted(call), " is not of the form Type.Operation"));
  PageHandler h{call.substr(0, dot), call.substr(dot + 1), {}};
  const TypeInfo* type = TypeRegistry::Find(h.type);
  if (!type) Bad(where, Cat(field, ": no type ", Quoted(h.type), " is registered"));
  const OpInfo* op = type->Op(h.op);
  if (!op)
    Bad(where, Cat(field, ": ", h.type, " has no operation ", Quoted(h.op), " (its operations: ", OpNames(*type), ")"));
  const std::string callName = Cat(h.type, ".", h.op);

  // A missing "args" and an empty list differ. Without the field, the control fills in a single
  // parameter itself; with "args": [] the count is checked below, and an operation that takes one
  // argument is refused.
  if (!args) {
    // What a control hands over unasked: a press its element, a toggle its new state.
    using S = PageArg::Source;
    // The object case is tried first and holds for every control, so a toggle whose operation
    // takes an object passes its element and not its state. An operation without parameters
    // matches no branch and gets an empty list.
    if (op->arity == 1 && op->argKinds[0] == "object") {
      h.args.push_back({S::Self, {}, {}});
    } else if (op->arity == 1 && control == Control::Toggle &&
               (op->argKinds[0] == "bool" || op->argKinds[0] == "int")) {
      h.args.push_back({S::State, {}, {}});
    } else if (op->arity != 0) {
      const char* gives = control == Control::Toggle ? "its new state or its object" : "the pressed object";
      Bad(where, Cat(field, ": ", callName, " takes ", Signature(*op), " and the control gives only ", gives,
                     ": list the arguments in \"args\""));
    }
    return h;
  }

  // BoundCall::Fire uses the position of an argument to look up its kind, so the two lists must
  // agree in length.
  if (static_cast<int>(args->size()) != op->arity)
    Bad(where,
        Cat(field, ": ", callName, " takes ", Signature(*op), ", \"args\" gives ", std::to_string(args->size())));
  for (std::size_t i = 0; i < args->size(); ++i) {
    const Json& a = (*args)[i];
    const std::string& kind = op->argKinds[i];
    const std::string what = Cat(field, " argument ", std::to_string(i + 1), " (", kind, ")");
    PageArg arg;
    if (kind == "int") {
      arg.literal = Whole(a, where, what);
    } else if (kind == "float") {
      arg.literal = NumberValue(a, what, where);
    } else if (kind == "bool") {
      if (!a.is_boolean()) Bad(where, Cat(what, " is not true or false"));
      arg.literal = a.get<bool>();
    } else if (kind == "text") {
      if (!a.is_string()) Bad(where, Cat(what, " is not a text"));
      arg.literal = a.get<std::string>();
    } else {
      // Every kind not handled above is taken as a reference to an element. The object must hold
      // "element" and nothing else.
      const Json* element = a.is_object() && a.size() == 1 ? Find(a, "element") : nullptr;
      if (!element || !element->is_string()) Bad(where, Cat(what, " is not {\"element\": NAME}"));
      arg.source = PageArg::Source::Element;
      // Still the reference as written in the file; ResolveArguments turns it into a full path
      // once the tree is indexed.
      arg.element = element->get<std::string>();
    }
    h.args.push_back(std::move(arg));
  }
  return h;
}

// Visits the parent before its children, which fixes the order in which an ambiguous name's paths
// appear in messages.
void Reader::Index(const PageElement& e) {
  paths_.insert(e.path);
  pathsByName_[e.name].push_back(e.path);
  for (const PageElement& child : e.children) Index(child);
}

// A slash in the reference makes it a full path, which matches one element or none. Without one it
// is a name, which can match several. No match gives an empty list, and the callers decide how to
// report it.
std::vector<std::string> Reader::Matches(std::string_view ref) const {
  if (ref.find('/') != std::string_view::npos) {
    if (paths_.contains(ref)) return {std::string(ref)};
    return {};
  }
  auto it = pathsByName_.find(ref);
  return it == pathsByName_.end() ? std::vector<std::string>{} : it->second;
}

// With "A/Ok" and "B/Ok" in the file, the reference "Ok" is refused with both paths listed, while
// "B/Ok" is accepted.
std::string Reader::Resolve(std::string_view ref, const std::string& where, const std::string& what) const {
  const std::vector<std::string> paths = Matches(ref);
  if (paths.empty()) Bad(where, Cat(what, ": the file has no element ", Quoted(ref)));
  if (paths.size() > 1)
    Bad(where, Cat(what, ": ", Quoted(ref), " names ", std::to_string(paths.size()), " elements (", Joined(paths),
                   "); give its path"));
  return paths.front();
}

// The prefix test skips branches that cannot hold the path, but it compares plain text: in a
// search for "Menu/OkBig", the sibling "Menu/Ok" also passes. That is why a failed descent moves
// on to the next child instead of ending the search.
const PageElement* Reader::AtPath(const PageElement& root, const std::string& path) const {
  if (root.path == path) return &root;
  for (const PageElement& child : root.children)
    if (path.starts_with(child.path))
      if (const PageElement* found = AtPath(child, path)) return found;
  return nullptr;
}

// Needs the index of the complete tree, because an argument may name an element that stands later
// in the file. Afterwards each element argument holds a full path, the key that Builder::Bind
// uses.
void Reader::ResolveArguments(PageElement& e) {
  for (std::optional<PageHandler>* h : {&e.onClick, &e.onDown, &e.onUp}) {
    if (!*h) continue;
    for (std::size_t i = 0; i < (*h)->args.size(); ++i) {
      PageArg& arg = (*h)->args[i];
      if (arg.source == PageArg::Source::Element)
        arg.element = Resolve(arg.element, e.path, Cat((*h)->type, ".", (*h)->op, " argument ", std::to_string(i + 1)));
    }
  }
  for (PageElement& child : e.children) ResolveArguments(child);
}

std::string WithoutExceptionId(std::string_view what) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." reads better bare.
  const auto close = what.find("] ");
  // Skips the bracketed prefix together with the "] " after it. A text that does not start with a
  // bracket is kept whole.
  return std::string(what.substr(what.starts_with("[") && close != std::string_view::npos ? close + 2 : 0));
}

// --- calling -----------------------------------------------------------------------------------

// A control's handler, bound to the element it sits on.
struct BoundCall {
  std::string where;  // file: element path
  PageHandler handler;
  // Held as a Ref because the object may be gone by the time the handler runs; Fire tests it
  // first.
  Ref<GameObject> self;
  // Runs parallel to handler.args, with a null entry for an argument that is not an element, so
  // both can be read with the same index.
  std::vector<Ref<GameObject>> elements;  // per argument, for element arguments

  void Fire(bool state) const;
};

// The component a handler calls: on the element or its nearest ancestor, else the type's current
// instance, else the one live component of the type. Null (with `why`) when none of these holds.
Component* Target(const TypeInfo& type, GameObject* from, std::string& why) {
  for (GameObject* o = from; o; o = o->parent())
    if (Component* c = o->GetComponentByTypeName(type.name)) return c;
  // The instance function is optional for a type, and what it returns is skipped when null or
  // already destroyed.
  if (type.instance)
    if (Component* c = type.instance(); c && !c->destroyed()) return c;
  const std::vector<Component*> live = from->engine().ComponentsOfType(type.name);
  // A lone live component is an unambiguous choice. With two or more, the call is refused and
  // their owners are listed, instead of one being picked by chance.
  if (live.size() == 1) return live.front();
  if (live.empty()) {
    why = Cat("no live ", type.name);
  } else {
    std::vector<std::string> owners;
    for (const Component* c : live) owners.emplace_back(c->name());
    why = Cat(std::to_string(live.size()), " live ", type.name, " (on ", Joined(owners),
              "), none of them on the element or above it and no current instance");
  }
  return nullptr;
}

// The target is looked up at every call and not stored at build time, so a component that appears
// after the page was built can still be found. The state matters only to arguments whose source is
// State; other callers pass false.
void BoundCall::Fire(bool state) const {
  const TypeInfo* type = TypeRegistry::Find(handler.type);
  const OpInfo* op = type ? type->Op(handler.op) : nullptr;
  GameObject* element = self.get();
  if (!op || !element) return;  // both were checked when the page was read and built
  std::string why;
  Component* target = Target(*type, element, why);
  if (!target) {
    Debug::LogError(Cat(where, ": ", handler.type, ".", handler.op, " not called: ", why));
    return;
  }
  std::vector<Value> args;
  for (std::size_t i = 0; i < handler.args.size(); ++i) {
    const PageArg& arg = handler.args[i];
    switch (arg.source) {
      case PageArg::Source::Literal:
        args.push_back(arg.literal);
        break;
      case PageArg::Source::Self:
        args.emplace_back(element);
        break;
      case PageArg::Source::State:
        // The operation's declared kind decides the form of the value: a toggle that is on passes
        // 1 to an int parameter and true to a bool one.
        args.push_back(op->argKinds[i] == "int" ? Value(state ? 1 : 0) : Value(state));
        break;
      case PageArg::Source::Element:
        // One missing object cancels the whole call before the operation runs, so it is not called
        // with a null in that place.
        if (!elements[i]) {
          Debug::LogError(Cat(where, ": ", handler.type, ".", handler.op, " not called: ", arg.element, " is gone"));
          return;
        }
        args.emplace_back(elements[i].get());
        break;
    }
  }
  op->call(target, args);
}

// --- building ----------------------------------------------------------------------------------

struct Builder {
  Engine& engine;
  const std::string& file;
  // Make fills this map and Bind reads it, so the whole tree must be made before the wiring
  // starts.
  std::unordered_map<std::string, GameObject*> byPath;
  // Points into the PageFile's own tree, which is enough because the list is used only while Build
  // runs.
  std::vector<std::pair<const PageElement*, GameObject*>> controls;
  std::vector<std::pair<EntryMotion, Ref<GameObject>>> entries;

  // Creates the object, then its children in file order, and notes on the way which elements need
  // wiring and which have an entry motion.
  GameObject* Make(const PageElement& e, GameObject* parent) {
    GameObject* o = engine.CreateObject(e.name, parent);
    o->transform.localPosition = {e.at.x, e.at.y, 0};
    if (!e.active) o->SetActive(false);
    switch (e.kind) {
      case Kind::Node:
        break;
      case Kind::Canvas:
        o->AddComponent<Canvas>()->sortingOrder = e.sortingOrder;
        break;
      case Kind::Image: {
        auto* image = o->AddComponent<Image>();
        image->size = e.size;
        image->sprite = e.sprite;
        image->color = e.color;
        image->raycastTarget = e.raycastTarget;
        image->clipsChildren = e.clipsChildren;
        break;
      }
      case Kind::Label: {
        auto* label = o->AddComponent<Text>();
        label->size = e.size;
        label->text = e.text;
        label->fontSize = e.fontSize;
        label->color = e.color;
        label->raycastTarget = e.raycastTarget;
        break;
      }
      case Kind::Button: {
        auto* button = o->AddComponent<Button>();
        button->size = e.size;
        button->interactable = e.interactable;
        break;
      }
      case Kind::Toggle: {
        auto* toggle = o->AddComponent<Toggle>();
        toggle->size = e.size;
        toggle->interactable = e.interactable;
        // Sets the starting state without reporting it as a change; the page's own listener is
        // attached later, in Wire.
        toggle->SetIsOnWithoutNotify(e.isOn);
        break;
      }
      case Kind::Sound:
        o->AddComponent<AudioSource>()->clip = e.clip;
        break;
    }
    // One relay serves both events. Wire counts on it being there whenever either handler is set.
    if (e.onDown || e.onUp) o->AddComponent<PointerRelay>();
    if (e.onClick || e.onDown || e.onUp) controls.emplace_back(&e, o);
    if (e.entry != EntryMotion::None) entries.emplace_back(e.entry, o);
    byPath.emplace(e.path, o);
    for (const PageElement& child : e.children) Make(child, o);
    return o;
  }

  // The handler and the location text are copied into the call, so it does not depend on the
  // PageFile afterwards. The lookup by path succeeds because ResolveArguments has put in paths of
  // this same tree.
  std::shared_ptr<const BoundCall> Bind(const PageElement& e, const PageHandler& h, GameObject* o) const {
    auto call = std::make_shared<BoundCall>();
    call->where = Cat(file, ": ", e.path);
    call->handler = h;
    call->self = o;
    for (const PageArg& arg : h.args)
      call->elements.emplace_back(arg.source == PageArg::Source::Element ? byPath.at(arg.element) : nullptr);
    return call;
  }

  // After the whole tree exists, so a handler may name any element of the file.
  void Wire() const {
    for (const auto& [e, o] : controls) {
      if (e->onClick) {
        auto call = Bind(*e, *e->onClick, o);
        // The listener's copy of the shared pointer keeps the bound call alive for as long as the
        // listener exists.
        if (auto* button = o->GetComponent<Button>()) button->AddListener([call] { call->Fire(false); });
        if (auto* toggle = o->GetComponent<Toggle>()) toggle->AddListener([call](bool on) { call->Fire(on); });
      }
      // Null for a control that has only onClick. It is used just under the two conditions for
      // which Make added a relay.
      auto* relay = o->GetComponent<PointerRelay>();
      if (e->onDown) relay->onDown = [call = Bind(*e, *e->onDown, o)] { call->Fire(false); };
      if (e->onUp) relay->onUp = [call = Bind(*e, *e->onUp, o)] { call->Fire(false); };
    }
  }
};

}  // namespace

// A failed read returns nothing and leaves the error to the asset reader. Otherwise the asset's
// description becomes the file name that starts later messages.
std::optional<PageFile> PageFile::Read(std::string_view asset, std::vector<PageNeed> needs, std::string& error) {
  std::optional<std::string> text = Assets::Read(asset, error);
  if (!text) return std::nullopt;
  return Parse(Assets::Describe(asset), *text, std::move(needs), error);
}

std::optional<PageFile> PageFile::Parse(std::string file, std::string_view text, std::vector<PageNeed> needs,
                                        std::string& error) {
  try {
    const Json doc = Json::parse(text.begin(), text.end());
    // An empty place marks a fault of the file as a whole and not of one element.
    if (!doc.is_object()) Bad("", "does not hold an object");
    for (const auto& [key, value] : doc.items())
      if (key != "version" && key != "root") Bad("", Cat("unknown field ", Quoted(key)));
    const Json* version = Find(doc, "version");
    // The version must be the integer 1; the text "1" and the number 1.0 are both refused.
    if (!version || !version->is_number_integer() || version->get<long long>() != 1)
      Bad("", "is not version 1 of the page format");
    const Json* root = Find(doc, "root");
    if (!root) Bad("", "has no \"root\"");

    Reader reader;
    PageFile page;
    // Copied and not moved, because the catch blocks below still need the name.
    page.file_ = file;
    page.root_ = reader.Element(*root, "", "root");
    reader.Index(page.root_);
    reader.ResolveArguments(page.root_);
    // Each name the scene will look up must match exactly one element, so a missing or ambiguous
    // name shows up when the page is read and not at the first lookup.
    for (const PageNeed& need : needs) {
      const std::vector<std::string> paths = reader.Matches(need.name);
      if (paths.empty()) Bad("", Cat("has no element ", Quoted(need.name), ", which the scene looks up"));
      if (paths.size() > 1)
        Bad("", Cat(Quoted(need.name), " names ", std::to_string(paths.size()), " elements (", Joined(paths),
                    "), so the scene cannot look it up by that name"));
      const std::string& path = paths.front();
      const PageElement* element = reader.AtPath(page.root_, path);
      // The element is found because its path came from the index of this same tree. A need
      // without a kind accepts an element of any kind.
      if (need.kind && element->kind != *need.kind)
        Bad(path, Cat("is a ", KindName(element->kind), "; the scene looks it up as a ", KindName(*need.kind)));
      // Keeps the name as the scene gave it, since Page::Get compares with that text, next to the
      // full path that Build uses to find the object.
      page.needs_.emplace_back(need.name, path);
    }
    return page;
  } catch (const json_asset::JsonFault& e) {
    error = Cat(file, ": ", e.what());
  } catch (const Json::parse_error& e) {
    // This type derives from Json::exception, so its handler has to stand before the general one
    // to give the clearer message.
    error = Cat(file, ": is not valid JSON: ", WithoutExceptionId(e.what()));
  } catch (const Json::exception& e) {
    error = Cat(file, ": ", WithoutExceptionId(e.what()));
  }
  return std::nullopt;
}

// Leaves the PageFile unchanged, so one file can be built several times, each time with new
// objects. Make must finish before Wire and before the names are looked up, since both depend on
// the map of paths it fills.
Page PageFile::Build(Engine& engine, GameObject* parent) const {
  Page page;
  page.file_ = file_;
  Builder builder{engine, file_, {}, {}, {}};
  page.root_ = builder.Make(root_, parent);
  builder.Wire();
  page.entries_ = std::move(builder.entries);
  for (const auto& [name, path] : needs_) page.named_.emplace_back(name, builder.byPath.at(path));
  return page;
}

// Finds only names that were passed as needs, even if the page holds other elements. An undeclared
// name and an object that has since gone are logged with different messages, and both give null,
// so the caller must be ready for that.
GameObject* Page::Get(std::string_view name) const {
  for (const auto& [n, object] : named_)
    if (n == name) {
      if (!object) Debug::LogError(Cat(file_, ": ", name, " is gone"));
      return object.get();
    }
  Debug::LogError(Cat(file_, ": ", Quoted(name), " was not among the names the scene gave when it read the page"));
  return nullptr;
}

void Page::Missing(std::string_view name, std::string_view component) const {
  Debug::LogError(Cat(file_, ": ", name, " has no ", component));
}

// Objects come in tree order, parents before children, and a motion no element uses gives an empty
// list. The references may have gone null since the page was built, so test them before use.
std::vector<Ref<GameObject>> Page::Entry(EntryMotion motion) const {
  std::vector<Ref<GameObject>> out;
  for (const auto& [m, object] : entries_)
    if (m == motion) out.push_back(object);
  return out;
}

}  // namespace ds
