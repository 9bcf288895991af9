#pragma once
// The saved-preferences calls the game makes: the five operations, nothing more. They go to the
// store named with Use(); until one is named (or after Use(nullptr)) they go to an in-memory
// store made on first use, so a stray call never lands on nothing.
#include <string>
#include <string_view>

#include "platform/prefs_store.h"

namespace ds {

class PlayerPrefs {
 public:
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

  /// Sends every call to `store`, which the caller keeps alive while it is in use; null goes back
  /// to the in-memory store.
  static void Use(PrefsStore* store);
  /// The store the calls go to now.
  static PrefsStore& Store();
};

}  // namespace ds
