/*
 * Schedules a chain of reminders through PushClient and pays coins when a reminder is opened.
 * Starting the client leads to GetTimeNSetNotification, which compares the moment saved under keyy
 * with the clock and decides how many reminders to add and from when. SetNotification and
 * PostReminder then post them one at a time, each success starting the next, with lasttime as the
 * shared position in the chain. Opening a notification is a separate path that keeps a saved list
 * of paid IDs.
 */
#include "notify/NotificationController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "notify/NotifyHooks.h"
#include "platform/log.h"
#include "platform/player_prefs.h"

namespace ds {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

std::string TrueFalse(bool b) { return b ? "True" : "False"; }

/// Shortest text that reads back as the same number ("48.5", "60").
std::string Number(double v) {
  // The shortest form of a double takes at most 24 characters, so the buffer holds it; the
  // fallback covers a reported error.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

/// A span as "[-][d.]hh:mm:ss".
std::string Span(seconds span) {
  // The sign is written first and the parts are taken from the absolute value, so no part carries
  // its own minus: -90061 seconds gives "-1.01:01:01".
  long long s = span.count();
  std::string out = s < 0 ? "-" : "";
  s = std::llabs(s);
  const long long d = s / 86400, h = s / 3600 % 24, m = s / 60 % 60, sec = s % 60;
  char buf[48];
  if (d > 0) std::snprintf(buf, sizeof buf, "%lld.%02lld:%02lld:%02lld", d, h, m, sec);
  else std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, sec);
  return out + buf;
}

std::string_view PermissionName(PushPermission p) {
  switch (p) {
    case PushPermission::NotDetermined: return "NotDetermined";
    case PushPermission::Denied: return "Denied";
    case PushPermission::Authorized: return "Authorized";
  }
  // Reached only by a value outside the enumerators.
  return "NotDetermined";
}

// Takes views so that names from PermissionName and strings from TrueFalse both fit; the result
// owns its text, so temporaries may be passed.
std::string Cat(std::string_view a, std::string_view b) {
  std::string out(a);
  out.append(b);
  return out;
}

void OnPermissionChanged(const PushPermissionChange& change) {
  Debug::Log(Cat("PERMISSION stateChanges.from.status: ", PermissionName(change.from)));
  Debug::Log(Cat("PERMISSION stateChanges.to.status: ", PermissionName(change.to)));
}

void OnSubscriptionChanged(const PushSubscriptionChange& change) {
  Debug::Log(Cat("SUBSCRIPTION stateChanges: subscribed ", TrueFalse(change.from.subscribed))
                 .append(" to ")
                 .append(TrueFalse(change.to.subscribed)));
  Debug::Log(Cat("SUBSCRIPTION stateChanges.to.userId: ", Debug::Private(change.to.userId)));
  Debug::Log(Cat("SUBSCRIPTION stateChanges.to.subscribed: ", TrueFalse(change.to.subscribed)));
}

// Both the user ID and the address go through Debug::Private before they reach the log.
void OnEmailChanged(const PushEmailChange& change) {
  auto who = [](const PushEmail& e) { return Debug::Private(e.emailUserId).append(", ").append(Debug::Private(e.emailAddress)); };
  Debug::Log(Cat("EMAIL stateChanges.from.status: ", who(change.from)));
  Debug::Log(Cat("EMAIL stateChanges.to.status: ", who(change.to)));
}

}  // namespace

void NotificationController::Awake() { SetInstance(instance); }

void NotificationController::Start() {
  Debug::LogError("-------------- DateNow=" + FormatIsoUtc(SystemClock::Now()));
  PushClient::SetLogLevel(PushLogLevel::Verbose, PushLogLevel::None);
}

