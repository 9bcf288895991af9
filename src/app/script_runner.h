#pragma once
// Runs one scenario script against a running engine: each line is looked up in the command
// table and run in order; time advances only through the commands that run frames.
//
// Outcome: 0 when every expectation held; 1 at the first failed expectation, printing
// "FILE:LINE: expected ..., got ..."; 2 for a script error, printing "FILE:LINE: reason".
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_parser.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs_store.h"

namespace ds {

/// A script that cannot be run as written: unknown command, bad argument, a name or path that
/// nothing answers. Exit status 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// An expectation that did not hold; the message reads "expected ..., got ...". Exit status 1.
class ExpectationFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptOptions {
  /// Print every command as it runs and every log line written, for a human to follow.
  bool narrate = false;
  /// The file `prefs open` uses when it names none (the command line's --prefs or the default).
  std::string prefsPath;
};

class ScriptRunner {
 public:
  /// Where the wall clock stands when a script starts, so that every run computes the same moments.
  static constexpr const char* kClockStart = "2027-01-01T00:00:00Z";

  /// `prefs` is the store slot the game's PlayerPrefs use; the runner replaces its content on
  /// `prefs fresh` / `prefs open`, and the caller keeps it alive longer than the engine. The
  /// runner puts the wall clock at kClockStart and the outside services' stand-ins at their
  /// defaults (a push token, posts accepted, sign-ins allowed).
  ScriptRunner(Engine& engine, std::unique_ptr<PrefsStore>& prefs, ScriptOptions options, std::ostream& out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  /// A game set up afresh: its engine and its store slot.
  struct Launch {
    Engine* engine = nullptr;
    std::unique_ptr<PrefsStore>* prefs = nullptr;
  };
  /// What `relaunch` calls: tears the running game down and sets a new one up. Unset: the runner
  /// cannot relaunch (a script error).
  std::function<Launch()> relaunch;

  /// Runs the script read from `source`; `file` is how messages name it.
  int Run(std::string_view file, std::string_view source);

  /// Told the line number before each command runs (so a crash can be placed).
  std::function<void(int line)> onLine;

  // --- what commands use ----------------------------------------------------------------------
  Engine& engine() const { return *engine_; }
  InputSystem& input() const;
  std::ostream& out() const { return out_; }
  const ScriptOptions& options() const { return options_; }

  /// Runs `count` frames of 1/60 s real time each.
  void RunFrames(int count);
  /// Replaces the saved-preferences store the game uses.
  void UsePrefs(std::unique_ptr<PrefsStore> store);
  PrefsStore& prefs() const { return **prefs_; }
  /// The wall clock the game reads while the script runs.
  FixedClock& clock() { return clock_; }
  /// Closes the game and starts it again: every object goes, kept-alive ones too, and a new game
  /// is set up as a launch does; the saved progress, the clock and the stand-ins' settings stay.
  void Relaunch();
  /// Forgets the log lines written so far (narrating those not yet shown first).
  void ClearLog();
  /// A line only a narrated run shows.
  void Note(std::string_view text);

  /// The script's pointer while a `press` holds it down.
  struct Pointer {
    bool down = false;
    Vector2 position{0, 0};
    std::string target;
  };
  Pointer pointer;
  /// World positions remembered by `mark`, by the path the script wrote.
  std::map<std::string, Vector3> marks;

 private:
  void NarrateLog();

  Engine* engine_;
  std::unique_ptr<PrefsStore>* prefs_;
  FixedClock clock_;
  ScriptOptions options_;
  std::ostream& out_;
  std::size_t logShown_ = 0;
};

}  // namespace ds
