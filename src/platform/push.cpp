/*
 * Plays both ends of a push service on the local machine: posting writes a message to the store,
 * and a per-frame step delivers it once its moment has come. PushClient's static calls forward to
 * one PushService per engine, which keeps the handlers, the observers and a cached copy of the
 * stored messages. AfterUpdate drives everything in a fixed order: queued answers first, then due
 * messages, then opens that came before the start, then the banner's expiry. A message's state
 * changes in the cache and is written to its record before the game's handlers hear of it.
 * Handlers may post and so move the cache, which is why messages are looked up again by number
 * after one has run.
 */
#include "platform/push.h"

#include <algorithm>
#include <random>

#include "platform/log.h"
#include "platform/page_loader.h"
#include "platform/player_prefs.h"
#include "platform/push_json.h"
#include "platform/ui.h"

namespace ds {
namespace {

using Json = push_json::Json;

constexpr const char* kArea = "push";
constexpr const char* kDeviceArea = "push.device";
// Numbers start at 1 within an area, so the record Start adds to an empty device area is the one a
// later launch replaces under this number.
constexpr std::int64_t kDeviceRecord = 1;
constexpr const char* kBannerPage = "pages/push_banner.json";
// Long enough to read two lines, short enough not to hide the game for long; the message stays
// in the tray after the banner goes.
constexpr double kBannerSeconds = 6;

/// The device and the service, as tests and scripts set them: they outlive a launch.
struct StandIn {
  bool tokenAvailable = true;
  bool postsSucceed = true;
};
// A function-local static belongs to the process rather than to an engine, so a new PushService
// sees the values set before it.
StandIn& Settings() {
  static StandIn settings;
  return settings;
}

// Replaces each x with a random hex digit and leaves the fixed 4 and 8 in place, which gives the
// text the form of a version 4 UUID.
std::string NewPlayerId() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = "xxxxxxxx-xxxx-4xxx-8xxx-xxxxxxxxxxxx";
  for (char& c : id)
    if (c == 'x') c = "0123456789abcdef"[digit(device)];
  return id;
}

std::string_view DisplayName(PushDisplay d) {
  switch (d) {
    case PushDisplay::None: return "None";
    case PushDisplay::InAppAlert: return "InAppAlert";
    case PushDisplay::Notification: return "Notification";
  }
  return "None";
}

// A missing key or a value of another type counts as false. The contains test must come first,
// because indexing a const object needs the key to exist.
bool Flag(const Json& obj, const char* key) { return obj.contains(key) && obj[key].is_boolean() && obj[key].get<bool>(); }

// The reverse of PushStateName, found by comparing names. A new state has to be added to this list
// too, or records saved in it are skipped on loading.
std::optional<StoredPush::State> StateNamed(std::string_view name) {
  for (auto s : {StoredPush::State::Pending, StoredPush::State::Delivered, StoredPush::State::Opened,
                 StoredPush::State::Cleared})
    if (PushStateName(s) == name) return s;
  return std::nullopt;
}

// The message number is left out because it is the record's id. The payload is nested as JSON
// rather than as quoted text, and one that does not parse becomes an empty object, since
// ReadRecord rejects a record whose payload is not an object.
std::string RecordJson(const StoredPush& m) {
  Json record;
  record["sendAfter"] = m.sendAfter;
  record["state"] = PushStateName(m.state);
  record["payload"] = push_json::Parse(m.payload, kMaxPushPayloadBytes);
  if (record["payload"].is_discarded()) record["payload"] = Json::object();
  return push_json::Dump(record);
}

std::optional<StoredPush> ReadRecord(const PrefsStore::Record& r) {
  // The record wraps the payload with a date and a state, so its size limit is twice the payload's
  // own.
  const Json j = push_json::Parse(r.json, 2 * kMaxPushPayloadBytes);
  if (!j.is_object() || !j.contains("sendAfter") || !j["sendAfter"].is_string() || !j.contains("state") ||
      !j["state"].is_string() || !j.contains("payload") || !j["payload"].is_object())
    return std::nullopt;
  const std::optional<StoredPush::State> state = StateNamed(j["state"].get<std::string>());
  // The store numbers records with 64 bits but a message number is an int, so an id outside 1 to
  // INT32_MAX is refused before the cast.
  if (!state || r.id < 1 || r.id > INT32_MAX) return std::nullopt;
  StoredPush m;
  m.number = static_cast<int>(r.id);
  m.sendAfter = j["sendAfter"].get<std::string>();
  // A moment that cannot be read is due: a message is better late than never.
  m.due = ParseIsoUtc(m.sendAfter).value_or(WallTime{});
  m.state = *state;
  m.payload = push_json::Dump(j["payload"]);
  return m;
}

/// The push client of the running launch: one per engine, so a new launch starts it afresh.
class PushService final : public EngineSystem {
 public:
  // Creates the service on first use, so settings and observers can be given before StartInit and
  // are still there when it runs.
  static PushService& Get() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.GetSystem<PushService>()) return *s;
    return engine.AddSystem<PushService>(engine);
  }
  explicit PushService(Engine& engine) : engine_(engine) {}

  void AfterUpdate() override;

  void Start(std::string appId, PushClient::ReceivedHandler received, PushClient::OpenedHandler opened);
  void Later(std::function<void()> fn) { later_.push_back(std::move(fn)); }
  void Post(const PushMessage& message, std::function<void(const std::string&)> ok,
            std::function<void(const std::string&)> fail);
  bool Open(int number);
  void ClearTray();
  void Note(const std::string& line) const {
    if (logLevel >= PushLogLevel::Debug) Debug::Log("push: " + line);
  }

  bool started = false;
  PushLogLevel logLevel = PushLogLevel::Warn;
  PushDisplay display = PushDisplay::InAppAlert;
  PushState state;
  std::vector<std::function<void(const PushPermissionChange&)>> permissionObservers;
  std::vector<std::function<void(const PushSubscriptionChange&)>> subscriptionObservers;
  std::vector<std::function<void(const PushEmailChange&)>> emailObservers;
  // Message numbers opened before StartInit; AfterUpdate empties the list once the client has
  // started.
  std::vector<int> opensBeforeStart;

 private:
  std::vector<StoredPush>& Cache();
  StoredPush* Find(int number);
  void Save(const StoredPush& m);
  void Deliver(StoredPush& m, bool withBanner);
  PushNotification NotificationOf(const StoredPush& m) const;
  void ShowBanner(const StoredPush& m, const std::string& body);
  void HideBanner(std::optional<int> onlyNumber = std::nullopt);

  Engine& engine_;
  std::string appId_;
  PushClient::ReceivedHandler received_;
  PushClient::OpenedHandler opened_;
  std::vector<std::function<void()>> later_;
  std::vector<StoredPush> cache_;
  std::uint64_t cacheSerial_ = 0;
  Ref<GameObject> banner_;
  Ref<Text> bannerText_;
  double bannerUntil_ = 0;
  bool bannerBroken_ = false;
};

