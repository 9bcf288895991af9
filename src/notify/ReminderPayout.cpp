/*
 * Decides what an opened reminder pays and converts the paid message IDs to and from their saved
 * text. PayoutOf reads the amount through ReminderCoins and then looks for the message's ID in the
 * list it is given. It records nothing: after a payment the caller has to add the ID and save the
 * list.
 */
#include "notify/ReminderPayout.h"

#include <algorithm>
#include <charconv>

#include "platform/json_asset.h"

namespace ds {

std::optional<int> ReminderCoins(const PushData::Field& coins) {
  if (coins.kind != PushData::Kind::Text && coins.kind != PushData::Kind::Number) return std::nullopt;
  const std::string& text = coins.text;
  // Digits only, so "-5", "1.5" and "1e3" are refused, while "007" passes and pays 7.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports a number too large for int as an error, so "99999999999" gives nothing
  // instead of a wrapped value.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxReminderCoins) return std::nullopt;
  return value;
}

ReminderPayout PayoutOf(const PushNotification& n, const std::vector<std::string>& paid) {
  using V = ReminderPayout::Verdict;
  if (!n.additionalData) return {V::NoData, 0};
  const PushData::Field* field = n.additionalData->Find("coins");
  if (!field) return {V::NoCoins, 0};
  const std::optional<int> coins = ReminderCoins(*field);
  if (!coins) return {V::BadCoins, 0};
  if (n.notificationId.empty()) return {V::NoId, *coins};
  if (std::find(paid.begin(), paid.end(), n.notificationId) != paid.end()) return {V::AlreadyPaid, *coins};
  return {V::Pay, *coins};
}

std::vector<std::string> ReadPaidIds(std::string_view saved) {
  const auto j = json_asset::Json::parse(saved.begin(), saved.end(), nullptr, /*allow_exceptions=*/false);
  std::vector<std::string> ids;
  if (!j.is_array()) return ids;
  for (const auto& id : j)
    if (id.is_string()) ids.push_back(id.get<std::string>());
  return ids;
}

std::string WritePaidIds(std::vector<std::string> ids) {
  // New IDs belong at the end, since the front is dropped: of 33 IDs the first one goes.
  if (ids.size() > static_cast<std::size_t>(kPaidMemory)) ids.erase(ids.begin(), ids.end() - kPaidMemory);
  return json_asset::Json(ids).dump(-1, ' ', false, json_asset::Json::error_handler_t::replace);
}

}  // namespace ds
