#pragma once
// Debug and error lines. Every line goes through spdlog and into an in-memory capture that tests
// and scenario scripts read ("expect log ..."). Echo to stderr is off by default so headless runs
// stay quiet; the command line turns it on.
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