// Reloads the messages when the serial shows that another store is in use. A reload, or a
// push_back in Post, can move the elements, so references and pointers into the list must not be
// kept across a call to a game handler.
std::vector<StoredPush>& PushService::Cache() {
  PrefsStore& store = PlayerPrefs::Store();
  if (store.serial() != cacheSerial_) {
    cache_ = PushClient::Messages(store);
    cacheSerial_ = store.serial();
  }
  return cache_;
}

StoredPush* PushService::Find(int number) {
  for (StoredPush& m : Cache())
    if (m.number == number) return &m;
  return nullptr;
}

void PushService::Save(const StoredPush& m) { PlayerPrefs::Store().PutRecord(kArea, m.number, RecordJson(m)); }

// Compares the saved device with its present state, saves it if it changed and queues the
// observers. A new device with a token goes from an empty user ID, unsubscribed, to its new ID,
// subscribed, and both kinds of observer hear it. A next launch with the token still there writes
// nothing and tells nobody. If the token has gone by then, just the subscription observers hear a
// change.
void PushService::Start(std::string appId, PushClient::ReceivedHandler received, PushClient::OpenedHandler opened) {
  started = true;
  appId_ = std::move(appId);
  received_ = std::move(received);
  opened_ = std::move(opened);

  // The installation's device: a player ID made once, kept with the progress.
  PrefsStore& store = PlayerPrefs::Store();
  Json device;
  const std::vector<PrefsStore::Record> records = store.Records(kDeviceArea);
  if (!records.empty()) device = push_json::Parse(records.front().json, PushData::kMaxBytes);
  // An unreadable device record is treated like a missing one: the player gets a new ID, and with
  // no permission flag the record is certain to be written below.
  if (!device.is_object() || !device.contains("playerId") || !device["playerId"].is_string())
    device = Json{{"playerId", NewPlayerId()}};  // a new device has neither permission nor subscription
  const std::string playerId = device["playerId"].get<std::string>();
  const bool hadPermission = Flag(device, "permission");
  const bool wasSubscribed = Flag(device, "subscribed");
  const bool token = Settings().tokenAvailable;

  // The user ID stays empty for a device without earlier permission, so a subscription change is
  // reported even when there is no token and subscribed is false on both sides. The old token is
  // empty because the record does not keep it.
  const PushSubscription before{hadPermission ? playerId : "", "", wasSubscribed};
  state.permission = PushPermission::Authorized;
  state.subscription = {playerId, token ? "token-" + playerId : "", token};
  if (!hadPermission || wasSubscribed != token) {  // a new device too: written once, as it now is
    device["permission"] = true;
    device["subscribed"] = token;
    if (records.empty()) store.AddRecord(kDeviceArea, push_json::Dump(device));
    else store.PutRecord(kDeviceArea, kDeviceRecord, push_json::Dump(device));
  }
  // Observers hear the changes later, so those added right after the start hear them too.
  if (!hadPermission)
    Later([this] {
      for (auto& o : permissionObservers) o({PushPermission::NotDetermined, PushPermission::Authorized});
    });
  if (before.userId != state.subscription.userId || before.subscribed != state.subscription.subscribed)
    Later([this, before, after = state.subscription] {
      for (auto& o : subscriptionObservers) o({before, after});
    });
  Note("started with application " + appId_);
}

