// Script commands for the outside world of the monetisation layer: the configuration server the
// script runs, the three ad-network stand-ins, and what reached the player's toasts and browser.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/script_command_handlers.h"
#include "app/script_values.h"
#include "platform/ad_standin.h"
#include "platform/system_browser.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {

// Raises ExpectationFailed, the kind for a question that was asked properly and answered
// differently. Mistakes in the command itself raise ScriptError instead.
[[noreturn]] void Failed(const std::string& expected, const std::string& got) {
  throw ExpectationFailed("expected " + expected + ", got " + got);
}

AdStandInNetwork& NetworkArg(ScriptRunner& r, const std::string& name) {
  AdStandIns& ads = AdStandIns::Ensure(r.engine());
  if (name == "admob") return ads.network(AdNetworkId::AdMob);
  if (name == "ironsource") return ads.network(AdNetworkId::IronSource);
  if (name == "vendor") return ads.network(AdNetworkId::Vendor);
  throw ScriptError("bad argument to ad: " + QuoteArg(name) + " is not a network (admob, ironsource or vendor)");
}

std::string ReadScriptFile(const std::string& file) {
  // Binary mode keeps the bytes as they are on disk, which pictures need; text mode may translate
  // line endings on some platforms.
  std::ifstream in(file, std::ios::binary);
  // A relative name is looked up from the working directory, so the message says which directory
  // that was.
  if (!in) throw ScriptError("remote: cannot read " + QuoteArg(file) + " (from " + std::filesystem::current_path().string() + ")");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The words slow and error are tested before the second argument is taken as a file name. A file
// called plainly error must therefore be written with its directory, as in ./error.
void CmdRemote(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  if (path.empty() || path[0] != '/') throw ScriptError("bad argument to remote: " + QuoteArg(path) + " is not a path from /");
  LoopbackServer& server = r.Server();
  // This form changes only the delay of the path and returns; what the path answers is set by the
  // other two forms.
  if (a[1] == "slow") {
    if (a.size() != 3) throw ScriptError("bad argument: remote PATH slow takes the seconds (usage: remote PATH slow SECONDS)");
    const double seconds = NumberArg("remote", a[2]);
    if (seconds < 0) throw ScriptError("bad argument to remote: an answer cannot come early");
    server.Delay(path, seconds);
    return;
  }
  // The slow form has returned by now, so a third argument is a mistake in either form that
  // remains.
  if (a.size() != 2) throw ScriptError("bad argument: remote takes PATH FILE, PATH error or PATH slow SECONDS");
  if (a[1] == "error") {
    server.Set(path, LoopbackServer::Answer::Status(404));
    return;
  }
  // The type comes from the file name and decides whether the body is searched for placeholders.
  // Image bytes are served untouched, since replacing a chance match would corrupt them.
  const std::string type = LoopbackServer::Answer::TypeOf(a[1]);
  std::string body = ReadScriptFile(a[1]);
  // Documents name the pictures beside them by the server's address, which only the run knows.
  if (type.rfind("image/", 0) != 0)
    for (auto at = body.find("{{server}}"); at != std::string::npos; at = body.find("{{server}}", at))
      body.replace(at, 10, server.baseUrl());
  server.Set(path, LoopbackServer::Answer::File(std::move(body), type));
}

void CmdAd(ScriptRunner& r, CommandArgs a) {
  // A reference, not a copy: each setting written below has to reach the network object itself.
  AdNetworkBehaviour& b = NetworkArg(r, a[0]).behaviour;
  const std::string& setting = a[1];
  if (setting == "fill") b.fill = OnOffArg("ad", a[2]);
  else if (setting == "show-fails") b.showFails = OnOffArg("ad", a[2]);
  else if (setting == "rewarded-twice") b.rewardedTwice = OnOffArg("ad", a[2]);
  else if (setting == "rewarded-after-close") b.rewardedAfterClose = OnOffArg("ad", a[2]);
  else if (setting == "load-fails") {
    // The number is checked before it is stored, so a negative count leaves the earlier setting in
    // place.
    const int n = WholeArg("ad", a[2]);
    if (n < 0) throw ScriptError("bad argument to ad: load-fails counts loads, 0 or more");
    b.loadFailures = n;
  } else {
    throw ScriptError("bad argument to ad: " + QuoteArg(setting) +
                      " is not a setting (fill, load-fails, show-fails, rewarded-twice, rewarded-after-close)");
  }
}

namespace {
// Turns a missing ad into a script error that carries the name of the command used, so the callers
// can act on the ad without checking again.
AdStandIns& ShownAd(ScriptRunner& r, const char* command) {
  AdStandIns& ads = AdStandIns::Ensure(r.engine());
  if (!ads.shown()) throw ScriptError(std::string(command) + ": no ad is on the screen");
  return ads;
}
}  // namespace

void CmdAdWatch(ScriptRunner& r, CommandArgs) { ShownAd(r, "ad watch").WatchToEnd(); }
void CmdAdSkip(ScriptRunner& r, CommandArgs) { ShownAd(r, "ad skip").Close(); }
// Makes the same call as ad skip; the two differ only in the name their error gives.
void CmdAdClose(ScriptRunner& r, CommandArgs) { ShownAd(r, "ad close").Close(); }

void CmdExpectToast(ScriptRunner& r, CommandArgs a) {
  // The toast may be anywhere in the list, but its whole text must match, not a part of it.
  const std::vector<std::string>& toasts = WebBridge::Ensure(r.engine()).toasts();
  for (const std::string& t : toasts)
    if (t == a[0]) return;
  // With no toasts the loop below adds nothing and "no toasts" stands alone; otherwise it lists
  // each toast, with a comma before all but the first.
  std::string got = toasts.empty() ? "no toasts" : "";
  for (std::size_t i = 0; i < toasts.size(); ++i) got += (i ? ", " : "") + Show(Value(toasts[i]));
  Failed("toast " + Show(Value(a[0])), got);
}

void CmdExpectOpened(ScriptRunner&, CommandArgs a) {
  // Only the latest address is compared, so an earlier one that has since been replaced does not
  // count.
  const std::string& last = SystemBrowser::lastOpened();
  if (last != a[0]) Failed("opened " + Show(Value(a[0])), last.empty() ? "nothing opened" : Show(Value(last)));
}

void CmdExpectNoOpened(ScriptRunner&, CommandArgs) {
  const std::string& last = SystemBrowser::lastOpened();
  if (!last.empty()) Failed("no-opened", Show(Value(last)));
}

}  // namespace ds