// An application ID set from outside wins; otherwise the game category picks one of the built-in
// IDs.
void NotificationController::initOneSignalLocally() {
  Debug::Log("---------- initOneSignalLocally OneSignalAppID=" + OneSignalAppID);
  if (!OneSignalAppID.empty()) {
    Debug::Log("----- init onesignal with external values");
    initOneSignalWithDisID(OneSignalAppID, GoogleProjectID);
    return;
  }
  const std::optional<int> category = NotifyHooks::gameCategory ? NotifyHooks::gameCategory() : std::nullopt;
  // The tests run left to right, so the table is indexed only once the category is known to exist
  // and to be in range. An unset hook, a category out of range and an empty entry all end without
  // a push client.
  if (!category || *category < 0 || *category >= kGameCategories || BuiltInAppIds[*category].empty()) {
    Debug::Log("---------- no push application for this game category; no push client");
    return;
  }
  initOneSignalWithDisID(BuiltInAppIds[*category], "");
}

void NotificationController::initOneSignalWithDisID(std::string appID, std::string /*googleId*/) {
  Debug::Log("-------- initOneSignalWithDisID");
  // When the client does not start, no observer is added and no reminder is scheduled.
  if (!PushClient::StartInit(appID, HandleNotificationReceived, HandleNotificationOpened)) return;
  PushClient::SetInFocusDisplaying(PushDisplay::Notification);
  PushClient::AddPermissionObserver(OnPermissionChanged);
  PushClient::AddSubscriptionObserver(OnSubscriptionChanged);
  PushClient::AddEmailSubscriptionObserver(OnEmailChanged);
  const PushState state = PushClient::GetPermissionSubscriptionState();
  Debug::Log("pushState.subscriptionStatus.subscribed : " + TrueFalse(state.subscription.subscribed));
  Debug::Log("pushState.subscriptionStatus.userId : " + Debug::Private(state.subscription.userId));
  // Comes last, because scheduling asks the client for IDs and posts through it.
  GetTimeNSetNotification();
}

void NotificationController::GetTimeNSetNotification() {
  const int D = duration, C = TotalNotivationsCount;
  // D is a divisor below, so 0 must not get through, and a negative C would give std::clamp an
  // upper bound below its lower one.
  if (D < 1 || C < 0) {
    Debug::LogError("NotificationController: duration " + std::to_string(D) + " or count " + std::to_string(C) +
                    " cannot make a schedule; no reminder");
    return;
  }
  const WallTime now = SystemClock::Now();
  if (!PlayerPrefs::HasKey(kFirstTimeKey)) {
    Debug::Log("--------------- GetTimeNSetNotifications for firstTime");
    PlayerPrefs::SetString(kFirstTimeKey, "false");
    // First run: with a duration of 24 and a count of 3, the chain posts for 24, 48 and 72 hours
    // from now, and keyy ends at the 72-hour mark.
    NoOfNotificationsToSet = C;
    currentTime = now;
    lasttime = now;
    SetNotification(NoOfNotificationsToSet);
    PlayerPrefs::SetString(keyy, FormatIsoUtc(lasttime));  // the post, when it succeeds, moves it on
    return;
  }

  currentTime = now;
  const std::string saved = PlayerPrefs::GetString(keyy);
  if (const std::optional<WallTime> T = ParseIsoUtc(saved)) {
    const seconds diff = *T - currentTime;
    const double h = HoursBetween(currentTime, *T);
    // Logs only the hour part of the span, without whole days: 48.5 hours ahead shows 0 here and
    // 48.5 in the next line.
    Debug::Log("hours=" + std::to_string(diff.count() / 3600 % 24));
    Debug::LogError("--------GetNSetNotifications diff=" + Span(diff) + "::hours=" + Number(h));
    lasttime = *T;
    // More than one interval is still pending, so the chain is topped up behind the saved moment
    // instead of restarted. Exactly D hours ahead does not count as more and ends at the h > 0
    // test below.
    if (h / D > 1) {
      // Example with D 24, C 3 and the saved moment 40 hours ahead: R is 40, r is 16 and extraTime
      // is 8. The count is (72 - 40) / 24 = 1, and lasttime becomes now + 24 * 2 - 8 = 40 hours,
      // so the new reminder falls at 64 hours, one interval after the pending one.
      const std::int64_t R = static_cast<std::int64_t>(std::nearbyint(h));  // halves to even
      const std::int64_t r = R % D;
      const std::int64_t extraTime = r != 0 ? D - r : 0;
      Debug::LogError("extraTime=" + std::to_string(extraTime));
      const std::int64_t count = (static_cast<std::int64_t>(C) * D - static_cast<std::int64_t>(std::trunc(h))) / D;
      // A saved moment beyond the whole plan gives a negative count: 100 hours ahead with D 24 and
      // C 3 gives -1, which is held at 0.
      NoOfNotificationsToSet = static_cast<int>(std::clamp<std::int64_t>(count, 0, C));
      Debug::LogError("Notification setCount 22222=" + std::to_string(NoOfNotificationsToSet));
      lasttime = currentTime + hours(static_cast<std::int64_t>(D) * (C - NoOfNotificationsToSet) - extraTime);
      SetNotification(NoOfNotificationsToSet);
      return;
    }
    if (h > 0) return;  // the pending reminder is at most D hours ahead
  } else {
    Debug::LogWarning("NotificationTime \"" + saved + "\" is not a UTC moment; the reminder counts as due");
  }
  // Reached when the saved moment has passed or cannot be read: a full set is counted from now.
  NoOfNotificationsToSet = C;
  currentTime = now;
  lasttime = now;
  SetNotification(NoOfNotificationsToSet);
}

