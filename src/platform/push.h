#pragma once
// The push-notification client: a stand-in for the push service's client library, with the calls
// the game makes (start with an application ID and two handlers, device IDs, post a message, three
// observers, clear the tray) and the service's side played here.
//
// Rules it keeps:
// - Every answer comes later, on the main loop (the frame's late-call step), never inside the call
//   that asked: device IDs, the result of a post (exactly one of success or failure), the
//   observers' state changes.
// - A posted message is kept in the saved-progress database (its records, area "push") with its
//   delivery moment. When that moment has passed while the client runs, or by the time the client
//   starts at a later launch, the message is delivered: the received handler hears it and an
//   in-game banner shows it (pages/push_banner.json). Tapping the banner opens it: the opened
//   handler hears it. A message opened before the client has started waits for the start, as a
//   launch from a tapped notification does.
// - The client needs no account key: the stand-in has nothing to authenticate, and a real service
//   whose sending needs a server key gets a server of ours that holds it, never a key in the game.
// - Messages have numbers from 1 in the order they were posted on this installation; a message
//   is pending, delivered (in the tray), opened, or cleared (taken from the tray unopened).
// - Nothing here knows what a message means: the game reads its data.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "platform/push_payload.h"
#include "platform/reflect.h"

namespace ds {

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };
/// How a message that arrives while the game is in front shows.
enum class PushDisplay { None, InAppAlert, Notification };
enum class PushPermission { NotDetermined, Denied, Authorized };

struct PushPermissionChange {
  PushPermission from = PushPermission::NotDetermined, to = PushPermission::NotDetermined;
};
struct PushSubscription {
  std::string userId;  ///< the player ID
  std::string pushToken;
  bool subscribed = false;
};
struct PushSubscriptionChange {
  PushSubscription from, to;
};
struct PushEmail {
  std::string emailUserId, emailAddress;
  bool subscribed = false;
};
struct PushEmailChange {
  PushEmail from, to;
};
struct PushState {
  PushPermission permission = PushPermission::NotDetermined;
  PushSubscription subscription;
  PushEmail email;
};

/// One message the service holds for this installation.
struct StoredPush {
  enum class State { Pending, Delivered, Opened, Cleared };
  int number = 0;
  std::string sendAfter;  ///< ISO 8601 UTC
  WallTime due;
  State state = State::Pending;
  std::string payload;  ///< the posted request, JSON
};
std::string_view PushStateName(StoredPush::State state);

class PushClient {
 public:
  using ReceivedHandler = std::function<void(const PushNotification&)>;
  using OpenedHandler = std::function<void(const PushOpenedResult&)>;

  // --- what the game calls ----------------------------------------------------------------------
  /// How much the client writes to the debug log (Verbose: every delivery) and as on-screen alerts
  /// (none here: the stand-in has no alerts of its own).
  static void SetLogLevel(PushLogLevel log, PushLogLevel visual);
  /// Starts the client for this launch with an application ID (a GUID text: 8-4-4-4-12 hex
  /// digits) and the two handlers; false, with an error line, for an ID that is not one, or when
  /// it has started already. Messages due by now are delivered on the next frame.
  static bool StartInit(std::string_view appId, ReceivedHandler received, OpenedHandler opened);
  static void SetInFocusDisplaying(PushDisplay display);
  static void AddPermissionObserver(std::function<void(const PushPermissionChange&)> observer);
  static void AddSubscriptionObserver(std::function<void(const PushSubscriptionChange&)> observer);
  static void AddEmailSubscriptionObserver(std::function<void(const PushEmailChange&)> observer);
  static PushState GetPermissionSubscriptionState();
  /// This device's player ID and push token, later; the token is empty while the device is not
  /// registered.
  static void IdsAvailable(std::function<void(const std::string& playerId, const std::string& pushToken)> callback);
  /// Posts a message; later exactly one of the two hears the service's answer (JSON text).
  static void PostNotification(const PushMessage& message, std::function<void(const std::string&)> onSuccess,
                               std::function<void(const std::string&)> onFailure);
  /// Takes every delivered message of the game from the tray.
  static void ClearOneSignalNotifications();

  // --- the device and the service, for tests and scripts ----------------------------------------
  /// Whether the device has a push token (registered with the platform's push channel). On by
  /// default; kept across relaunches like the device itself.
  static void SetTokenAvailable(bool available);
  /// Whether the service accepts posts. On by default.
  static void SetPostsSucceed(bool succeed);
  /// The player opens message `number` from the tray: a pending one arrives first. An opened one
  /// may be opened again (a launcher handing the same notification over twice). False when the
  /// installation has no such message.
  static bool Open(int number);
  /// Sets the device's e-mail subscription (the game never does): the e-mail observers hear it.
  static void SetEmail(std::string emailUserId, std::string emailAddress);
  /// Every message `store` holds, by number.
  static std::vector<StoredPush> Messages(PrefsStore& store);
  /// Whether the client has started in this launch.
  static bool Started();
};

/// The in-game banner of a delivered message; a tap opens the message.
class PushBanner final : public Component {
  DS_COMPONENT(PushBanner)
 public:
  int number = 0;  ///< the message it shows
  void Open();
  static void Reflect(TypeBuilder<PushBanner>& t);
};

}  // namespace ds
