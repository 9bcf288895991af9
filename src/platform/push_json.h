#pragma once
// The JSON of push messages, shared by the push client's two source files and nothing else: it
// brings the JSON library's header along, which the game reaches only through push_payload.h.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ds::push_json {

using Json = nlohmann::ordered_json;

/// `text` parsed when it is at most `maxBytes` long and nested at most PushData::kMaxDepth deep;
/// a discarded value (never an exception) for anything else.
Json Parse(std::string_view text, std::size_t maxBytes);
/// JSON text of `j`; texts that are not UTF-8 (the game's may hold any bytes) are repaired, not fatal.
std::string Dump(const Json& j);

}  // namespace ds::push_json