// The IDs arrive through a callback, so it holds a Ref and tests it, in case the component has
// gone by then.
void NotificationController::SetNotification(int NotificationsCount) {
  PushClient::IdsAvailable([self = Ref<NotificationController>(this), NotificationsCount](
                               const std::string& playerId, const std::string& pushToken) {
    if (self) self->PostReminder(NotificationsCount, playerId, pushToken);
  });
}

// Posts one reminder, an interval after lasttime. The success callback calls SetNotification again
// with a lower count, so the chain is a sequence of callbacks and not a loop.
void NotificationController::PostReminder(int NotificationsCount, const std::string& playerId,
                                          const std::string& pushToken) {
  // Ends the chain without writing keyy, so the next start works from whatever moment was saved
  // before.
  if (pushToken.empty()) {
    Debug::Log("Error Device not recognised");
    return;
  }
  nextTime = lasttime + hours(duration);
  const double h2 = HoursBetween(currentTime, nextTime);
  Debug::LogError("SetNotification nextTime=" + Number(h2) + ":::tm=" + Number(h2));
  const std::optional<seconds> ahead = HoursToSeconds(h2);
  // The distance is measured from currentTime but added to the clock as it stands now, so a
  // callback that comes 3 seconds later also sends 3 seconds later. lasttime still follows the
  // planned nextTime. A distance that HoursToSeconds cannot give leaves no send time, and so no
  // message.
  const std::optional<PushMessage> message =
      SavedSlotMessage(playerId, ahead ? std::optional(SystemClock::Now() + *ahead) : std::nullopt);
  if (!message) return;
  PushClient::PostNotification(
      *message,
      [self = Ref<NotificationController>(this), NotificationsCount](const std::string&) mutable {
        if (!self) return;
        // Saves the next slot before the chain goes on, since the next PostReminder reads its slot
        // back from PlayerPrefs.
        self->GoToNextNotification();
        lasttime = self->nextTime;
        --NotificationsCount;
        Debug::Log("Notification Posted Successful NotificationCount=" + std::to_string(NotificationsCount));
        // keyy is written only at the end of the chain, when lasttime is the moment of the last
        // reminder posted.
        if (NotificationsCount > 0) self->SetNotification(NotificationsCount);
        else PlayerPrefs::SetString(keyy, FormatIsoUtc(lasttime));
      },
      [](const std::string&) {
        Debug::Log("Notification Falied to post");
        // Here lasttime is still the moment before the failed reminder. This callback uses only
        // static state, so it needs no component.
        PlayerPrefs::SetString(keyy, FormatIsoUtc(lasttime));  // counted from the same moment next time
      });
}

std::optional<int> NotificationController::SavedSlot() const {
  const int slots = static_cast<int>(LocalNotifications.size());
  // An empty list has no slot, and the remainder below would divide by zero.
  if (slots == 0) return std::nullopt;
  const int saved = PlayerPrefs::GetInt(kLastUsedKey, 0);
  // Adding slots before the second remainder brings negative values into range: with 5 slots, 7
  // gives 2 and -1 gives 4. The saved value itself is not rewritten.
  const int slot = (saved % slots + slots) % slots;
  if (slot != saved)
    Debug::LogWarning("LastUsedNotificationID " + std::to_string(saved) + " is not one of the " + std::to_string(slots) +
                      " slots; slot " + std::to_string(slot) + " is used");
  return slot;
}

