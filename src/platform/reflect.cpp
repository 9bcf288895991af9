/*
 * Keeps one process-wide table of type descriptions by name and prints script values as text. Slot
 * adds a blank entry for an unknown name, and Register in the header fills it in; an empty name
 * marks an entry not yet registered, which Find and Names leave out.
 */
#include "platform/reflect.h"

#include <cstdio>
#include <map>

namespace ds {

namespace {
std::map<std::string, TypeInfo, std::less<>>& Types() {
  // The transparent comparator lets a string_view be looked up without building a string.
  static std::map<std::string, TypeInfo, std::less<>> types;
  return types;
}

std::string FormatNumber(double d) {
  char buf[64];
  // Six significant digits hide float noise: 0.1f held as a double prints 0.1, but 1234567 prints
  // 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}
}  // namespace

TypeInfo& TypeRegistry::Slot(std::string_view typeName) {
  auto& types = Types();
  auto it = types.find(typeName);
  // Map entries do not move when others are added, so references handed out by Register stay
  // valid.
  if (it == types.end()) it = types.emplace(std::string(typeName), TypeInfo{}).first;
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view typeName) {
  auto& types = Types();
  auto it = types.find(typeName);
  return it == types.end() || it->second.name.empty() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, info] : Types())
    if (!info.name.empty()) out.push_back(name);
  return out;
}

const FieldInfo* TypeInfo::Field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::Op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

std::string Value::ToString() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(double d) const { return FormatNumber(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Vector3& x) const { return FormatVector(x); }
    std::string operator()(GameObject* o) const { return o ? o->name : "null"; }
    std::string operator()(Component* c) const {
      return c ? std::string(c->name()) + ":" + std::string(c->TypeName()) : "null";
    }
    std::string operator()(const std::shared_ptr<List>& l) const {
      std::string out = "[";
      // A null list prints as [], and nested lists recurse through ToString.
      for (std::size_t i = 0; l && i < l->size(); ++i) out += (i ? ", " : "") + (*l)[i].ToString();
      return out + "]";
    }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace ds
