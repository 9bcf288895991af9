#pragma once
// Debug and error lines. Every line goes through spdlog and into an in-memory capture that tests
// and scenario scripts read ("expect log ..."). Echo to stderr is off by default so headless runs
// stay quiet; the command line turns it on.
//
// Identifiers and addresses of the player (a push player ID, an e-mail address, a message's
// payload) go into a line through Debug::Private: kept in debug builds, where they help find a
// fault, and replaced by "<private>" in release builds, whose logs may leave the device.
#include <string>
#include <string_view>
#include <vector>

namespace ds {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  /// `text` as a log line may carry it: itself while private values are shown, else "<private>".
  static std::string Private(std::string_view text);
  /// Whether private values are shown; by default in debug builds only (tests switch it).
  static void SetShowPrivate(bool show);
  static bool ShowsPrivate();
};

class LogCapture {
 public:
  // Lines written since start-up or the last Clear(), oldest first. At most 200,000 are kept:
  // past that the older half is dropped, so a long session stays bounded.
  static const std::vector<LogLine>& Lines();
  static void Clear();
  // True when some captured line contains `fragment`.
  static bool Contains(std::string_view fragment);
  // Print lines to stderr as they are written (off by default).
  static void SetEcho(bool on);
};

}  // namespace ds
