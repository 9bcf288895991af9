#pragma once
// The command table of the script language: each command's words, how many arguments it takes
// and the handler that runs it. Handlers throw ScriptError or ExpectationFailed.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ds {

class ScriptRunner;
using CommandArgs = std::span<const std::string>;

struct ScriptCommand {
  std::string_view name;   ///< one word ("click") or two ("expect value")
  std::string_view usage;  ///< as docs/scripting.md writes it
  int minArgs = 0;
  int maxArgs = 0;  ///< -1: any number
  void (*run)(ScriptRunner&, CommandArgs) = nullptr;
};

const std::vector<ScriptCommand>& ScriptCommands();

struct CommandMatch {
  const ScriptCommand* command = nullptr;
  CommandArgs args;   ///< the words after the command's name
  std::string error;  ///< why nothing matched, or why the arguments do not fit
};

/// Looks the command of a line up and checks its argument count.
CommandMatch MatchCommand(const std::vector<std::string>& words);

}  // namespace ds
