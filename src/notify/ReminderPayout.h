#pragma once
// What opening a reminder pays. The reminder's data comes from outside (the push service, a
// stored message), so it pays only a whole decimal number of coins from 1 to kMaxReminderCoins,
// and a message pays at most once however often it is opened: the IDs of paid messages are kept
// (the last kPaidMemory of them, far more than a tray ever holds).
//
// Needs nothing of the engine or the store: the scheduler reads and saves the paid IDs, this
// decides. So the whole path from a payload's bytes to a payment can be fuzzed on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/push_payload.h"

namespace ds {

inline constexpr int kMaxReminderCoins = 10000;
inline constexpr int kPaidMemory = 32;

/// The coins a reminder's "coins" field pays: a whole decimal number (a text or a JSON number)
/// from 1 to kMaxReminderCoins, else nothing.
std::optional<int> ReminderCoins(const PushData::Field& coins);

struct ReminderPayout {
  enum class Verdict {
    NoData,       ///< a plain reminder
    NoCoins,      ///< data without "coins"
    BadCoins,     ///< "coins" that is not a whole number in range
    NoId,         ///< a message without an ID cannot be paid only once
    AlreadyPaid,  ///< its ID is among the paid ones
    Pay,
  };
  Verdict verdict = Verdict::NoData;
  int coins = 0;  ///< what it pays (Pay) or would have paid (AlreadyPaid, NoId)
};

/// What opening `n` pays, given the IDs of the messages paid so far.
ReminderPayout PayoutOf(const PushNotification& n, const std::vector<std::string>& paid);

/// The paid IDs as saved (a JSON list of texts), oldest first; a value that cannot be read is
/// taken as none paid.
std::vector<std::string> ReadPaidIds(std::string_view saved);
/// The text to save for `ids`, keeping the last kPaidMemory.
std::string WritePaidIds(std::vector<std::string> ids);

}  // namespace ds
