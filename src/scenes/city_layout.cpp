#include "scenes/city_layout.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"

namespace ds {
namespace {

using Json = nlohmann::json;

// A fault in the file; the message names the entry. Caught by the loader itself.
struct BadEntry : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Bad(const std::string& where, const std::string& why) {
  throw BadEntry(where.empty() ? why : where + ": " + why);
}

const Json& Member(const Json& obj, const char* key, const std::string& where) {
  if (!obj.is_object()) Bad(where, "is not an object");
  auto it = obj.find(key);
  if (it == obj.end()) Bad(where, std::string("has no \"") + key + "\"");
  return *it;
}

std::string Text(const Json& obj, const char* key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  if (!v.is_string() || v.get<std::string>().empty()) Bad(where, std::string("\"") + key + "\" is not a non-empty text");
  return v.get<std::string>();
}

float Number(const Json& v, const std::string& where, const std::string& what) {
  if (!v.is_number()) Bad(where, what + " is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) Bad(where, what + " is not a finite number");
  return static_cast<float>(d);
}

float Number(const Json& obj, const char* key, const std::string& where) {
  return Number(Member(obj, key, where), where, std::string("\"") + key + "\"");
}

Vector3 Triple(const Json& obj, const char* key, const std::string& where, bool positive) {
  const Json& v = Member(obj, key, where);
  if (!v.is_array() || v.size() != 3) Bad(where, std::string("\"") + key + "\" is not a list of three numbers");
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = Number(v[static_cast<std::size_t>(i)], where, std::string("\"") + key + "\"[" + std::to_string(i) + "]");
    if (positive && !(out[i] > 0)) Bad(where, std::string("\"") + key + "\" must be above 0 on every axis");
  }
  return out;
}

const Json& List(const Json& obj, const char* key, const std::string& where) {
  const Json& v = Member(obj, key, where);
  if (!v.is_array()) Bad(where, std::string("\"") + key + "\" is not a list");
  return v;
}

std::string Entry(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

Json ParseJson(const std::string& text) {
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) Bad("", "is not valid JSON");
  if (!doc.is_object()) Bad("", "does not hold an object");
  return doc;
}

CityKind ReadKind(const Json& k, const std::string& where) {
  CityKind kind;
  kind.tag = Text(k, "tag", where);
  kind.size = Triple(k, "size", where, /*positive=*/true);
  const Json& children = List(k, "children", where);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::string at = where + " " + Entry("children", i);
    const Json& active = Member(children[i], "active", at);
    if (!active.is_boolean()) Bad(at, "\"active\" is not true or false");
    kind.children.push_back({Text(children[i], "name", at), active.get<bool>()});
  }
  return kind;
}

CityLayout ReadLayout(const Json& doc) {
  CityLayout city;
  if (Number(doc, "version", "") != 1) Bad("", "is not version 1 of the layout");
  city.halfExtent = Number(doc, "halfExtent", "");
  if (!(city.halfExtent > 0)) Bad("", "\"halfExtent\" must be above 0");

  const Json& kinds = Member(doc, "kinds", "");
  if (!kinds.is_object() || kinds.empty()) Bad("", "\"kinds\" is not a table of kinds");
  for (const auto& [name, k] : kinds.items()) city.kinds.emplace(name, ReadKind(k, "kinds." + name));

  const Json& objects = List(doc, "objects", "");
  std::set<std::string> names;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::string where = Entry("objects", i);
    const Json& o = objects[i];
    CityObject obj;
    obj.name = Text(o, "name", where);
    where += " (\"" + obj.name + "\")";
    obj.kind = Text(o, "kind", where);
    if (!city.kinds.contains(obj.kind)) Bad(where, "kind \"" + obj.kind + "\" is not one of \"kinds\"");
    if (!names.insert(obj.name).second) Bad(where, "the name is used by an earlier object");
    obj.position = Triple(o, "pos", where, /*positive=*/false);
    obj.heading = Number(o, "heading", where);
    city.objects.push_back(std::move(obj));
  }

