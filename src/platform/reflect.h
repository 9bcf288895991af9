#pragma once
// Inspectable fields and callable operations of components, by name. Scenario scripts read and
// set fields and call operations through this registry, and delayed calls find their operation
// here. A component lists what it exposes in a static Reflect function:
//
//   static void Reflect(TypeBuilder<PlayArea>& t) {
//     t.Instance("mYScript", &mYScript);
//     t.Field("Is_GameStarted", &PlayArea::Is_GameStarted);
//     t.Op("PauseClick", &PlayArea::PauseClick);
//   }
//
// and is registered once with TypeRegistry::Register<PlayArea>().
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace ds {

/// A field value or an operation argument as scripts see it.
struct Value {
  using List = std::vector<Value>;
  std::variant<std::monostate, bool, int, double, std::string, Vector3, GameObject*, Component*,
               std::shared_ptr<List>>
      v;
  /// A number that came from a float (kept in `v` as a double): scripts compare and print it at
  /// the precision the field has.
  bool singlePrecision = false;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(static_cast<double>(f)), singlePrecision(true) {}
  Value(double d) : v(d) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(const Vector3& x) : v(x) {}
  Value(GameObject* o) : v(o) {}
  Value(Component* c) : v(c) {}
  Value(List list) : v(std::make_shared<List>(std::move(list))) {}

  bool isNone() const { return std::holds_alternative<std::monostate>(v); }
  bool isNumber() const { return std::holds_alternative<int>(v) || std::holds_alternative<double>(v); }
  double number() const { return std::holds_alternative<int>(v) ? std::get<int>(v) : std::get<double>(v); }
  const List* list() const {
    auto* p = std::get_if<std::shared_ptr<List>>(&v);
    return p ? p->get() : nullptr;
  }
  /// Readable form: numbers plainly, vectors "x y z", objects by name, lists as JSON-ish.
  std::string ToString() const;
};

/// Converts between a field's C++ type and Value.
template <class T>
struct ValueTraits;

template <class T>
concept Reflectable = requires(const T& t) { ValueTraits<T>::Get(t); };

template <>
struct ValueTraits<bool> {
  static Value Get(bool b) { return b; }
  static bool Set(bool& out, const Value& v) {
    if (auto* b = std::get_if<bool>(&v.v)) return out = *b, true;
    return false;
  }
};
template <>
struct ValueTraits<int> {
  static Value Get(int i) { return i; }
  static bool Set(int& out, const Value& v) {
    if (!v.isNumber()) return false;
    double d = v.number();
    if (!std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    out = static_cast<int>(d);
    return true;
  }
};
template <>
struct ValueTraits<float> {
  static Value Get(float f) { return f; }
  static bool Set(float& out, const Value& v) { return v.isNumber() ? (out = static_cast<float>(v.number()), true) : false; }
};
template <>
struct ValueTraits<double> {
  static Value Get(double f) { return f; }
  static bool Set(double& out, const Value& v) { return v.isNumber() ? (out = v.number(), true) : false; }
};
template <>
struct ValueTraits<std::string> {
  static Value Get(const std::string& s) { return s; }
  static bool Set(std::string& out, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v.v)) return out = *s, true;
    return false;
  }
};
template <>
struct ValueTraits<Vector3> {
  static Value Get(const Vector3& x) { return x; }
  static bool Set(Vector3& out, const Value& v) {
    if (auto* x = std::get_if<Vector3>(&v.v)) return out = *x, true;
    return false;
  }
};
template <class E>
  requires std::is_enum_v<E>
struct ValueTraits<E> {
  static Value Get(E e) { return static_cast<int>(e); }
  static bool Set(E& out, const Value& v) {
    int i = 0;
    if (!ValueTraits<int>::Set(i, v)) return false;
    out = static_cast<E>(i);
    return true;
  }
};
template <>
struct ValueTraits<GameObject*> {
  static Value Get(GameObject* o) { return o; }
};
template <class C>
  requires std::is_base_of_v<Component, C>
struct ValueTraits<C*> {
  static Value Get(C* c) { return static_cast<Component*>(c); }
};
template <class T>
struct ValueTraits<Ref<T>> {
  static Value Get(const Ref<T>& r) {
    T* p = r.get();
    if constexpr (std::is_same_v<T, GameObject>) return p;
    else return p ? Value(static_cast<Component*>(p)) : Value(static_cast<Component*>(nullptr));
  }
};
template <class T>
struct ValueTraits<std::vector<T>> {
  static Value Get(const std::vector<T>& xs) {
    Value::List out;
    for (const auto& x : xs) out.push_back(ValueTraits<T>::Get(x));
    return out;
  }
};
template <class T, std::size_t N>
struct ValueTraits<std::array<T, N>> {
  static Value Get(const std::array<T, N>& xs) {
    Value::List out;
    for (const auto& x : xs) out.push_back(ValueTraits<T>::Get(x));
    return out;
  }
};

template <class T>
concept Settable = requires(T& t, const Value& v) { ValueTraits<T>::Set(t, v); };

