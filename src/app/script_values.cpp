/*
 * Turns script text into typed values, and typed values into text or JSON. The number parsers
 * accept a text only if all of it is used up, and CompareValue picks a parser by the kind the
 * field holds, so the same word can equal a text yet be incomparable with a number. On the way
 * out, Plain and Show write doubles and vectors through NumberText, and ToJson relies on it for
 * single-precision numbers.
 */
#include "app/script_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/script_parser.h"

namespace ds {
namespace {
// std::from_chars takes a minus sign but no plus, so one leading plus is dropped here. A lone "+"
// is kept and then fails to parse.
std::string_view SkipPlus(std::string_view t) {
  if (t.size() > 1 && t.front() == '+') t.remove_prefix(1);
  return t;
}

std::string ObjectName(const Value& v) {
  // The outer test asks which pointer kind is held, the inner one whether it is set. An unset
  // reference is named "null", so a script can compare against that word.
  if (auto* o = std::get_if<GameObject*>(&v.v)) return *o ? (*o)->name : "null";
  if (auto* c = std::get_if<Component*>(&v.v)) return *c ? std::string((*c)->name()) : "null";
  return {};
}

// The plain form: Value::ToString's, with every number in its shortest exact form.
std::string Plain(const Value& value) {
  if (auto* d = std::get_if<double>(&value.v)) return NumberText(*d, value.singlePrecision);
  if (auto* x = std::get_if<Vector3>(&value.v))
    return Cat(NumberText(x->x, true), " ", NumberText(x->y, true), " ", NumberText(x->z, true));
  // Elements go through Plain again, so lists nest, and each element keeps its own
  // singlePrecision: doubles 1 and 2.5 give "[1, 2.5]".
  if (const Value::List* list = value.list()) {
    std::string out = "[";
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (i) out += ", ";
      out += Plain((*list)[i]);
    }
    return out + "]";
  }
  return value.ToString();  // ints, texts, true/false and names are exact there already
}

// A float's shortest form read back as a double, so JSON shows the float's digits and no more.
double AsPrinted(double d, bool single) {
  if (!single) return d;
  // The float 0.1 widened to a double is 0.10000000149011612; its float text "0.1" read back as a
  // double is plain 0.1.
  const std::string text = NumberText(d, true);
  double out = d;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}
}  // namespace

