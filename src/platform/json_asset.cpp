/*
 * Takes JSON values apart with a check at every step and reports the first mismatch by throwing
 * from Fault. The typed readers fetch their value through Member, which builds on Optional, so a
 * non-object or an absent key is refused before the type is looked at. ParseDocument differs: it
 * returns nothing and fills in an error text instead of throwing.
 */
#include "platform/json_asset.h"

#include <cmath>
#include <limits>

namespace ds::json_asset {
namespace {

std::string Quoted(std::string_view key) {
  std::string out = "\"";
  out.append(key);
  out.append("\"");
  return out;
}

}  // namespace

void Fault(const std::string& where, const std::string& why) { throw JsonFault(At(where) + why); }

std::string At(const std::string& where) { return where.empty() ? std::string() : where + ": "; }

std::string Entry(std::string_view list, std::size_t i) {
  std::string out(list);
  out.append("[").append(std::to_string(i)).append("]");
  return out;
}

const Json* Optional(const Json& obj, std::string_view key, const std::string& where) {
  // On a non-object, find simply reports no match, so without this check a list would pass as an
  // object lacking the key.
  if (!obj.is_object()) Fault(where, "is not an object");
  auto it = obj.find(key);
  // The pointer refers into obj, so it is valid only while obj lives and that member stays in
  // place.
  return it == obj.end() ? nullptr : &*it;
}

const Json& Member(const Json& obj, std::string_view key, const std::string& where) {
  const Json* member = Optional(obj, key, where);
  if (!member) Fault(where, "has no " + Quoted(key));
  return *member;
}

void OnlyKeys(const Json& obj, std::initializer_list<std::string_view> known, const std::string& where) {
  if (!obj.is_object()) Fault(where, "is not an object");
  for (const auto& [key, value] : obj.items()) {
    bool found = false;
    for (std::string_view k : known) found = found || k == key;
    if (!found) Fault(where, Quoted(key) + " is not a known key");
  }
}

std::string Text(const Json& obj, std::string_view key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  // The type test must come first, because get<std::string> on another kind throws the library's
  // own exception, without this message.
  if (!v.is_string() || v.get<std::string>().empty()) Fault(where, Quoted(key) + " is not a non-empty text");
  return v.get<std::string>();
}

int Int(const Json& obj, std::string_view key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  if (!v.is_number_integer()) Fault(where, Quoted(key) + " is not a whole number");
  // The parser stores non-negative whole numbers as unsigned. They are compared unsigned because
  // 18446744073709551615 read as a signed 64-bit value would be -1 and pass the range check below.
  // 3000000000 is refused here, being above 2147483647.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      Fault(where, Quoted(key) + " is too large");
    return static_cast<int>(v.get<std::uint64_t>());
  }
  // Signed values get here, such as a parsed -3000000000, which is refused as below the int
  // minimum.
  const std::int64_t i = v.get<std::int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
    Fault(where, Quoted(key) + " is out of range");
  return static_cast<int>(i);
}

double Number(const Json& obj, std::string_view key, const std::string& where) {
  return NumberValue(Member(obj, key, where), Quoted(key), where);
}

double NumberValue(const Json& v, const std::string& what, const std::string& where) {
  if (!v.is_number()) Fault(where, what + " is not a number");
  const double d = v.get<double>();
  // is_number also holds for a float that is NaN or infinite, so the type test alone is not
  // enough.
  if (!std::isfinite(d)) Fault(where, what + " is not a finite number");
  return d;
}

bool Flag(const Json& obj, std::string_view key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  if (!v.is_boolean()) Fault(where, Quoted(key) + " is not true or false");
  return v.get<bool>();
}

const Json& List(const Json& obj, std::string_view key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  if (!v.is_array()) Fault(where, Quoted(key) + " is not a list");
  return v;
}

std::optional<Json> ParseDocument(std::string_view text, std::string_view file, std::string& error) {
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  // A discarded result is not an object either, so it is tested first to give the more exact
  // message.
  const char* fault = doc.is_discarded() ? "is not valid JSON" : !doc.is_object() ? "does not hold an object" : nullptr;
  if (!fault) return doc;
  error = std::string(file).append(": ").append(fault);
  return std::nullopt;
}

}  // namespace ds::json_asset
