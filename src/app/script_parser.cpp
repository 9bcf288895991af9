/*
 * Splits script text into numbered lines of arguments, and writes an argument back in a form the
 * splitter accepts. ParseScript cuts the source at newlines and passes each piece to TokenizeLine,
 * stopping at the first error.
 */
#include "app/script_parser.h"

namespace ds {
namespace {
// Counting the carriage return as blank lets files with CRLF line ends parse the same way.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

bool TokenizeLine(std::string_view line, std::vector<std::string>& args, std::string& error, std::string* text) {
  args.clear();
  std::size_t i = 0, end = 0;
  const std::size_t n = line.size();
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n || line[i] == '#') break;
    std::string arg;
    // An argument runs to the next blank outside quotes; quoted pieces may touch plain ones.
    while (i < n && !IsBlank(line[i])) {
      // Outside quotes a backslash is an ordinary character. Pieces join up, so `a"b c"d` is the
      // single argument `ab cd`, and `""` gives an empty one.
      if (line[i] != '"') {
        arg += line[i++];
        continue;
      }
      const std::size_t open = i++;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash ending the line leaves the quote open, so it is reported as unterminated.
          if (i == n) break;
          char e = line[i++];
          if (e != '"' && e != '\\') {
            error = std::string("unknown escape \\") + e + " in a quoted argument (only \\\" and \\\\ are known)";
            return false;
          }
          c = e;
        }
        arg += c;
      }
      if (!closed) {
        error = "unterminated quote (opened at column " + std::to_string(open + 1) + ")";
        return false;
      }
    }
    args.push_back(std::move(arg));
    end = i;
  }
  // `end` stops after the last argument, which drops the comment: `  wait 2  # rest` gives `wait
  // 2`.
  if (text) {
    std::size_t start = 0;
    while (start < end && IsBlank(line[start])) ++start;
    *text = std::string(line.substr(start, end - start));
  }
  return true;
}

bool ParseScript(std::string_view source, std::vector<ScriptLine>& lines, ScriptSyntaxError& error) {
  lines.clear();
  int number = 0;
  std::size_t pos = 0;
  while (pos <= source.size()) {
    std::size_t nl = source.find('\n', pos);
    if (nl == std::string_view::npos) nl = source.size();
    ++number;
    ScriptLine line;
    line.number = number;
    std::string reason;
    if (!TokenizeLine(source.substr(pos, nl - pos), line.args, reason, &line.text)) {
      error = {number, std::move(reason)};
      return false;
    }
    if (!line.args.empty()) lines.push_back(std::move(line));
    // A source ending in a newline yields one last empty line, which has no arguments and is not
    // stored.
    if (nl == source.size()) break;
    pos = nl + 1;
  }
  return true;
}

std::string QuoteArg(std::string_view arg) {
  // A backslash alone needs no quotes, but inside them it is doubled: `a\b` stays as it is, while
  // `a b\c` becomes `"a b\\c"`.
  bool plain = !arg.empty() && arg.front() != '#';
  for (char c : arg)
    if (IsBlank(c) || c == '"' || c == '\n') plain = false;
  if (plain) return std::string(arg);
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace ds