std::optional<PushMessage> NotificationController::SavedSlotMessage(const std::string& playerId,
                                                                     std::optional<WallTime> sendAt) {
  const std::optional<int> slot = SavedSlot();
  // Without a slot or a send time MessageFor is not called, so neither optional is read while
  // empty.
  std::optional<PushMessage> message = slot && sendAt ? MessageFor(*slot, playerId, *sendAt) : std::nullopt;
  if (!message) {
    Debug::LogError("NotificationController: the slot lists do not make a message; nothing posted");
    return std::nullopt;
  }
  // Set only once a message exists, so GoToNextNotification steps on from the slot that was really
  // used.
  NotificationIndex = *slot;
  return message;
}

std::optional<PushMessage> NotificationController::MessageFor(int slot, const std::string& playerId,
                                                              WallTime sendAt) const {
  const std::size_t k = static_cast<std::size_t>(slot);
  // The three lists are read in parallel, so a slot must exist in all of them. A negative slot
  // turns into a huge index and fails the same test.
  if (k >= LocalNotifications.size() || k >= RewardTypeList.size() || k >= RewardCoins.size()) return std::nullopt;
  PushMessage m;
  // Only a coin reward attaches data; with another reward type the message carries text alone.
  if (RewardTypeList[k] == RewardType::Coins)
    m.data = std::vector<std::pair<std::string, std::string>>{{"coins", std::to_string(RewardCoins[k])}};
  m.contents = {{"en", LocalNotifications[k]}};
  m.includePlayerIds = {playerId};
  m.sendAfter = FormatIsoUtc(sendAt);
  return m;
}

void NotificationController::GoToNextNotification() {
  ++NotificationIndex;
  // The size is made an int before 1 is taken off, so an empty list gives -1 and not a huge
  // unsigned number. With 5 slots, index 3 moves to 4, and 4 wraps to 0.
  if (NotificationIndex <= static_cast<int>(LocalNotifications.size()) - 1) {
    PlayerPrefs::SetInt(kLastUsedKey, NotificationIndex);
  } else {
    NotificationIndex = 0;
    PlayerPrefs::SetInt(kLastUsedKey, 0);
  }
}

// Posts the current slot TimeValue seconds ahead. A success moves the slot on as a real reminder
// does, but lasttime and keyy stay as they are, so the schedule does not shift.
void NotificationController::sendTestNotification(int TimeValue) {
  Debug::Log("sendTestNotification");
  PushClient::IdsAvailable([self = Ref<NotificationController>(this), TimeValue](const std::string& playerId,
                                                                                  const std::string& pushToken) {
    if (!self) return;
    if (pushToken.empty()) {
      Debug::Log("Error Device not recognised");
      return;
    }
    const std::optional<PushMessage> message = self->SavedSlotMessage(playerId, SystemClock::Now() + seconds(TimeValue));
    if (!message) return;
    PushClient::PostNotification(
        *message,
        [self](const std::string&) {
          Debug::Log("GameControllerExample Notification Posted Successful");
          // Tested again because the component can go away between the ID callback and this one.
          if (self) self->GoToNextNotification();
        },
        [](const std::string&) { Debug::Log("Notification Falied to post"); });
  });
}

// Only logs; coins are paid on opening, in HandleNotificationOpened.
void NotificationController::HandleNotificationReceived(const PushNotification& n) {
  Debug::Log("GameControllerExample:HandleNotificationReceived: " + n.body);
  Debug::Log("displayType: " + n.displayType);
  if (n.additionalData)
    Debug::Log("[HandleNotificationReceived] message " + n.body + ", additionalData: " +
               Debug::Private(n.additionalData->json));
  else
    Debug::Log("[HandleNotificationReceived] Additional Data == null");
}

