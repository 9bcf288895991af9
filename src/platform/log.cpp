/*
 * Sends log lines through one spdlog logger into two sinks: an in-memory list that can be
 * searched, and stderr. State builds the logger and sinks on first use, and the writing and
 * reading functions share them. The echo switch changes only the stderr sink's level, so capturing
 * goes on either way.
 */
#include "platform/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace ds {
namespace {

// The game has one main loop and no threads of its own, so the sinks need no locking.
constexpr std::size_t kMaxCapturedLines = 200000;

class CaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
 public:
  std::vector<LogLine> lines;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    LogLevel level = LogLevel::Debug;
    // Critical lines count as errors too, and levels below warning become Debug.
    if (msg.level >= spdlog::level::err) level = LogLevel::Error;
    else if (msg.level == spdlog::level::warn) level = LogLevel::Warning;
    // A long play session must not grow without end: past the cap the older half goes.
    if (lines.size() >= kMaxCapturedLines) lines.erase(lines.begin(), lines.begin() + kMaxCapturedLines / 2);
    // The payload is only a view of the logger's buffer, so the text is copied. When the cap is
    // reached, 100,000 lines go and this one makes 100,001.
    lines.push_back({level, std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}
};

struct Logging {
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::stderr_sink_st> echo = std::make_shared<spdlog::sinks::stderr_sink_st>();
  std::shared_ptr<spdlog::logger> logger;

  Logging() {
    echo->set_level(spdlog::level::off);
    echo->set_pattern("[%l] %v");
    logger = std::make_shared<spdlog::logger>("dinostomp", spdlog::sinks_init_list{capture, echo});
    // A spdlog logger starts at info level, which would drop Debug::Log lines before they reached
    // a sink.
    logger->set_level(spdlog::level::debug);
  }
};

Logging& State() {
  static Logging logging;
  return logging;
}

#ifdef NDEBUG
bool showPrivate = false;
#else
bool showPrivate = true;
#endif

}  // namespace

// Passing the text as an argument keeps braces in it from being read as format fields.
void Debug::Log(std::string_view text) { State().logger->debug("{}", text); }
void Debug::LogWarning(std::string_view text) { State().logger->warn("{}", text); }
void Debug::LogError(std::string_view text) { State().logger->error("{}", text); }

std::string Debug::Private(std::string_view text) { return showPrivate ? std::string(text) : std::string("<private>"); }
void Debug::SetShowPrivate(bool show) { showPrivate = show; }
bool Debug::ShowsPrivate() { return showPrivate; }

// This is the live list, so references and iterators into it may not survive the next logged line
// or a Clear.
const std::vector<LogLine>& LogCapture::Lines() { return State().capture->lines; }
void LogCapture::Clear() { State().capture->lines.clear(); }

bool LogCapture::Contains(std::string_view fragment) {
  for (const LogLine& line : State().capture->lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

void LogCapture::SetEcho(bool on) { State().echo->set_level(on ? spdlog::level::debug : spdlog::level::off); }

}  // namespace ds
