/*
 * Turns a tokenized script line into a handler with its arguments, and argument text into typed
 * values. Matching comes first: the words select a row of one static table, the argument count is
 * checked against that row, and the result carries either the row or an error string. The readers
 * at the end serve handlers that are already running, so they report bad text by throwing
 * ScriptError instead.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <charconv>

#include "app/script_command_handlers.h"
#include "app/script_values.h"

namespace ds {

// The table is built on the first call and lives until the process ends, so the ScriptCommand
// pointers that MatchCommand hands out stay valid. Row order also sets the order in which the
// unknown-command message lists a group's words.
const std::vector<ScriptCommand>& ScriptCommands() {
  static const std::vector<ScriptCommand> table = {
      {"prefs fresh", "prefs fresh", 0, 0, CmdPrefsFresh},
      {"prefs open", "prefs open [PATH]", 0, 1, CmdPrefsOpen},
      {"prefs set-int", "prefs set-int KEY N", 2, 2, CmdPrefsSetInt},
      {"prefs set-string", "prefs set-string KEY TEXT", 2, 2, CmdPrefsSetString},
      {"prefs delete", "prefs delete KEY", 1, 1, CmdPrefsDelete},
      {"net", "net on|off", 1, 1, CmdNet},
      {"remote", "remote PATH FILE|error|slow SECONDS", 2, 3, CmdRemote},
      {"ad watch", "ad watch", 0, 0, CmdAdWatch},
      {"ad skip", "ad skip", 0, 0, CmdAdSkip},
      {"ad close", "ad close", 0, 0, CmdAdClose},
      {"ad", "ad NETWORK SETTING VALUE", 3, 3, CmdAd},
      {"boot", "boot", 0, 0, CmdBoot},
      {"load", "load SCENE", 1, 1, CmdLoad},
      {"wait", "wait SECONDS", 1, 1, CmdWait},
      {"frames", "frames N", 1, 1, CmdFrames},
      {"pause", "pause on|off", 1, 1, CmdPause},
      {"seed", "seed N", 1, 1, CmdSeed},
      {"click", "click NAME", 1, 1, CmdClick},
      {"press", "press NAME", 1, 1, CmdPress},
      {"drag", "drag DX DY", 2, 2, CmdDrag},
      {"release", "release", 0, 0, CmdRelease},
      {"toggle", "toggle NAME on|off", 2, 2, CmdToggle},
      {"key", "key down|up|tap KEY", 2, 2, CmdKey},
      {"axis", "axis NAME VALUE", 2, 2, CmdAxis},
      {"touch", "touch PHASE X Y [FINGER]", 3, 4, CmdTouch},
      {"screen", "screen W H", 2, 2, CmdScreen},
      {"contact", "contact TAG", 1, 1, CmdContact},
      {"contact-object", "contact-object NAME", 1, 1, CmdContactObject},
      {"set", "set PATH VALUE", 2, 4, CmdSet},
      {"call", "call PATH [ARG...]", 1, -1, CmdCall},
      {"expect pref", "expect pref KEY VALUE|absent", 2, 2, CmdExpectPref},
      {"expect pref-int", "expect pref-int KEY N", 2, 2, CmdExpectPrefInt},
      {"expect pref-string", "expect pref-string KEY TEXT", 2, 2, CmdExpectPrefString},
      {"expect text", "expect text NAME TEXT", 2, 2, CmdExpectText},
      {"expect active", "expect active NAME true|false", 2, 2, CmdExpectActive},
      {"expect scene", "expect scene NAME", 1, 1, CmdExpectScene},
      {"expect log", "expect log TEXT", 1, 1, CmdExpectLog},
      {"expect no-log", "expect no-log TEXT", 1, 1, CmdExpectNoLog},
      {"expect value", "expect value PATH VALUE", 2, 4, CmdExpectValue},
      {"expect near", "expect near PATH VALUE TOL", 3, 3, CmdExpectNear},
      {"expect moved", "expect moved PATH DISTANCE TOL", 3, 3, CmdExpectMoved},
      {"expect toast", "expect toast TEXT", 1, 1, CmdExpectToast},
      {"expect opened", "expect opened URL", 1, 1, CmdExpectOpened},
      {"expect no-opened", "expect no-opened", 0, 0, CmdExpectNoOpened},
      {"expect count", "expect count TYPE N", 2, 2, CmdExpectCount},
      {"log clear", "log clear", 0, 0, CmdLogClear},
      {"mark", "mark PATH", 1, 1, CmdMark},
      {"place", "place PATH X Y Z [HEADING]", 4, 5, CmdPlace},
      {"dump", "dump [PATH]", 0, 1, CmdDump},
      {"say", "say TEXT...", 0, -1, CmdSay},
      {"clock set", "clock set ISO-8601", 1, 1, CmdClockSet},
      {"clock advance", "clock advance HOURS", 1, 1, CmdClockAdvance},
      {"push token", "push token on|off", 1, 1, CmdPushToken},
      {"push post", "push post ok|fail", 1, 1, CmdPushPost},
      {"push open", "push open NUMBER", 1, 1, CmdPushOpen},
      {"expect push", "expect push N", 1, 1, CmdExpectPush},
      {"expect push-at", "expect push-at NUMBER ISO-8601", 2, 2, CmdExpectPushAt},
      {"games signin", "games signin ok|fail", 1, 1, CmdGamesSignIn},
      {"expect achievement", "expect achievement ID true|false", 2, 2, CmdExpectAchievement},
      {"expect score", "expect score N|none", 1, 1, CmdExpectScore},
      {"relaunch", "relaunch", 0, 0, CmdRelaunch},
      {"screenshot", "screenshot PATH.png", 1, 1, CmdScreenshot},
  };
  return table;
}

// Mistakes come back in `error` with `command` left null; they are not thrown. `args` is a view
// into `words`, so the vector must outlive the match and stay unchanged.
CommandMatch MatchCommand(const std::vector<std::string>& words) {
  CommandMatch m;
  if (words.empty()) return m.error = "an empty command", m;
  const auto& table = ScriptCommands();
  auto find = [&](const std::string& name) {
    auto it = std::find_if(table.begin(), table.end(), [&](const ScriptCommand& s) { return s.name == name; });
    return it == table.end() ? nullptr : &*it;
  };
  std::size_t used = 1;
  // The two-word name is tried first because a first word can be a command by itself: `ad watch`
  // must reach its own row, not become `ad` with one argument. For `say hello there` no row is
  // called `say hello`, so the lookup falls back to `say` and both later words stay arguments.
  const ScriptCommand* command = words.size() >= 2 ? find(words[0] + " " + words[1]) : nullptr;
  if (command)
    used = 2;
  else
    command = find(words[0]);
  if (!command) {
    // A group word (expect, prefs, log) followed by something it does not know.
    std::string known;
    // For `prefs foo` this collects `fresh, open, set-int, set-string, delete`. The blank added to
    // the prefix keeps a fragment such as `pre` from passing as a group.
    for (const auto& s : table)
      if (s.name.size() > words[0].size() && s.name.starts_with(words[0] + " "))
        known += (known.empty() ? "" : ", ") + std::string(s.name.substr(words[0].size() + 1));
    // With a known group both words are shown, since the second is the one that failed; otherwise
    // the first is enough. The min covers a group word standing alone, where taking two words
    // would run past the span.
    m.error = "unknown command: " +
              ShowArgs(std::span(words).first(std::min<std::size_t>(words.size(), known.empty() ? 1 : 2)));
    if (!known.empty()) m.error += " (" + words[0] + " takes " + known + ")";
    return m;
  }
  const int given = static_cast<int>(words.size() - used);
  const int lo = command->minArgs, hi = command->maxArgs;
  // A negative maximum switches the upper check off, as for `call` and `say`.
  if (given < lo || (hi >= 0 && given > hi)) {
    // `set x` gives "set takes 2 to 4 arguments, got 1", and a bare `call` gives "call takes 1 or
    // more arguments, got 0".
    const std::string count = lo == hi ? std::to_string(lo)
                              : hi < 0 ? Cat(std::to_string(lo), " or more")
                                       : Cat(std::to_string(lo), " to ", std::to_string(hi));
    m.error = Cat("bad argument: ", command->name, " takes ", count, lo == 1 && hi == 1 ? " argument" : " arguments",
                  ", got ", std::to_string(given), " (usage: ", command->usage, ")");
    return m;
  }
  m.command = command;
  m.args = CommandArgs(words).subspan(used);
  return m;
}

// --- shared argument readers -------------------------------------------------------------------

namespace {
// Being noreturn lets the callers dereference their parsed value right after the check and lets
// OnOffArg end without a return. QuoteArg keeps an empty argument visible as a pair of quotes.
[[noreturn]] void BadArg(std::string_view command, const std::string& arg, std::string_view wanted) {
  throw ScriptError("bad argument to " + std::string(command) + ": " + QuoteArg(arg) + " is not " +
                    std::string(wanted));
}
}  // namespace

int WholeArg(std::string_view command, const std::string& arg) {
  auto v = ParseInt(arg);
  if (!v) BadArg(command, arg, "a whole number");
  return *v;
}

double NumberArg(std::string_view command, const std::string& arg) {
  auto v = ParseNumber(arg);
  if (!v) BadArg(command, arg, "a number");
  return *v;
}

bool OnOffArg(std::string_view command, const std::string& arg) {
  if (arg == "on") return true;
  if (arg == "off") return false;
  BadArg(command, arg, "on or off");
}

bool BoolArg(std::string_view command, const std::string& arg) {
  auto v = ParseBool(arg);
  if (!v) BadArg(command, arg, "true or false");
  return *v;
}

// Reads the full unsigned 64-bit range. from_chars accepts no sign here and skips no blanks, and
// the end check refuses trailing text, so `-1`, `+5` and `12x` are errors, as is a number too
// large for 64 bits.
std::uint64_t SeedArg(std::string_view command, const std::string& arg) {
  std::uint64_t out = 0;
  auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), out);
  if (ec != std::errc() || end != arg.data() + arg.size() || arg.empty()) BadArg(command, arg, "a whole number from 0");
  return out;
}

// Never returns null, so a handler can use the result without a check.
GameObject* ActiveObject(const ScriptRunner& r, const std::string& name) {
  GameObject* o = r.engine().Find(name);
  if (!o) throw ScriptError("no active object named " + QuoteArg(name));
  return o;
}

// Rethrows a path error as ScriptError with the same text, so handlers calling this have one error
// type to expect.
ResolvedField ResolvePath(const ScriptRunner& r, const std::string& path, Reading reading) {
  try {
    return ResolveFieldPath(r.engine(), path, reading);
  } catch (const FieldPathError& e) {
    throw ScriptError(e.what());
  }
}

}  // namespace ds