void NotificationController::HandleNotificationOpened(const PushOpenedResult& result) {
  const PushNotification& n = result.notification;
  Debug::Log("GameControllerExample:HandleNotificationOpened: " + n.body);
  if (n.additionalData) {
    Debug::Log("[HandleNotificationOpened] message " + n.body + ", additionalData: " +
               Debug::Private(n.additionalData->json));
    if (const PushData::Field* field = n.additionalData->Find("coins"))
      Debug::Log("coinsValue=" + Debug::Private(field->text));
  } else {
    Debug::Log("[HandleNotificationOpened] Additional Data == null");
  }
  // With nothing saved yet, "[]" stands for an empty list.
  std::vector<std::string> paid = ReadPaidIds(PlayerPrefs::GetString(kPaidKey, "[]"));
  const ReminderPayout payout = PayoutOf(n, paid);
  using V = ReminderPayout::Verdict;
  switch (payout.verdict) {
    // Nothing to pay, but the notifications are still cleared below.
    case V::NoData:
    case V::NoCoins:
      break;
    case V::BadCoins:
      Debug::Log("[HandleNotificationOpened] coins is not a whole number from 1 to " + std::to_string(kMaxReminderCoins) +
                 "; nothing added");
      return;  // the handling of this notification ends here
    case V::NoId:
      Debug::LogWarning("[HandleNotificationOpened] a notification without an ID cannot be paid only once; nothing added");
      break;
    case V::AlreadyPaid:
      Debug::Log("[HandleNotificationOpened] notification " + n.notificationId + " has paid its coins already");
      break;
    case V::Pay:
      // Tested before the ID is recorded, so a notification opened without a receiver is not
      // marked as paid.
      if (!NotifyHooks::addCoins) {
        Debug::LogError("[HandleNotificationOpened] no reward receiver to pay " + std::to_string(payout.coins) + " coins");
        break;
      }
      // Marked before paying, so that nothing a payment sets off can make it pay twice.
      paid.push_back(n.notificationId);
      // The list is moved from here; nothing below reads it again.
      PlayerPrefs::SetString(kPaidKey, WritePaidIds(std::move(paid)));
      NotifyHooks::addCoins(payout.coins);
      Debug::Log("coins=" + std::to_string(payout.coins));
      break;
  }
  // Reached for every verdict except BadCoins, which returns early.
  PushClient::ClearOneSignalNotifications();
}

void NotificationController::Reflect(TypeBuilder<NotificationController>& t) {
  t.Instance("instance", &instance);
  t.Field("LocalNotifications", &NotificationController::LocalNotifications);
  t.Field("RewardTypeList", &NotificationController::RewardTypeList);
  t.Field("RewardCoins", &NotificationController::RewardCoins);
  t.Field("duration", &NotificationController::duration);
  t.Field("BuiltInAppIds", &NotificationController::BuiltInAppIds);
  t.Field("OneSignalAppID", &NotificationController::OneSignalAppID);
  t.Field("GoogleProjectID", &NotificationController::GoogleProjectID);
  t.Field("NotificationIndex", &NotificationController::NotificationIndex);
  t.Field("NoOfNotificationsToSet", &NotificationController::NoOfNotificationsToSet);
  t.Field("TotalNotivationsCount", &NotificationController::TotalNotivationsCount);
  // lasttime and currentTime are static, so these two ignore the object passed in, while nextTime
  // is read from it. All three are given as ISO text.
  t.Computed("lasttime", [](const NotificationController&) { return FormatIsoUtc(lasttime); });
  t.Computed("currentTime", [](const NotificationController&) { return FormatIsoUtc(currentTime); });
  t.Computed("nextTime", [](const NotificationController& n) { return FormatIsoUtc(n.nextTime); });
  t.Op("initOneSignalLocally", &NotificationController::initOneSignalLocally);
  t.Op("GetTimeNSetNotification", &NotificationController::GetTimeNSetNotification);
  t.Op("SetNotification", &NotificationController::SetNotification);
  t.Op("GoToNextNotification", &NotificationController::GoToNextNotification);
  t.Op("sendTestNotification", &NotificationController::sendTestNotification);
}

}  // namespace ds