// Finds the first reason to refuse, or stores the message, and queues the matching callback. The
// store is written after the other checks have passed, so a message they refuse leaves no record.
void PushService::Post(const PushMessage& message, std::function<void(const std::string&)> ok,
                       std::function<void(const std::string&)> fail) {
  std::string refusal;
  const bool hasText = std::any_of(message.contents.begin(), message.contents.end(),
                                   [](const auto& c) { return !c.second.empty(); });
  // all_of is true for an empty list, so a message addressed to nobody has to be ruled out
  // separately.
  const bool toThisDevice =
      !message.includePlayerIds.empty() &&
      std::all_of(message.includePlayerIds.begin(), message.includePlayerIds.end(),
                  [this](const std::string& id) { return id == state.subscription.userId; });
  // An empty moment means now, so the message is picked up by the next scan for due messages. Text
  // that cannot be parsed leaves this empty and is refused below.
  const std::optional<WallTime> due =
      message.sendAfter.empty() ? std::optional<WallTime>(SystemClock::Now()) : ParseIsoUtc(message.sendAfter);
  // Tested first because the subscription is still blank before the start, and the later tests
  // would then give a misleading reason.
  if (!started) refusal = "the client has not started";
  else if (!hasText) refusal = "Message Notifications must have English language content";
  else if (!toThisDevice) refusal = "All included players are not subscribed";
  else if (!due) refusal = "Invalid send_after: " + message.sendAfter;
  else if (!state.subscription.subscribed) refusal = "All included players are not subscribed";
  else if (!Settings().postsSucceed) refusal = "The service refused the notification";

  // If the first load came after AddRecord, it would already contain the new message, and the
  // push_back below would list it a second time.
  std::vector<StoredPush>& cache = Cache();  // loaded before the new message is added to the store
  StoredPush m;
  if (refusal.empty()) {
    m.payload = message.ToJson();
    if (m.payload.size() > kMaxPushPayloadBytes) refusal = "The notification is too large";
  }
  if (refusal.empty()) {
    m.sendAfter = FormatIsoUtc(*due);
    m.due = *due;
    // The store hands out the number, so the JSON is made while m.number is still 0; this does no
    // harm because RecordJson does not write it.
    const std::int64_t number = PlayerPrefs::Store().AddRecord(kArea, RecordJson(m));
    if (number <= 0 || number > INT32_MAX) refusal = "The notification could not be kept";
    else m.number = static_cast<int>(number);
  }
  if (!refusal.empty()) {
    Note("post refused: " + refusal);
    const std::string answer = push_json::Dump(Json{{"errors", Json::array({refusal})}});
    Later([fail = std::move(fail), answer] {
      if (fail) fail(answer);
    });
    return;
  }
  cache.push_back(m);
  Note("message " + std::to_string(m.number) + " posted for " + m.sendAfter);
  // For message 7 the answer is {"id":"7","recipients":1}: the id is text, the count a number.
  const std::string answer = Json{{"id", std::to_string(m.number)}, {"recipients", 1}}.dump();
  Later([ok = std::move(ok), answer] {
    if (ok) ok(answer);
  });
}

