// Script commands for the outside services' stand-ins: the wall clock, the push client, the game
// service, and a relaunch of the whole game.
#include <algorithm>

#include "app/script_command_handlers.h"
#include "app/script_values.h"
#include "platform/clock.h"
#include "platform/game_service.h"
#include "platform/push.h"

namespace ds {
namespace {

// Shared by the commands that take a moment, so the same format is accepted by both and the error
// names the command in use.
WallTime MomentArg(std::string_view command, const std::string& arg) {
  const std::optional<WallTime> t = ParseIsoUtc(arg);
  if (!t) throw ScriptError("bad argument to " + std::string(command) + ": " + QuoteArg(arg) +
                            " is not a moment such as 2027-01-05T10:00:00Z");
  return *t;
}

// Only these two words are accepted; on and off belong to OnOffArg and are refused here.
bool OkFailArg(std::string_view command, const std::string& arg) {
  if (arg == "ok") return true;
  if (arg == "fail") return false;
  throw ScriptError("bad argument to " + std::string(command) + ": " + QuoteArg(arg) + " is not ok or fail");
}

int MessageArg(std::string_view command, const std::string& arg) {
  const int n = WholeArg(command, arg);
  // Zero and negative numbers are stopped here as bad arguments. A number that is merely too high
  // is for the caller to deal with.
  if (n < 1) throw ScriptError("bad argument to " + std::string(command) + ": messages are numbered from 1");
  return n;
}

// Builds only the message; the caller throws it, which keeps the throw visible where the check is
// made.
std::string Got(const std::string& expected, const std::string& got) {
  std::string out = "expected ";
  out.append(expected).append(", got ").append(got);
  return out;
}

}  // namespace

void CmdClockSet(ScriptRunner& r, CommandArgs a) { r.clock().Set(MomentArg("clock set", a[0])); }

void CmdClockAdvance(ScriptRunner& r, CommandArgs a) {
  // Empty when the hours do not fit the clock's range. That is checked before the clock is
  // touched, so a refused advance leaves the time as it was.
  const std::optional<std::chrono::seconds> by = HoursToSeconds(NumberArg("clock advance", a[0]));
  if (!by) throw ScriptError("bad argument to clock advance: " + a[0] + " hours is further than a clock goes");
  r.clock().Advance(*by);
}

void CmdPushToken(ScriptRunner&, CommandArgs a) { PushClient::SetTokenAvailable(OnOffArg("push token", a[0])); }
// This and the token setting belong to PushClient itself and not to the runner, so they are set
// without going through it.
void CmdPushPost(ScriptRunner&, CommandArgs a) { PushClient::SetPostsSucceed(OkFailArg("push post", a[0])); }

void CmdPushOpen(ScriptRunner&, CommandArgs a) {
  const int n = MessageArg("push open", a[0]);
  // Opening a message that does not exist is a mistake in the script, so it is a script error and
  // not a failed expectation.
  if (!PushClient::Open(n)) throw ScriptError("push open: there is no message " + std::to_string(n));
}

void CmdExpectPush(ScriptRunner& r, CommandArgs a) {
  const int want = WholeArg("expect push", a[0]);
  const std::vector<StoredPush> messages = PushClient::Messages(r.prefs());
  // Counts pending messages only. With three stored and one of them pending, expect push 3 fails
  // with "got 1 pending".
  const auto pending = std::count_if(messages.begin(), messages.end(),
                                     [](const StoredPush& m) { return m.state == StoredPush::State::Pending; });
  if (pending != want)
    throw ExpectationFailed(Got("push " + a[0], std::to_string(pending) + " pending"));
}

void CmdExpectPushAt(ScriptRunner& r, CommandArgs a) {
  const int n = MessageArg("expect push-at", a[0]);
  // Both arguments are parsed before the messages are read, so a malformed moment is reported even
  // when the message is missing.
  const WallTime want = MomentArg("expect push-at", a[1]);
  const std::vector<StoredPush> messages = PushClient::Messages(r.prefs());
  // Searches by message number in any state, not by position in the list. A message that is no
  // longer pending can still be checked, and the failure text names its state.
  const auto found = std::find_if(messages.begin(), messages.end(), [n](const StoredPush& m) { return m.number == n; });
  const std::string expected = "push-at " + a[0] + " " + FormatIsoUtc(want);
  if (found == messages.end()) throw ExpectationFailed(Got(expected, "no message " + a[0]));
  // Compares moments and not their text, so the way the time was written does not matter.
  if (found->due != want)
    throw ExpectationFailed(Got(expected, found->sendAfter + " (" + std::string(PushStateName(found->state)) + ")"));
}

void CmdGamesSignIn(ScriptRunner&, CommandArgs a) { GameService::SetSignInSucceeds(OkFailArg("games signin", a[0])); }

void CmdExpectAchievement(ScriptRunner& r, CommandArgs a) {
  const bool want = BoolArg("expect achievement", a[1]);
  // Three answers are possible: empty for an achievement the service does not know, otherwise
  // locked or unlocked. The test below is for emptiness; the value is read only after it.
  const std::optional<bool> unlocked = GameService::AchievementUnlocked(r.prefs(), a[0]);
  if (!unlocked) throw ScriptError("expect achievement: the game service has no achievement " + QuoteArg(a[0]));
  if (*unlocked != want)
    throw ExpectationFailed(Got("achievement " + a[0] + (want ? " true" : " false"), *unlocked ? "unlocked" : "locked"));
}

void CmdExpectScore(ScriptRunner& r, CommandArgs a) {
  // Only the latest score is looked at, so a higher one posted earlier does not count.
  const std::optional<std::int64_t> latest = GameService::Scores(r.prefs()).latest;
  const std::string got = latest ? std::to_string(*latest) : "none";
  // The word none is handled before the number is parsed, since WholeArg would be given a word
  // that is not a number.
  if (a[0] == "none") {
    if (latest) throw ExpectationFailed(Got("score none", got));
    return;
  }
  const int want = WholeArg("expect score", a[0]);
  // The test for a missing score comes first, because reading an empty optional would be
  // undefined. The message then says "got none".
  if (!latest || *latest != want) throw ExpectationFailed(Got("score " + a[0], got));
}

void CmdRelaunch(ScriptRunner& r, CommandArgs) { r.Relaunch(); }

}  // namespace ds
