#pragma once
// Running scenario scripts as the `dinostomp script` command does: each file in a process of its
// own (so no static of one run leaks into the next), against a freshly built engine.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script_runner.h"

namespace ds {

struct ScriptRunSettings {
  ScriptOptions script;
  /// Seeds the random generator before the script starts (--seed).
  std::optional<std::uint64_t> seed;
  /// The asset folder (--assets); empty finds it.
  std::string assets;
  /// Run through the real renderer in a window (SDL's offscreen driver where there is no display).
  bool window = false;
};

/// Builds the engine a script runs against (the game's types and scenes, the test scenes, input,
/// widget events and the 3D picker), runs the file in this process and returns 0, 1 or 2.
int RunScriptFileHere(const std::string& path, const ScriptRunSettings& settings, std::ostream& out);

/// Runs each file in a child process, printing "PASS file" or "FAIL file" after each; returns the
/// highest status (a crashed run counts as 2).
int RunScriptFiles(const std::vector<std::string>& paths, const ScriptRunSettings& settings, std::ostream& out);

}  // namespace ds