// The display name is the setting at the time of the call, not at posting. A payload that cannot
// be read still gives a notification with the number and display name, so the handlers are called
// all the same.
PushNotification PushService::NotificationOf(const StoredPush& m) const {
  std::optional<PushNotification> n = ReadPushPayload(m.payload, std::to_string(m.number), std::string(DisplayName(display)));
  if (n) return *n;
  Debug::LogError("push: message " + std::to_string(m.number) + " cannot be read; delivered without its content");
  return {std::to_string(m.number), "", std::string(DisplayName(display)), std::nullopt};
}

// The new state is saved before anyone is told, so a launch that ends inside the handler does not
// deliver the message again next time. The received handler comes last because it may post, which
// can leave m dangling; by then just the separate copy n is used.
void PushService::Deliver(StoredPush& m, bool withBanner) {
  m.state = StoredPush::State::Delivered;
  Save(m);
  Note("message " + std::to_string(m.number) + " delivered");
  const PushNotification n = NotificationOf(m);
  if (withBanner) ShowBanner(m, n.body);
  if (received_) received_(n);
}

void PushService::AfterUpdate() {
  std::vector<std::function<void()>> due;
  // Swapping the queue out lets a callback call Later without changing the list being walked; what
  // it adds runs on the next frame.
  due.swap(later_);
  for (auto& fn : due) fn();
  // The queue runs before this test because a post refused for want of a start still owes its
  // failure callback.
  if (!started) return;

  const WallTime now = SystemClock::Now();
  // By moment, then by number; numbers rather than pointers, since a handler may post.
  std::vector<std::pair<WallTime, int>> arrived;
  // The list is fixed before any delivery, so a message posted by a received handler waits for the
  // next frame. If 1 is due at 10:05 and 2 and 3 at 10:00, the order is 2, 3, 1.
  for (const StoredPush& m : Cache())
    if (m.state == StoredPush::State::Pending && m.due <= now) arrived.emplace_back(m.due, m.number);
  std::sort(arrived.begin(), arrived.end());
  for (const auto& [moment, number] : arrived)
    if (StoredPush* m = Find(number)) Deliver(*m, display != PushDisplay::None);

  std::vector<int> opens;
  // Early opens follow the deliveries, so a due message arrives in the usual way and is then
  // opened. One not yet due is delivered by Open itself. With started now true, Open no longer
  // puts numbers back on this list.
  opens.swap(opensBeforeStart);
  for (int number : opens) Open(number);

  // Uses the same clock as the deadline set in ShowBanner: a banner shown at 20 seconds goes on
  // the first frame at or after 26.
  if (banner_ && banner_->activeSelf() && engine_.unscaledTime() >= bannerUntil_) HideBanner();
}

