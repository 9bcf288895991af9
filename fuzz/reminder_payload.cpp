// Fuzz target: an opened reminder's payload, from its bytes to a payment. The bytes are read as a
// whole stored message (ReadPushPayload), as the message's data alone (PushData::Parse) and as a
// saved list of paid IDs (ReadPaidIds), the three ways a reminder's text reaches the game from
// outside. Beyond the sanitizers' own findings, it stops on a broken rule: a payment outside 1 to
// kMaxReminderCoins, a payment that is not whole decimal text, or a message paying twice.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "notify/ReminderPayout.h"
#include "platform/push_payload.h"

namespace {

void Check(bool rule) {
  if (!rule) std::abort();
}

/// Whether `text` is the decimal digits of `value`, leading zeros allowed.
bool Spells(const std::string& text, int value) {
  const std::size_t first = text.find_first_not_of('0');
  return first != std::string::npos && text.find_first_not_of("0123456789") == std::string::npos &&
         text.substr(first) == std::to_string(value);
}

void OpenTwice(const ds::PushNotification& n, std::vector<std::string> paid) {
  using V = ds::ReminderPayout::Verdict;
  const ds::ReminderPayout first = ds::PayoutOf(n, paid);
  if (first.verdict != V::Pay) return;
  Check(first.coins >= 1 && first.coins <= ds::kMaxReminderCoins);
  const ds::PushData::Field* coins = n.additionalData->Find("coins");
  Check(coins && Spells(coins->text, first.coins));
  // Saved and read back as the scheduler does, the message is paid and pays no more.
  paid.push_back(n.notificationId);
  const std::vector<std::string> saved = ds::ReadPaidIds(ds::WritePaidIds(paid));
  Check(ds::PayoutOf(n, saved).verdict == V::AlreadyPaid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> paid = ds::ReadPaidIds(bytes);
  Check(paid.size() <= size);

  if (const std::optional<ds::PushNotification> n = ds::ReadPushPayload(bytes, "7", "Notification")) {
    Check(size <= ds::kMaxPushPayloadBytes);
    OpenTwice(*n, paid);
  }
  if (std::optional<ds::PushData> d = ds::PushData::Parse(bytes)) {
    Check(size <= ds::PushData::kMaxBytes);
    // What the client hands over reads back as the same data.
    const std::optional<ds::PushData> again = ds::PushData::Parse(d->json);
    Check(again && again->fields.size() <= d->fields.size() && again->json == d->json);
    OpenTwice({"7", "Come back!", "Notification", std::move(d)}, paid);
  }
  return 0;
}
