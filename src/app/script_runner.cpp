#include "app/script_runner.h"

#include <chrono>
#include <iomanip>
#include <thread>

#include "app/field_path.h"
#include "app/script_commands.h"
#include "platform/ad_standin.h"
#include "platform/app_settings.h"
#include "platform/downloader.h"
#include "platform/game_service.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/push.h"

namespace ds {

ScriptRunner::ScriptRunner(Engine& engine, std::unique_ptr<PrefsStore>& prefs, ScriptOptions options, std::ostream& out)
    : engine_(&engine), prefs_(&prefs), clock_(*ParseIsoUtc(kClockStart)), options_(std::move(options)), out_(out) {
  if (!*prefs_) UsePrefs(PrefsStore::OpenInMemory());
  SystemClock::Use(&clock_);
  PushClient::SetTokenAvailable(true);
  PushClient::SetPostsSucceed(true);
  GameService::SetSignInSucceeds(true);
  UnfillAdNetworks();
}

ScriptRunner::~ScriptRunner() { SystemClock::Use(nullptr); }

InputSystem& ScriptRunner::input() const { return InputSystem::Ensure(*engine_); }

void ScriptRunner::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    SettleDownloads();
    engine_->Frame(1.0 / 60.0);
  }
}

// A script's ad networks have no ads until it gives them some (`ad NETWORK fill on`), so a
// script that is not about ads never finds one covering the screen.
void ScriptRunner::UnfillAdNetworks() {
  AdStandIns& ads = AdStandIns::Ensure(*engine_);
  for (AdNetworkId id : {AdNetworkId::AdMob, AdNetworkId::IronSource, AdNetworkId::Vendor}) ads.network(id).behaviour.fill = false;
}

LoopbackServer& ScriptRunner::Server() {
  if (!server_) {
    server_ = std::make_unique<LoopbackServer>();
    if (!server_->ok()) throw ScriptError("remote: the script's server could not start on 127.0.0.1");
    AppSettings::SetConfigBaseUrl(server_->baseUrl());
    Note("the configuration server answers at " + server_->baseUrl());
  }
  return *server_;
}

// Late answers wait on the engine's clock, so that "slow 3" means three seconds of the run, not
// of the machine: every transfer is let finish, or reach the server and be held there, before the
// frame that may hand it over. Bounded, so a transfer to somewhere else cannot hang the script.
void ScriptRunner::SettleDownloads() {
  if (!server_) return;
  server_->SetTime(engine_->unscaledTime());
  const Downloader* downloads = engine_->GetSystem<Downloader>();
  if (!downloads) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (downloads->Running() > server_->Parked() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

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
  engine_ = next.engine;
  prefs_ = next.prefs;
  UsePrefs(std::move(kept));
  UnfillAdNetworks();
  pointer = {};
  marks.clear();
}

void ScriptRunner::ClearLog() {
  NarrateLog();
  LogCapture::Clear();
  logShown_ = 0;
}

void ScriptRunner::Note(std::string_view text) {
  if (options_.narrate) out_ << "       note: " << text << '\n';
}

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
    NarrateLog();
    out_ << where << ':' << line << ": " << message << '\n';
    return status;
  };

  std::vector<ScriptLine> lines;
  ScriptSyntaxError syntax;
  if (!ParseScript(source, lines, syntax)) return report(syntax.line, syntax.reason, 2);
  // Every line is checked before anything runs, so a typo near the end costs no run time.
  std::vector<CommandMatch> commands;
  for (const ScriptLine& line : lines) {
    CommandMatch m = MatchCommand(line.args);
    if (!m.command) return report(line.number, m.error, 2);
    commands.push_back(m);
  }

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
      return report(line.number, std::string("stopped: an exception escaped the game: ") + e.what(), 2);
    }
    NarrateLog();
  }
  return 0;
}

}  // namespace ds