// An unknown number is refused even before the start. Before the start a known one is just noted,
// with its state unchanged. Afterwards a message in any state becomes opened, cleared ones
// included, and the opened handler runs each time.
bool PushService::Open(int number) {
  StoredPush* m = Find(number);
  if (!m) return false;
  if (!started) {
    opensBeforeStart.push_back(number);
    return true;
  }
  // A pending message must be received before it is opened, but it needs no banner because the
  // player is already opening it.
  if (m->state == StoredPush::State::Pending) Deliver(*m, false);
  m = Find(number);  // the received handler may have posted, moving the cache
  m->state = StoredPush::State::Opened;
  Save(*m);
  HideBanner(number);
  Note("message " + std::to_string(number) + " opened");
  // The result is built while m is still valid, so the opened handler is free to post.
  const PushOpenedResult result{NotificationOf(*m), "Opened"};
  if (opened_) opened_(result);
  return true;
}

// Just delivered messages change: pending ones will still arrive and opened ones keep their state.
// The banner goes whichever message it shows.
void PushService::ClearTray() {
  int cleared = 0;
  for (StoredPush& m : Cache()) {
    if (m.state != StoredPush::State::Delivered) continue;
    m.state = StoredPush::State::Cleared;
    Save(m);
    ++cleared;
  }
  HideBanner();
  Note("tray cleared of " + std::to_string(cleared) + (cleared == 1 ? " message" : " messages"));
}

// The page is built at the first banner and reused after that. A newer message takes over the
// number and text and restarts the six seconds, so one banner shows at a time, and the earlier
// message stays in the delivered state.
void PushService::ShowBanner(const StoredPush& m, const std::string& body) {
  if (!banner_ && !bannerBroken_) {
    TypeRegistry::Register<PushBanner>();
    std::string error;
    const std::optional<PageFile> file =
        PageFile::Read(kBannerPage, {{"PushBanner", PageElementKind::Button}, {"PushBannerText", PageElementKind::Label}}, error);
    if (!file) {
      bannerBroken_ = true;  // said once; messages are still delivered and can be opened
      Debug::LogError(error + "; delivered messages show no banner");
      return;
    }
    GameObject* root = engine_.CreateObject("PushNotifications");
    engine_.DontDestroyOnLoad(root);
    const Page page = file->Build(engine_, root);
    banner_ = page.Get("PushBanner");
    bannerText_ = page.Get<Text>("PushBannerText");
    banner_->AddComponent<PushBanner>();
  }
  // Also ends later calls after the page failed to load, when the block above is skipped.
  if (!banner_) return;
  banner_->GetComponent<PushBanner>()->number = m.number;
  if (bannerText_) bannerText_->text = body;
  banner_->SetActive(true);
  bannerUntil_ = engine_.unscaledTime() + kBannerSeconds;
}

// With a number, hides the banner just when it shows that message: opening 4 while 5 is on screen
// leaves the banner up.
void PushService::HideBanner(std::optional<int> onlyNumber) {
  if (!banner_ || !banner_->activeSelf()) return;
  if (onlyNumber && banner_->GetComponent<PushBanner>()->number != *onlyNumber) return;
  banner_->SetActive(false);
}

}  // namespace

// These names are written into the saved records and matched by StateNamed, so changing one makes
// messages already stored under it unreadable.
std::string_view PushStateName(StoredPush::State state) {
  switch (state) {
    case StoredPush::State::Pending: return "pending";
    case StoredPush::State::Delivered: return "delivered";
    case StoredPush::State::Opened: return "opened";
    case StoredPush::State::Cleared: return "cleared";
  }
  return "pending";
}

// --- the client ----------------------------------------------------------------------------------

void PushClient::SetLogLevel(PushLogLevel log, PushLogLevel /*visual*/) { PushService::Get().logLevel = log; }

