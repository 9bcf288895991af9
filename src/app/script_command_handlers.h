#pragma once
// The handlers behind the command table, grouped by file, and the argument readers they share.
// Private to the script runner.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/field_path.h"
#include "app/script_commands.h"
#include "app/script_runner.h"

namespace ds {

// --- argument readers: each throws ScriptError naming the command and the argument ----------
int WholeArg(std::string_view command, const std::string& arg);
double NumberArg(std::string_view command, const std::string& arg);
bool OnOffArg(std::string_view command, const std::string& arg);  ///< on / off
bool BoolArg(std::string_view command, const std::string& arg);   ///< true / false
std::uint64_t SeedArg(std::string_view command, const std::string& arg);
/// The active object named `name`, else a script error "no active object named NAME".
GameObject* ActiveObject(const ScriptRunner& r, const std::string& name);
/// Resolves a field path; a path nothing answers is a script error.
ResolvedField ResolvePath(const ScriptRunner& r, const std::string& path, Reading reading = Reading::AsValue);

// --- commands_world.cpp: saved keys, reachability, scenes, time, fields, operations, output ---
void CmdPrefsFresh(ScriptRunner&, CommandArgs);
void CmdPrefsOpen(ScriptRunner&, CommandArgs);
void CmdPrefsSetInt(ScriptRunner&, CommandArgs);
void CmdPrefsSetString(ScriptRunner&, CommandArgs);
void CmdPrefsDelete(ScriptRunner&, CommandArgs);
void CmdNet(ScriptRunner&, CommandArgs);
void CmdBoot(ScriptRunner&, CommandArgs);
void CmdLoad(ScriptRunner&, CommandArgs);
void CmdWait(ScriptRunner&, CommandArgs);
void CmdFrames(ScriptRunner&, CommandArgs);
void CmdPause(ScriptRunner&, CommandArgs);
void CmdSeed(ScriptRunner&, CommandArgs);
void CmdSet(ScriptRunner&, CommandArgs);
void CmdCall(ScriptRunner&, CommandArgs);
void CmdLogClear(ScriptRunner&, CommandArgs);
void CmdMark(ScriptRunner&, CommandArgs);
void CmdPlace(ScriptRunner&, CommandArgs);
void CmdDump(ScriptRunner&, CommandArgs);
void CmdSay(ScriptRunner&, CommandArgs);
void CmdScreenshot(ScriptRunner&, CommandArgs);

// --- commands_input.cpp: taps, keys, axes, touches, the screen, contacts ----------------------
void CmdClick(ScriptRunner&, CommandArgs);
void CmdPress(ScriptRunner&, CommandArgs);
void CmdDrag(ScriptRunner&, CommandArgs);
void CmdRelease(ScriptRunner&, CommandArgs);
void CmdToggle(ScriptRunner&, CommandArgs);
void CmdKey(ScriptRunner&, CommandArgs);
void CmdAxis(ScriptRunner&, CommandArgs);
void CmdTouch(ScriptRunner&, CommandArgs);
void CmdScreen(ScriptRunner&, CommandArgs);
void CmdContact(ScriptRunner&, CommandArgs);
void CmdContactObject(ScriptRunner&, CommandArgs);

// --- commands_expect.cpp ----------------------------------------------------------------------
void CmdExpectPref(ScriptRunner&, CommandArgs);
void CmdExpectPrefInt(ScriptRunner&, CommandArgs);
void CmdExpectPrefString(ScriptRunner&, CommandArgs);
void CmdExpectText(ScriptRunner&, CommandArgs);
void CmdExpectActive(ScriptRunner&, CommandArgs);
void CmdExpectScene(ScriptRunner&, CommandArgs);
void CmdExpectLog(ScriptRunner&, CommandArgs);
void CmdExpectNoLog(ScriptRunner&, CommandArgs);
void CmdExpectValue(ScriptRunner&, CommandArgs);
void CmdExpectNear(ScriptRunner&, CommandArgs);
void CmdExpectMoved(ScriptRunner&, CommandArgs);
void CmdExpectCount(ScriptRunner&, CommandArgs);

// --- commands_services.cpp: the wall clock, the push client, the game service, relaunch ------
void CmdClockSet(ScriptRunner&, CommandArgs);
void CmdClockAdvance(ScriptRunner&, CommandArgs);
void CmdPushToken(ScriptRunner&, CommandArgs);
void CmdPushPost(ScriptRunner&, CommandArgs);
void CmdPushOpen(ScriptRunner&, CommandArgs);
void CmdExpectPush(ScriptRunner&, CommandArgs);
void CmdExpectPushAt(ScriptRunner&, CommandArgs);
void CmdGamesSignIn(ScriptRunner&, CommandArgs);
void CmdExpectAchievement(ScriptRunner&, CommandArgs);
void CmdExpectScore(ScriptRunner&, CommandArgs);
void CmdRelaunch(ScriptRunner&, CommandArgs);

// --- commands_ads.cpp: the configuration server, the ad networks, toasts and links ------------
void CmdRemote(ScriptRunner&, CommandArgs);
void CmdAd(ScriptRunner&, CommandArgs);
void CmdAdWatch(ScriptRunner&, CommandArgs);
void CmdAdSkip(ScriptRunner&, CommandArgs);
void CmdAdClose(ScriptRunner&, CommandArgs);
void CmdExpectToast(ScriptRunner&, CommandArgs);
void CmdExpectOpened(ScriptRunner&, CommandArgs);
void CmdExpectNoOpened(ScriptRunner&, CommandArgs);

/// The world position `mark` and `expect moved` measure: of an object, a component's object, or a
/// position value.
Vector3 MarkedPosition(const ScriptRunner& r, const std::string& path);

}  // namespace ds
