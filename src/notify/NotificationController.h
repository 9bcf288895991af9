#pragma once
// The reminder scheduler: keeps one push reminder pending `duration` hours ahead, each with the
// next slot's text, and pays the coins of a coin reminder the player opens.
//
// Rules it keeps:
// - Nothing happens until the remote configuration calls initOneSignalLocally, which starts the
//   push client and runs the schedule once; the configuration does that once per launch.
// - Moments are UTC from the platform's wall clock. "NotificationTime" holds one as ISO 8601
//   ("2027-01-07T10:00:00Z"), so a change of language or of daylight-saving time cannot move it;
//   a value that cannot be read (an older store's local text, a damaged one) counts as due.
//   "send_after" is the same invariant text.
// - The slot saved in "LastUsedNotificationID" is wrapped to the list before it is used.
// - An opened reminder pays as ReminderPayout.h says: a whole number of coins in range, once per
//   message however often it is opened (the paid message IDs are kept in "PaidNotificationIDs").
// - Player IDs, e-mail addresses and payloads reach the log only through Debug::Private.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "notify/ReminderPayout.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/push.h"
#include "platform/reflect.h"

namespace ds {

class NotificationController final : public Component {
  DS_COMPONENT(NotificationController)
 public:
  enum class RewardType { None = 0, Coins = 1 };
  /// The game categories of the ad scheduler, whose values index BuiltInAppIds.
  static constexpr int kGameCategories = 8;

  static inline NotificationController* instance = nullptr;

  // Designer values: one slot per text, kind and coins.
  std::vector<std::string> LocalNotifications;
  std::vector<RewardType> RewardTypeList;
  std::vector<int> RewardCoins;
  int duration = 48;
  /// Push application IDs of the build by game category; empty: that category starts no client.
  std::array<std::string, kGameCategories> BuiltInAppIds;

  // Remote configuration.
  std::string OneSignalAppID;
  std::string GoogleProjectID;

  // The schedule.
  int NotificationIndex = 0;
  static constexpr const char* keyy = "NotificationTime";
  static constexpr const char* kFirstTimeKey = "firstTime";
  static constexpr const char* kLastUsedKey = "LastUsedNotificationID";
  static constexpr const char* kPaidKey = "PaidNotificationIDs";
  static inline WallTime lasttime{};
  static inline WallTime currentTime{};
  WallTime nextTime{};
  int NoOfNotificationsToSet = 0;
  int TotalNotivationsCount = 1;

  void Awake() override;
  void Start() override;

  void initOneSignalLocally();
  void initOneSignalWithDisID(std::string appID, std::string googleId);
  void GetTimeNSetNotification();
  void SetNotification(int NotificationsCount);
  void GoToNextNotification();
  void sendTestNotification(int TimeValue);

  static void HandleNotificationReceived(const PushNotification& notification);
  static void HandleNotificationOpened(const PushOpenedResult& result);

  static void Reflect(TypeBuilder<NotificationController>& t);

 private:
  /// The posting step, once the device IDs are in.
  void PostReminder(int NotificationsCount, const std::string& playerId, const std::string& pushToken);
  /// The message of `slot`, to be delivered at `sendAt`; nothing when the slot lists disagree.
  std::optional<PushMessage> MessageFor(int slot, const std::string& playerId, WallTime sendAt) const;
  /// The message of the saved slot for `sendAt`, with NotificationIndex set to that slot; nothing,
  /// with an error line, when there is no moment or the slot lists do not make one.
  std::optional<PushMessage> SavedSlotMessage(const std::string& playerId, std::optional<WallTime> sendAt);
  /// The saved slot, wrapped to the list; nothing when there are no slots.
  std::optional<int> SavedSlot() const;
};

}  // namespace ds