// A refused call changes nothing in the service, so after a malformed ID a second call with a good
// one can still start it.
bool PushClient::StartInit(std::string_view appId, ReceivedHandler received, OpenedHandler opened) {
  PushService& s = PushService::Get();
  if (s.started) {
    Debug::LogError("push: the client has started already in this launch");
    return false;
  }
  if (!IsPushApplicationId(appId)) {
    Debug::LogError("push: \"" + std::string(appId) + "\" is not an application ID (8-4-4-4-12 hex digits); no push client");
    return false;
  }
  s.Start(std::string(appId), std::move(received), std::move(opened));
  return true;
}

void PushClient::SetInFocusDisplaying(PushDisplay display) { PushService::Get().display = display; }

// Observers can be added at any time and are not removed; they go with the service when a new
// engine gets its own. The lists are read when a queued change runs, not when it is queued.
void PushClient::AddPermissionObserver(std::function<void(const PushPermissionChange&)> observer) {
  PushService::Get().permissionObservers.push_back(std::move(observer));
}

void PushClient::AddSubscriptionObserver(std::function<void(const PushSubscriptionChange&)> observer) {
  PushService::Get().subscriptionObservers.push_back(std::move(observer));
}

void PushClient::AddEmailSubscriptionObserver(std::function<void(const PushEmailChange&)> observer) {
  PushService::Get().emailObservers.push_back(std::move(observer));
}

PushState PushClient::GetPermissionSubscriptionState() { return PushService::Get().state; }

// The callback gets the ID and token as they were at this call, copied into the queue. Before the
// start there is an error line and the callback is never run.
void PushClient::IdsAvailable(std::function<void(const std::string&, const std::string&)> callback) {
  PushService& s = PushService::Get();
  if (!s.started) {
    Debug::LogError("push: device IDs asked for before the client started");
    return;
  }
  s.Later([callback = std::move(callback), sub = s.state.subscription] {
    if (callback) callback(sub.userId, sub.pushToken);
  });
}

void PushClient::PostNotification(const PushMessage& message, std::function<void(const std::string&)> onSuccess,
                                  std::function<void(const std::string&)> onFailure) {
  PushService::Get().Post(message, std::move(onSuccess), std::move(onFailure));
}

void PushClient::ClearOneSignalNotifications() { PushService::Get().ClearTray(); }

// Start reads this once, so a change during a launch leaves the current subscription alone until
// the next start. The setting for posts below is read at each post.
void PushClient::SetTokenAvailable(bool available) { Settings().tokenAvailable = available; }
void PushClient::SetPostsSucceed(bool succeed) { Settings().postsSucceed = succeed; }

bool PushClient::Open(int number) { return PushService::Get().Open(number); }

// Works before the start as well, and tells observers even when the address is the same. The
// address is held in memory, not in the store, so a new engine's service begins without it.
void PushClient::SetEmail(std::string emailUserId, std::string emailAddress) {
  PushService& s = PushService::Get();
  const PushEmail before = s.state.email;
  s.state.email = {std::move(emailUserId), std::move(emailAddress), true};
  s.Later([&s, before, after = s.state.email] {
    for (auto& o : s.emailObservers) o({before, after});
  });
}

// Reads the given store directly rather than the service's cache. A record that cannot be read is
// left in the store, so its number stays taken and the others keep theirs.
std::vector<StoredPush> PushClient::Messages(PrefsStore& store) {
  std::vector<StoredPush> out;
  for (const PrefsStore::Record& r : store.Records(kArea)) {
    if (std::optional<StoredPush> m = ReadRecord(r)) out.push_back(std::move(*m));
    else Debug::LogError("push: message " + std::to_string(r.id) + " in " + store.Path() + " cannot be read; skipped");
  }
  return out;
}

bool PushClient::Started() { return PushService::Get().started; }

// Opens whichever message the reused banner shows at the time of the tap.
void PushBanner::Open() { PushClient::Open(number); }

void PushBanner::Reflect(TypeBuilder<PushBanner>& t) {
  t.Field("number", &PushBanner::number);
  t.Op("Open", &PushBanner::Open);
}

}  // namespace ds