struct FieldInfo {
  std::string name;
  bool isStatic = false;
  std::function<Value(Component*)> get;               // the component is null for statics
  std::function<bool(Component*, const Value&)> set;  // empty when the field is read-only
};

struct OpInfo {
  std::string name;
  int arity = 0;
  std::function<void(Component*, std::span<const Value>)> call;  // arguments already checked
  std::vector<std::string> argKinds;                             // "int", "float", "bool", "text", "object"
};

struct TypeInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  /// The type's current-instance field, when it has one, and its name.
  std::function<Component*()> instance;
  std::string instanceField;
  /// When a field holding this component is read as a value, read this field of it instead
  /// (a label reads as its text).
  std::string valueField;

  const FieldInfo* Field(std::string_view n) const;
  const OpInfo* Op(std::string_view n) const;
};

namespace detail {
template <class A>
bool ArgFrom(const Value& v, A& out) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, GameObject*>) {
    if (auto* o = std::get_if<GameObject*>(&v.v)) return out = *o, true;
    return false;
  } else {
    return ValueTraits<D>::Set(out, v);
  }
}
template <class A>
const char* ArgKind() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_same_v<D, int> || std::is_enum_v<D>) return "int";
  else if constexpr (std::is_floating_point_v<D>) return "float";
  else if constexpr (std::is_same_v<D, std::string>) return "text";
  else return "object";
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    FieldInfo f{std::move(name), false, [member](Component* c) { return ValueTraits<F>::Get(static_cast<T*>(c)->*member); }, {}};
    if constexpr (Settable<F>)
      f.set = [member](Component* c, const Value& v) { return ValueTraits<F>::Set(static_cast<T*>(c)->*member, v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Entry `index` of an array member, under a name of its own: a table indexed by an enum keeps
  /// the per-entry field names scripts know (`Count_People` for `Counts[People]`).
  template <class F, std::size_t N>
  TypeBuilder& Element(std::string name, std::array<F, N> T::*member, std::size_t index) {
    if (index >= N) throw std::out_of_range(name + ": entry " + std::to_string(index) + " is past the array's end");
    FieldInfo f{std::move(name), false, {}, {}};
    f.get = [member, index](Component* c) { return ValueTraits<F>::Get((static_cast<T*>(c)->*member)[index]); };
    if constexpr (Settable<F>)
      f.set = [member, index](Component* c, const Value& v) {
        return ValueTraits<F>::Set((static_cast<T*>(c)->*member)[index], v);
      };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class F>
  TypeBuilder& StaticField(std::string name, F* address) {
    FieldInfo f{std::move(name), true, [address](Component*) { return ValueTraits<F>::Get(*address); }, {}};
    if constexpr (Settable<F>)
      f.set = [address](Component*, const Value& v) { return ValueTraits<F>::Set(*address, v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A read-only computed field.
  template <class Fn>
  TypeBuilder& Computed(std::string name, Fn fn) {
    info_.fields.push_back({std::move(name), false, [fn](Component* c) { return Value(fn(*static_cast<T*>(c))); }, {}});
    return *this;
  }

  template <class R, class... Args>
  TypeBuilder& Op(std::string name, R (T::*fn)(Args...)) {
    OpInfo op{std::move(name), static_cast<int>(sizeof...(Args)), {}, {detail::ArgKind<Args>()...}};
    op.call = [fn](Component* c, std::span<const Value> args) {
      CallWith(static_cast<T*>(c), fn, args, std::index_sequence_for<Args...>{});
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  /// The current-instance field (a static T*) and its name, tried first when a script names the
  /// type. It also reads as a static field of that name (null while no instance is current), so
  /// `Type.name.active` tells whether one is set and showing.
  TypeBuilder& Instance(std::string name, T** field) {
    info_.instance = [field]() -> Component* { return *field; };
    info_.instanceField = name;
    auto get = [field](Component*) { return Value(static_cast<Component*>(*field)); };
    info_.fields.push_back({std::move(name), true, std::move(get), {}});
    return *this;
  }

  TypeBuilder& ValueField(std::string field) {
    info_.valueField = std::move(field);
    return *this;
  }

 private:
  template <class R, class... Args, std::size_t... I>
  static void CallWith(T* self, R (T::*fn)(Args...), [[maybe_unused]] std::span<const Value> args,
                       std::index_sequence<I...>) {
    std::tuple<std::remove_cvref_t<Args>...> converted;
    (detail::ArgFrom(args[I], std::get<I>(converted)), ...);
    (self->*fn)(std::get<I>(converted)...);
  }

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  /// Registers T (once) from its static Reflect function, if it has one.
  template <class T>
  static const TypeInfo& Register() {
    TypeInfo& info = Slot(T::kTypeName);
    if (!info.name.empty()) return info;
    info.name = std::string(T::kTypeName);
    TypeBuilder<T> builder(info);
    if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
    return info;
  }
  static const TypeInfo* Find(std::string_view typeName);
  static std::vector<std::string> Names();

 private:
  static TypeInfo& Slot(std::string_view typeName);
};

}  // namespace ds