  const Json& starts = List(doc, "startPoints", "");
  if (starts.size() != kCityStartPoints)
    Bad("", "\"startPoints\" holds " + std::to_string(starts.size()) + " entries, one per level (" +
                        std::to_string(kCityStartPoints) + ") expected");
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::string where = Entry("startPoints", i) + " (level " + std::to_string(i + 1) + ")";
    city.startPoints.push_back({Triple(starts[i], "pos", where, false), Number(starts[i], "heading", where)});
  }
  return city;
}

std::vector<DinosaurModel> ReadDinosaurs(const Json& doc) {
  const Json& list = List(doc, "dinosaurs", "");
  if (list.size() != kDinosaurCount)
    Bad("", "\"dinosaurs\" holds " + std::to_string(list.size()) + " entries, " +
                        std::to_string(kDinosaurCount) + " expected");
  std::vector<DinosaurModel> out;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = Entry("dinosaurs", i);
    DinosaurModel d;
    d.name = Text(list[i], "name", where);
    where += " (\"" + d.name + "\")";
    if (!names.insert(d.name).second) Bad(where, "the name is used by an earlier dinosaur");
    d.model = Text(list[i], "model", where);
    d.size = Triple(list[i], "size", where, /*positive=*/true);
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<int> ReadDinosaurPrices(const Json& doc) {
  const Json& list = List(doc, "dinosaurs", "");
  if (list.size() != kDinosaurCount)
    Bad("", "\"dinosaurs\" holds " + std::to_string(list.size()) + " entries, " + std::to_string(kDinosaurCount) +
                " expected");
  std::vector<int> prices;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Entry("dinosaurs", i) + " (\"" + Text(list[i], "name", Entry("dinosaurs", i)) + "\")";
    const Json& price = Member(list[i], "price", where);
    if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > 2147483647)
      Bad(where, "\"price\" is not a whole number of coins, 0 or more");
    prices.push_back(price.get<int>());
  }
  return prices;
}

// `where` names the file in messages.
template <class Read>
auto Parse(const std::string& text, const std::string& where, std::string& error, Read read)
    -> std::optional<decltype(read(Json{}))> {
  const std::string& path = where;
  try {
    return read(ParseJson(text));
  } catch (const BadEntry& e) {
    error = path + ": " + e.what();
    return std::nullopt;
  } catch (const Json::exception& e) {  // a value of an unexpected kind deep inside
    error = path + ": " + e.what();
    return std::nullopt;
  }
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Read>
auto LoadFile(const std::string& path, std::string& error, Read read) -> decltype(Parse({}, {}, error, read)) {
  std::optional<std::string> text = ReadFile(path, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error, read);
}

template <class Read>
auto LoadAsset(const char* name, std::string& error, Read read) -> decltype(Parse({}, {}, error, read)) {
  std::optional<std::string> text = Assets::Read(name, error);
  if (!text) return std::nullopt;
  return Parse(*text, Assets::Describe(name), error, read);
}

template <class T>
T OrEmpty(std::optional<T> loaded, const std::string& error) {
  if (loaded) return std::move(*loaded);
  Debug::LogError(error);
  return T{};
}

}  // namespace

std::optional<CityLayout> LoadCityLayout(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadLayout);
}

std::optional<std::vector<DinosaurModel>> LoadDinosaurModels(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadDinosaurs);
}

std::optional<std::vector<int>> LoadDinosaurPrices(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadDinosaurPrices);
}

const CityLayout& GameCityLayout() {
  static const CityLayout city = [] {
    std::string error;
    return OrEmpty(LoadAsset("city.json", error, ReadLayout), error);
  }();
  return city;
}

const std::vector<DinosaurModel>& GameDinosaurModels() {
  static const std::vector<DinosaurModel> models = [] {
    std::string error;
    return OrEmpty(LoadAsset("dinosaurs.json", error, ReadDinosaurs), error);
  }();
  return models;
}

const std::vector<int>& GameDinosaurPrices() {
  static const std::vector<int> prices = [] {
    std::string error;
    return OrEmpty(LoadAsset("dinosaurs.json", error, ReadDinosaurPrices), error);
  }();
  return prices;
}

}  // namespace ds
