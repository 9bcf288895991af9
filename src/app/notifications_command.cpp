/*
 * Prints the waiting reminders found in a saved-progress store, then a count of delivered ones. It
 * first checks that the file exists, then that the store opened is the one asked for, and only
 * then reads the messages.
 */
#include "app/notifications_command.h"

#include <filesystem>

#include "platform/prefs_store.h"
#include "platform/push.h"

namespace ds {

int RunNotifications(const std::string& prefsPath, std::ostream& out) {
  const std::string path = prefsPath.empty() ? DefaultPrefsPath() : prefsPath;
  // With an error code exists() does not throw; a path it cannot examine counts as absent and
  // returns 0.
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {  // a listing must not make a store where there was none
    out << "no saved progress at " << path << "; no reminder pending\n";
    return 0;
  }
  const std::unique_ptr<PrefsStore> store = PrefsStore::Open(path);
  if (store->Path() != path) {
    out << "cannot open the saved progress at " << path << '\n';
    return 2;
  }
  int pending = 0, inTray = 0;
  for (const StoredPush& m : PushClient::Messages(*store)) {
    if (m.state == StoredPush::State::Delivered) ++inTray;
    if (m.state != StoredPush::State::Pending) continue;
    // The heading is printed with the first pending message only.
    if (pending++ == 0) out << "pending:\n";
    const std::optional<PushNotification> n = ReadPushPayload(m.payload, std::to_string(m.number), "");
    out << "  #" << m.number << "  " << m.sendAfter << "  \"" << (n ? n->body : "?") << '"';
    if (n && n->additionalData) out << "  data " << n->additionalData->json;
    out << '\n';
  }
  if (pending == 0) out << "no reminder pending\n";
  out << inTray << (inTray == 1 ? " delivered message" : " delivered messages") << " in the tray\n";
  return 0;
}

}  // namespace ds
