#pragma once
// Reading a scenario script: one command a line, blanks between arguments, double quotes around an
// argument with blanks (\" and \\ inside them), `#` at the start of an argument begins a comment.
#include <string>
#include <string_view>
#include <vector>

namespace ds {

struct ScriptLine {
  int number = 0;                 ///< 1-based line in the file
  std::vector<std::string> args;  ///< the command words and their arguments, quotes removed
  std::string text;               ///< the line as written, trimmed, without its comment
};

struct ScriptSyntaxError {
  int line = 0;
  std::string reason;
};

/// Splits one line into arguments. A `#` only starts a comment at the start of an argument, so a
/// colour tag such as <color=#FF0000> in an unquoted argument stays intact. Returns false and a
/// reason for an unterminated quote or an unknown escape.
bool TokenizeLine(std::string_view line, std::vector<std::string>& args, std::string& error,
                  std::string* text = nullptr);

/// Every command line of a script; blank and comment-only lines are left out. Stops at the first
/// malformed line and reports it in `error`.
bool ParseScript(std::string_view source, std::vector<ScriptLine>& lines, ScriptSyntaxError& error);

/// The argument written so that TokenizeLine reads it back unchanged (quoted when it must be).
std::string QuoteArg(std::string_view arg);

}  // namespace ds
