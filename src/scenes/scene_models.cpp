/*
 * Loads the table of model names and picks a variant for each object. GameModelChoice reads the
 * file and hands its text to ParseModelChoice, which returns either a complete choice or an error,
 * never a half-filled one. For then answers from the parsed lists without keeping any state.
 */
#include "scenes/scene_models.h"

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/log.h"

namespace ds {

std::string ModelChoice::For(const std::string& kind, const std::string& name) const {
  auto it = kinds.find(kind);
  if (it == kinds.end() || it->second.empty()) return {};
  // FNV-1a: stable across runs and machines, unlike std::hash.
  std::uint32_t h = 2166136261u;
  // The 32-bit product is meant to wrap, and unsigned char keeps bytes above 127 from being
  // sign-extended. The remainder picks the variant: a hash of 10 with 3 variants gives index 1, so
  // changing the list's length can give existing objects other models.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return it->second[h % it->second.size()];
}

std::optional<ModelChoice> ParseModelChoice(const std::string& file, const std::string& text, std::string& error) {
  ModelChoice choice;
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    // The contains test must come first, because indexing a const json object with a missing key
    // is undefined.
    auto name = [&](const char* key) {
      if (!doc.contains(key) || !doc[key].is_string() || doc[key].get<std::string>().empty())
        throw std::runtime_error(file + ": \"" + key + "\" does not name a model");
      return doc[key].get<std::string>();
    };
    if (!doc.is_object() || !doc.contains("kinds") || !doc["kinds"].is_object())
      throw std::runtime_error(file + ": has no \"kinds\" object");
    choice.ground = name("ground");
    choice.marker = name("marker");
    choice.arrow = name("arrow");
    choice.pedestal = name("pedestal");
    choice.backdrop = name("backdrop");
    for (auto it = doc["kinds"].begin(); it != doc["kinds"].end(); ++it) {
      std::vector<std::string>& list = choice.kinds[it.key()];
      const auto& v = *it;
      // An empty list matches neither of the first two branches and is refused, so a kind that
      // parses has at least one entry.
      if (v.is_string()) list.push_back(v.get<std::string>());
      else if (v.is_array() && !v.empty())
        for (const auto& m : v) {
          if (!m.is_string() || m.get<std::string>().empty())
            throw std::runtime_error(file + ": kinds: " + it.key() + ": a variant is not a model name");
          list.push_back(m.get<std::string>());
        }
      else throw std::runtime_error(file + ": kinds: " + it.key() + ": is neither a model name nor a list of them");
    }
  } catch (const nlohmann::json::exception& e) {
    error = file + ": not JSON: " + e.what();
    return std::nullopt;
  } catch (const std::runtime_error& e) {
    error = e.what();
    return std::nullopt;
  }
  return choice;
}

const ModelChoice& GameModelChoice() {
  // The static is initialised once, so a failed read is remembered too: the error is logged a
  // single time and the file is not tried again.
  static const ModelChoice choice = [] {
    const std::string file = "models/choice.json";
    std::string error;
    auto text = Assets::Read(file, error);
    std::optional<ModelChoice> c = text ? ParseModelChoice(file, *text, error) : std::nullopt;
    if (!c) {
      Debug::LogError(error);
      return ModelChoice{};
    }
    return *c;
  }();
  return choice;
}

}  // namespace ds
