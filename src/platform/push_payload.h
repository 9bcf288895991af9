#pragma once
// What a push message holds, as the push client posts it and hands it back: the request the game
// builds (PushMessage), the delivered message the handlers hear (PushNotification), and its extra
// data (PushData). Everything here reads text that comes from outside (the service, the stored
// progress), so it takes JSON only as an object within a size and depth cap and refuses the rest;
// it needs nothing of the engine, so it can be fuzzed on its own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ds {

/// A message's extra data as the client hands it to the game: each field's value as text, with
/// the kind of JSON value it was.
struct PushData {
  enum class Kind { Text, Number, Flag, Null, Object, List };
  struct Field {
    std::string key;
    Kind kind = Kind::Text;
    std::string text;  ///< a text's own characters; any other value as JSON
  };
  /// The longest data text the client accepts, and the deepest nesting, as a real service caps
  /// its payloads.
  static constexpr std::size_t kMaxBytes = 4096;
  static constexpr int kMaxDepth = 16;

  std::vector<Field> fields;  ///< in the payload's order
  std::string json;           ///< the whole data as JSON text

  const Field* Find(std::string_view key) const;
  /// The data of a message from its JSON text: nothing unless it is a JSON object within the caps.
  static std::optional<PushData> Parse(std::string_view json);
};

/// The longest whole message the client keeps or hands over: the data's cap and room for the texts.
inline constexpr std::size_t kMaxPushPayloadBytes = 4 * PushData::kMaxBytes;

/// A delivered message as the handlers hear it.
struct PushNotification {
  std::string notificationId;  ///< the service's ID ("3")
  std::string body;
  std::string displayType;  ///< how it was shown: "Notification", "InAppAlert" or "None"
  std::optional<PushData> additionalData;
};

struct PushOpenedResult {
  PushNotification notification;
  std::string actionType = "Opened";
};

/// A message to post, field for field as the service's create-notification request takes them.
struct PushMessage {
  /// Text fields handed back with the message when it is opened; none: no "data" field at all.
  std::optional<std::vector<std::pair<std::string, std::string>>> data;
  std::vector<std::pair<std::string, std::string>> contents;  ///< language → text ("en")
  std::vector<std::string> includePlayerIds;
  std::string sendAfter;  ///< the delivery moment, ISO 8601 with its zone

  /// The request body: "data" (when there is data), "contents", "include_player_ids",
  /// "send_after", in that order.
  std::string ToJson() const;
};

/// The delivered message of a payload the service kept (the JSON ToJson wrote): its body is the
/// "en" contents (else the first language), its data the "data" field. Nothing when the payload
/// is not such an object.
std::optional<PushNotification> ReadPushPayload(std::string_view payload, std::string notificationId,
                                                std::string displayType);

/// Whether `id` has the form of a push application ID: a GUID text, 8-4-4-4-12 hex digits.
bool IsPushApplicationId(std::string_view id);

}  // namespace ds
