/*
 * Turns outside JSON text into push messages and their extra data, and writes messages back out.
 * Text passes through push_json::Parse first, which gives a discarded value for anything too long,
 * too deep or malformed, so callers need only test for an object. PushData::Parse and
 * ReadPushPayload then share DataFrom for the extra data.
 */
#include "platform/push_payload.h"

#include "platform/push_json.h"

namespace ds {

namespace push_json {

Json Parse(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) return Json(Json::value_t::discarded);
  bool tooDeep = false;
  Json::parser_callback_t capDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > PushData::kMaxDepth) tooDeep = true;
    // Returning false drops only the current element while parsing goes on, so the flag must
    // reject the whole document afterwards. An event at depth 16 passes; one at 17 sets the flag.
    return !tooDeep;
  };
  Json parsed = Json::parse(text.begin(), text.end(), capDepth, /*allow_exceptions=*/false);
  return tooDeep ? Json(Json::value_t::discarded) : parsed;
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace push_json

namespace {

using push_json::Json;

PushData::Kind KindOf(const Json& v) {
  if (v.is_string()) return PushData::Kind::Text;
  if (v.is_number()) return PushData::Kind::Number;
  if (v.is_boolean()) return PushData::Kind::Flag;
  if (v.is_null()) return PushData::Kind::Null;
  if (v.is_object()) return PushData::Kind::Object;
  return PushData::Kind::List;
}

std::optional<PushData> DataFrom(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  PushData data;
  // A string keeps its bare characters, so the text "5" and the number 5 both give 5 and only the
  // kind tells them apart.
  for (const auto& [key, value] : j.items())
    data.fields.push_back({key, KindOf(value), value.is_string() ? value.get<std::string>() : push_json::Dump(value)});
  data.json = push_json::Dump(j);
  return data;
}

}  // namespace

bool IsPushApplicationId(std::string_view id) {
  if (id.size() != 36) return false;
  for (std::size_t i = 0; i < id.size(); ++i) {
    // The groups put dashes at 8, 8+1+4 = 13, 18 and 23, which leaves 12 digits up to 36.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

const PushData::Field* PushData::Find(std::string_view key) const {
  for (const Field& f : fields)
    if (f.key == key) return &f;
  return nullptr;
}

std::optional<PushData> PushData::Parse(std::string_view json) { return DataFrom(push_json::Parse(json, kMaxBytes)); }

std::string PushMessage::ToJson() const {
  Json j = Json::object();
  // Data that is set but empty still writes an empty object.
  if (data) {
    Json d = Json::object();
    for (const auto& [key, value] : *data) d[key] = value;
    j["data"] = d;
  }
  Json c = Json::object();
  for (const auto& [language, text] : contents) c[language] = text;
  j["contents"] = c;
  j["include_player_ids"] = includePlayerIds;
  j["send_after"] = sendAfter;
  return push_json::Dump(j);
}

std::optional<PushNotification> ReadPushPayload(std::string_view payload, std::string notificationId,
                                                std::string displayType) {
  const Json j = push_json::Parse(payload, kMaxPushPayloadBytes);
  // The contains test must come before the index: a const Json may not be indexed by a missing
  // key.
  if (!j.is_object() || !j.contains("contents") || !j["contents"].is_object()) return std::nullopt;
  PushNotification n{std::move(notificationId), "", std::move(displayType), std::nullopt};
  const Json& contents = j["contents"];
  if (contents.contains("en") && contents["en"].is_string()) {
    n.body = contents["en"].get<std::string>();
  } else {
    // Entries that are not strings are skipped; if none is a string, the body stays empty and the
    // message is still returned.
    for (const auto& [language, text] : contents.items())
      if (text.is_string()) {
        n.body = text.get<std::string>();
        break;
      }
  }
  if (j.contains("data")) n.additionalData = DataFrom(j["data"]);
  return n;
}

}  // namespace ds
