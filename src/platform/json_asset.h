#pragma once
// Checked reading of designer JSON files. A file is read through Assets and every entry is checked
// as it is taken apart; the first fault refuses the whole file with one message that names the
// file (as Assets::Describe names it) and the entry, so a designer can open the file at the spot.
// Readers throw JsonFault from inside a LoadJsonAsset callback; nothing escapes the loader.
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/assets.h"

namespace ds::json_asset {

using Json = nlohmann::json;

/// A fault in the file; `what()` names the entry. Caught by LoadJsonAsset.
struct JsonFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Throws a fault at `where` (empty: the file as a whole).
[[noreturn]] void Fault(const std::string& where, const std::string& why);

/// "where: " when there is a where, for messages built by hand.
std::string At(const std::string& where);

/// `list[i]`, the usual way an entry is named.
std::string Entry(std::string_view list, std::size_t i);

/// The member `key` of the object `obj`; a fault when `obj` is no object or lacks it.
const Json& Member(const Json& obj, std::string_view key, const std::string& where);
/// The member when present, else null.
const Json* Optional(const Json& obj, std::string_view key, const std::string& where);
/// Refuses any member not in `known`, so a misspelt key is found rather than ignored.
void OnlyKeys(const Json& obj, std::initializer_list<std::string_view> known, const std::string& where);

/// A non-empty text.
std::string Text(const Json& obj, std::string_view key, const std::string& where);
/// A whole number (5, not 5.0 or "5").
int Int(const Json& obj, std::string_view key, const std::string& where);
/// A finite number.
double Number(const Json& obj, std::string_view key, const std::string& where);
/// `v` itself as a finite number; `what` names it in the message (`"pos"[1]`).
double NumberValue(const Json& v, const std::string& what, const std::string& where);
/// true or false.
bool Flag(const Json& obj, std::string_view key, const std::string& where);
/// A list.
const Json& List(const Json& obj, std::string_view key, const std::string& where);

/// Parses `text`, the file that `file` names in messages; the document must be an object. Nothing
/// when it is no JSON object, with `error` saying so ("<file>: is not valid JSON").
std::optional<Json> ParseDocument(std::string_view text, std::string_view file, std::string& error);

/// Runs `read` on the document in `text` (the file that `file` names). On a fault: nothing, with
/// `error` set to the file, the entry and the reason.
template <class Read>
auto ReadJsonText(std::string_view text, const std::string& file, std::string& error, Read read)
    -> std::optional<decltype(read(Json{}))> {
  const std::optional<Json> doc = ParseDocument(text, file, error);
  if (!doc) return std::nullopt;
  try {
    return read(*doc);
  } catch (const JsonFault& e) {
    error = file + ": " + e.what();
  } catch (const Json::exception& e) {  // a value of an unexpected kind deep inside
    error = file + ": " + e.what();
  }
  return std::nullopt;
}

/// Runs `read` on the asset's document. On a fault: nothing, with `error` set to the file's
/// description, the entry and the reason.
template <class Read>
auto LoadJsonAsset(std::string_view name, std::string& error, Read read) -> std::optional<decltype(read(Json{}))> {
  const std::optional<std::string> text = Assets::Read(name, error);
  if (!text) return std::nullopt;
  return ReadJsonText(*text, Assets::Describe(name), error, read);
}

}  // namespace ds::json_asset
