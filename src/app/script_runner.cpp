/*
 * Carries out a parsed script against a live engine and turns its outcome into a status and a
 * message. Run parses and matches all lines first, then calls the handlers in order; they work
 * through this object's engine, store, clock and pointer state. The clock and the preferences
 * store are also reachable through process-wide pointers, so those must be switched whenever the
 * objects behind them change.
 */
#include "app/script_runner.h"

#include <iomanip>

#include "app/field_path.h"
#include "app/script_commands.h"
#include "platform/game_service.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/push.h"

namespace ds {

ScriptRunner::ScriptRunner(Engine& engine, std::unique_ptr<PrefsStore>& prefs, ScriptOptions options, std::ostream& out)
    : engine_(&engine), prefs_(&prefs), clock_(*ParseIsoUtc(kClockStart)), options_(std::move(options)), out_(out) {
  // A store already in the slot is kept; only an empty slot gets an in-memory one.
  if (!*prefs_) UsePrefs(PrefsStore::OpenInMemory());
  SystemClock::Use(&clock_);
  PushClient::SetTokenAvailable(true);
  PushClient::SetPostsSucceed(true);
  GameService::SetSignInSucceeds(true);
}

// The process-wide clock points at this object's member, so it must be detached before the member
// dies.
ScriptRunner::~ScriptRunner() { SystemClock::Use(nullptr); }

InputSystem& ScriptRunner::input() const { return InputSystem::Ensure(*engine_); }

void ScriptRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i) engine_->Frame(1.0 / 60.0);
}

// PlayerPrefs moves to the new store first, because the assignment then destroys the old one.
void ScriptRunner::UsePrefs(std::unique_ptr<PrefsStore> store) {
  PlayerPrefs::Use(store.get());
  *prefs_ = std::move(store);
}

void ScriptRunner::Relaunch() {
  if (!relaunch) throw ScriptError("relaunch: this runner cannot start the game again");
  // The old game still writes its last saves while it is torn down: into this store, which the
  // game's calls keep pointing at until the new game is given it.
  std::unique_ptr<PrefsStore> kept = std::move(*prefs_);
  const Launch next = relaunch();
  if (!next.engine || !next.prefs) {
    PlayerPrefs::Use(nullptr);  // `kept` goes with this call
    throw ScriptError("relaunch: the game could not be set up again");
  }
  // Both pointers must move before UsePrefs, which writes through `prefs_` into the new game's
  // slot.
  engine_ = next.engine;
  prefs_ = next.prefs;
  UsePrefs(std::move(kept));
  pointer = {};
  marks.clear();
}

// Pending lines are shown before the clear would lose them, and the index returns to 0 to match
// the emptied log.
void ScriptRunner::ClearLog() {
  NarrateLog();
  LogCapture::Clear();
  logShown_ = 0;
}

void ScriptRunner::Note(std::string_view text) {
  if (options_.narrate) out_ << "       note: " << text << '\n';
}

// `logShown_` is the index of the first line not yet shown. It advances in a quiet run too.
void ScriptRunner::NarrateLog() {
  const auto& lines = LogCapture::Lines();
  if (!options_.narrate) {
    logShown_ = lines.size();
    return;
  }
  for (; logShown_ < lines.size(); ++logShown_) {
    const LogLine& l = lines[logShown_];
    const char* kind = l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "log";
    out_ << "       " << kind << ": " << l.text << '\n';
  }
}

int ScriptRunner::Run(std::string_view file, std::string_view source) {
  const std::string where(file);
  auto report = [&](int line, const std::string& message, int status) {
    // Log lines written by the failing command come out before the message about it.
    NarrateLog();
    out_ << where << ':' << line << ": " << message << '\n';
    return status;
  };

  std::vector<ScriptLine> lines;
  ScriptSyntaxError syntax;
  if (!ParseScript(source, lines, syntax)) return report(syntax.line, syntax.reason, 2);
  // Every line is checked before anything runs, so a typo near the end costs no run time.
  std::vector<CommandMatch> commands;
  // `commands` runs parallel to `lines`, and its argument views point into them, so `lines` must
  // not change from here on.
  for (const ScriptLine& line : lines) {
    CommandMatch m = MatchCommand(line.args);
    if (!m.command) return report(line.number, m.error, 2);
    commands.push_back(m);
  }

  // Skips what was logged while the game was being set up.
  logShown_ = LogCapture::Lines().size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScriptLine& line = lines[i];
    if (onLine) onLine(line.number);
    if (options_.narrate && commands[i].command->name != "say")
      out_ << std::setw(4) << line.number << "  " << line.text << '\n';
    try {
      commands[i].command->run(*this, commands[i].args);
    } catch (const ExpectationFailed& e) {
      return report(line.number, e.what(), 1);
    } catch (const ScriptError& e) {
      return report(line.number, e.what(), 2);
    } catch (const FieldPathError& e) {
      return report(line.number, e.what(), 2);
    } catch (const std::exception& e) {
      // Must stay the last handler: ScriptError and ExpectationFailed are std::exceptions too, and
      // caught here a failed expectation would return 2 instead of 1.
      return report(line.number, std::string("stopped: an exception escaped the game: ") + e.what(), 2);
    }
    NarrateLog();
  }
  return 0;
}

}  // namespace ds
