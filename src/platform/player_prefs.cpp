/*
 * Picks the store anew for each call; the fallback is made once, so returning to it finds earlier
 * values.
 */
#include "platform/player_prefs.h"

#include <memory>

namespace ds {
namespace {

PrefsStore* current = nullptr;

PrefsStore& Fallback() {
  static std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::Use(PrefsStore* store) { current = store; }

PrefsStore& PlayerPrefs::Store() { return current ? *current : Fallback(); }

}  // namespace ds