std::string NumberText(double d, bool single) {
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // r.ec needs no test.
  char buf[64];
  // A finite double beyond float's range must not be cast to float, so 1e39 is printed as a double
  // even when `single` is set. Infinities and NaN do convert and may take the float path.
  const bool fits = std::fabs(d) <= std::numeric_limits<float>::max() || !std::isfinite(d);
  const auto r = single && fits ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                                : std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::optional<int> ParseInt(std::string_view text) {
  text = SkipPlus(text);
  int out = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so "12x" and "3.5" fail the end test,
  // while 3000000000 fails through ec where int has 32 bits.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return out;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = SkipPlus(text);
  double out = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan"; the isfinite test refuses them.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(out)) return std::nullopt;
  return out;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<Vector3> ParseVector(std::span<const std::string> args) {
  std::vector<std::string> parts;
  // A single argument is split at blanks, so a quoted "1 2 3" and three separate arguments yield
  // the same parts. Several arguments are not split again: "1 2" followed by "3" counts as two
  // parts and fails.
  if (args.size() == 1) {
    std::istringstream in(args[0]);
    for (std::string p; in >> p;) parts.push_back(p);
  } else {
    parts.assign(args.begin(), args.end());
  }
  if (parts.size() != 3) return std::nullopt;
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    auto n = ParseNumber(parts[i]);
    if (!n) return std::nullopt;
    out[i] = static_cast<float>(*n);
  }
  return out;
}

bool NumbersEqual(double got, double want, bool gotIsSingle) {
  // A float holds 12345.678 as 12345.677734375, about 0.00027 away and so outside the tolerance;
  // rounding `want` the same way brings the difference to 0. The range test keeps the cast
  // defined.
  if (gotIsSingle && std::fabs(want) <= std::numeric_limits<float>::max()) want = static_cast<float>(want);
  // The tolerance is absolute, whatever the size of the numbers. A NaN in `got` makes the test
  // false, so it counts as different.
  return std::fabs(got - want) <= 1e-4;
}

// The kind held by `got` decides how `expected` is read. `why` is assigned only on the paths that
// return Incomparable, by a comma expression whose last part is the result; otherwise it keeps the
// caller's text.
Match CompareValue(const Value& got, std::span<const std::string> expected, std::string& why) {
  // Guards every read of expected[0], since the span may be empty; only vectors accept more than
  // one argument.
  const bool single = expected.size() == 1;
  if (got.isNumber()) {
    auto n = single ? ParseNumber(expected[0]) : std::nullopt;
    if (!n) return why = "it holds a number, and " + ShowArgs(expected) + " is not one", Match::Incomparable;
    return NumbersEqual(got.number(), *n, got.singlePrecision) ? Match::Equal : Match::Different;
  }
  if (auto* b = std::get_if<bool>(&got.v)) {
    auto e = single ? ParseBool(expected[0]) : std::nullopt;
    if (!e) return why = "it holds true or false, and " + ShowArgs(expected) + " is neither", Match::Incomparable;
    return *b == *e ? Match::Equal : Match::Different;
  }
  if (auto* s = std::get_if<std::string>(&got.v)) {
    if (!single) return why = "it holds a text; a text with blanks is written in quotes", Match::Incomparable;
    return *s == expected[0] ? Match::Equal : Match::Different;
  }
  if (auto* x = std::get_if<Vector3>(&got.v)) {
    auto e = ParseVector(expected);
    if (!e)
      return why = "it holds a vector, written \"x y z\", and " + ShowArgs(expected) + " is not one",
             Match::Incomparable;
    for (int i = 0; i < 3; ++i)
      if (!NumbersEqual((*x)[i], (*e)[i], true)) return Match::Different;
    return Match::Equal;
  }
  if (std::holds_alternative<GameObject*>(got.v) || std::holds_alternative<Component*>(got.v)) {
    if (!single) return why = "it holds an object, compared by its name", Match::Incomparable;
    return ObjectName(got) == expected[0] ? Match::Equal : Match::Different;
  }
  if (got.list()) {
    if (!single) return why = "it holds a list, written as dump shows it in quotes", Match::Incomparable;
    // Lists are compared as text, without the number tolerance, so blanks count too: "[1,2]" does
    // not equal "[1, 2]".
    return Plain(got) == expected[0] ? Match::Equal : Match::Different;
  }
  why = "it holds no value";
  return Match::Incomparable;
}

std::string Show(const Value& value) {
  if (auto* s = std::get_if<std::string>(&value.v)) {
    std::string out = "\"";
    for (char c : *s) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  }
  // The quotes make the whole vector or list one argument, the form in which CompareValue accepts
  // a list.
  if (std::holds_alternative<Vector3>(value.v) || value.list()) return Cat("\"", Plain(value), "\"");
  if (std::holds_alternative<GameObject*>(value.v) || std::holds_alternative<Component*>(value.v))
    return QuoteArg(ObjectName(value));
  return Plain(value);
}

std::string ShowArgs(std::span<const std::string> args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ' ';
    out += QuoteArg(a);
  }
  return out;
}

std::string KindOf(const Value& value) {
  // std::visit compiles only if the visitor can take each alternative, so a new kind of Value
  // without a fitting overload is caught at build time.
  struct Visitor {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool) const { return "true or false"; }
    std::string operator()(int) const { return "a whole number"; }
    std::string operator()(double) const { return "a number"; }
    std::string operator()(const std::string&) const { return "a text"; }
    std::string operator()(const Vector3&) const { return "a vector"; }
    std::string operator()(GameObject*) const { return "an object"; }
    std::string operator()(Component*) const { return "a component"; }
    std::string operator()(const std::shared_ptr<Value::List>&) const { return "a list"; }
  };
  return std::visit(Visitor{}, value.v);
}

nlohmann::ordered_json ToJson(const Value& value) {
  struct Visitor {
    // The precision flag lies beside the variant, not in it, so the visitor has to carry it.
    bool single;
    nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
    nlohmann::ordered_json operator()(bool b) const { return b; }
    nlohmann::ordered_json operator()(int i) const { return i; }
    nlohmann::ordered_json operator()(double d) const { return AsPrinted(d, single); }
    nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    nlohmann::ordered_json operator()(const Vector3& x) const {
      return nlohmann::ordered_json::array({AsPrinted(x.x, true), AsPrinted(x.y, true), AsPrinted(x.z, true)});
    }
    nlohmann::ordered_json operator()(GameObject* o) const {
      return o ? nlohmann::ordered_json(o->name) : nlohmann::ordered_json(nullptr);
    }
    nlohmann::ordered_json operator()(Component* c) const {
      // An unset reference becomes a JSON null here, not the text "null" that ObjectName gives.
      if (!c) return nullptr;
      return std::string(c->name()) + ":" + std::string(c->TypeName());
    }
    nlohmann::ordered_json operator()(const std::shared_ptr<Value::List>& l) const {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      // An unset list pointer yields an empty array.
      if (l)
        for (const Value& v : *l) out.push_back(ToJson(v));
      return out;
    }
  };
  return std::visit(Visitor{value.singlePrecision}, value.v);
}

}  // namespace ds
