// Script expectations. Each either returns (it held) or throws ExpectationFailed with
// "expected ..., got ..."; a question the script cannot ask (a name nothing has) is a ScriptError.
#include <climits>
#include <cmath>

#include "app/script_command_handlers.h"
#include "app/script_values.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace ds {
namespace {

// The noreturn mark matters to callers: CmdExpectText uses its object right after the null check
// that calls this, and CmdExpectValue lets a switch case end here.
[[noreturn]] void Failed(const std::string& expected, const std::string& got) {
  throw ExpectationFailed("expected " + expected + ", got " + got);
}

// A saved key as the store holds it: absent, an int, or a string.
struct Saved {
  // Only the member that matches kind has meaning: number for Int, text for String, neither for
  // Absent.
  enum Kind { Absent, Int, String } kind = Absent;
  int number = 0;
  std::string text;
  std::string Show() const {
    // A string goes through the script's own value formatting while an int is written bare, so a
    // failure message can show which kind was saved.
    return kind == Absent ? "absent" : kind == Int ? std::to_string(number) : ds::Show(Value(text));
  }
};

// Finds out the kind as well as the value, because the pref expectations treat the int 5 and the
// string "5" differently.
Saved Read(PrefsStore& store, const std::string& key) {
  Saved s;
  if (!store.HasKey(key)) return s;
  // GetInt answers the default for a string, so two different defaults tell the kinds apart.
  const int a = store.GetInt(key, INT_MIN), b = store.GetInt(key, INT_MAX);
  // A saved 5 answers 5 both times and is an int. A saved string answers INT_MIN and then INT_MAX,
  // so it is not. A saved INT_MIN still reads correctly, since both calls return it.
  if (a == b) {
    s.kind = Saved::Int;
    s.number = a;
  } else {
    s.kind = Saved::String;
    s.text = store.GetString(key);
  }
  return s;
}

std::string Described(std::string_view what, const std::string& subject, CommandArgs value) {
  return std::string(what) + " " + QuoteArg(subject) + " " + ShowArgs(value);
}

/// The objects with this name; none at all is a script error (a typo, not a game fault).
std::vector<GameObject*> Named(const ScriptRunner& r, const std::string& name) {
  // FindAll is used because it also reports hidden objects; Find answers null for those, and the
  // callers use that difference to tell hidden from misspelt.
  auto all = r.engine().FindAll(name);
  if (all.empty()) throw ScriptError("no object named " + QuoteArg(name));
  return all;
}

double NumberOf(const ResolvedField& f, const std::string& path) {
  // A field of another kind means the question makes no sense, so this is a script error and not a
  // failed expectation.
  if (!f.value.isNumber()) throw ScriptError(path + " holds " + KindOf(f.value) + ", not a number");
  return f.value.number();
}

}  // namespace

// The loose form: 7 holds for the int 7 and for the string "7" alike. Use pref-int or pref-string
// where the kind matters.
void CmdExpectPref(ScriptRunner& r, CommandArgs a) {
  const Saved s = Read(r.prefs(), a[0]);
  const std::string& want = a[1];
  const std::string expected = "pref " + QuoteArg(a[0]) + " " + QuoteArg(want);
  // The word absent asks whether the key is missing, so a key that holds the string "absent" fails
  // here; pref-string can check for that one.
  if (want == "absent") {
    if (s.kind != Saved::Absent) Failed(expected, s.Show());
    return;
  }
  // For an int, text that does not parse gives an empty optional, which equals no number, so the
  // expectation fails instead of raising a script error.
  bool held = false;
  if (s.kind == Saved::Int)
    held = ParseInt(want) == s.number;
  else if (s.kind == Saved::String)
    held = s.text == want;
  if (!held) Failed(expected, s.Show());
}

void CmdExpectPrefInt(ScriptRunner& r, CommandArgs a) {
  // Parsed before the store is read, so a malformed number is reported as a script error whatever
  // the key holds.
  const int want = WholeArg("expect pref-int", a[1]);
  const Saved s = Read(r.prefs(), a[0]);
  if (s.kind != Saved::Int || s.number != want) Failed("pref-int " + QuoteArg(a[0]) + " " + a[1], s.Show());
}

void CmdExpectPrefString(ScriptRunner& r, CommandArgs a) {
  const Saved s = Read(r.prefs(), a[0]);
  // Strict on kind: a saved int 7 fails against "7", and an absent key fails even when the wanted
  // text is empty.
  if (s.kind != Saved::String || s.text != a[1])
    Failed("pref-string " + QuoteArg(a[0]) + " " + Show(Value(a[1])), s.Show());
}

void CmdExpectText(ScriptRunner& r, CommandArgs a) {
  const std::string& name = a[0];
  const std::string expected = "text " + QuoteArg(name) + " " + Show(Value(a[1]));
  // Called for its check alone. A name that nothing has stops the script here, which leaves a null
  // from Find below to mean that the object is hidden.
  Named(r, name);
  GameObject* o = r.engine().Find(name);
  if (!o) Failed(expected, QuoteArg(name) + " hidden");
  Text* label = LabelOf(*o);
  // An object without a label can never hold the text, so this is a mistake in the script and not
  // a failed expectation.
  if (!label) throw ScriptError(QuoteArg(name) + " has no label on it or below it");
  if (label->text != a[1]) Failed(expected, Show(Value(label->text)));
}

void CmdExpectActive(ScriptRunner& r, CommandArgs a) {
  const bool want = BoolArg("expect active", a[1]);
  Named(r, a[0]);
  // Named has already proved that the object exists, so a null from Find means inactive and not
  // unknown.
  const bool active = r.engine().Find(a[0]) != nullptr;
  if (active != want) Failed(Described("active", a[0], a.subspan(1)), active ? "true" : "false");
}

void CmdExpectScene(ScriptRunner& r, CommandArgs a) {
  // Checked first, so that a misspelt scene is not reported as the game being in the wrong scene.
  if (!r.engine().HasScene(a[0])) throw ScriptError("no scene named " + QuoteArg(a[0]));
  const std::string& now = r.engine().activeScene().name;
  if (now != a[0]) Failed("scene " + QuoteArg(a[0]), now.empty() ? "no scene loaded" : QuoteArg(now));
}

void CmdExpectLog(ScriptRunner&, CommandArgs a) {
  if (LogCapture::Contains(a[0])) return;
  // The message gives the number of lines and the last one only, which keeps it short when the log
  // is long.
  const auto& lines = LogCapture::Lines();
  Failed("log " + Show(Value(a[0])),
         lines.empty() ? std::string("no lines")
                       : Cat(std::to_string(lines.size()), lines.size() == 1 ? " line" : " lines",
                             ", none containing it (the last: ", Show(Value(lines.back().text)), ")"));
}

void CmdExpectNoLog(ScriptRunner&, CommandArgs a) {
  // A line offends if it contains the text anywhere, and the first such line is the one reported.
  for (const LogLine& line : LogCapture::Lines())
    if (line.text.find(a[0]) != std::string::npos) Failed("no-log " + Show(Value(a[0])), Show(Value(line.text)));
}

void CmdExpectValue(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  const CommandArgs want = a.subspan(1);
  ResolvedField f = ResolvePath(r, path);
  std::string why;
  // Each case returns or throws, so none runs on into the next. The reason in why is used only for
  // Incomparable, where the wanted value is of a kind the field cannot equal.
  switch (CompareValue(f.value, want, why)) {
    case Match::Equal:
      return;
    case Match::Different:
      Failed("value " + path + " " + ShowArgs(want), Show(f.value));
    case Match::Incomparable:
      throw ScriptError("bad argument to expect value: " + path + " cannot equal " + ShowArgs(want) + ": " + why);
  }
}

void CmdExpectNear(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  const double want = NumberArg("expect near", a[1]), tol = NumberArg("expect near", a[2]);
  if (tol < 0) throw ScriptError("bad argument to expect near: a tolerance is 0 or more");
  const ResolvedField f = ResolvePath(r, path);
  const double got = NumberOf(f, path);
  // Written as "not within" so that a NaN fails: any comparison with NaN is false, and a plain
  // greater-than test would let it pass. The bound itself counts as near.
  if (!(std::fabs(got - want) <= tol)) Failed("near " + path + " " + a[1] + " within " + a[2], Show(f.value));
}

void CmdExpectMoved(ScriptRunner& r, CommandArgs a) {
  const std::string& path = a[0];
  const double want = NumberArg("expect moved", a[1]), tol = NumberArg("expect moved", a[2]);
  if (tol < 0) throw ScriptError("bad argument to expect moved: a tolerance is 0 or more");
  // Marks are kept under the path exactly as written, so another spelling of the same object finds
  // no mark.
  auto mark = r.marks.find(path);
  if (mark == r.marks.end()) throw ScriptError("expect moved: " + path + " was never marked (mark " + path + " first)");
  // This is the straight distance from the mark, not the length of the way travelled. From (0, 0,
  // 0) to (3, 0, 4) is 5, and a round trip is 0.
  const float got = glm::distance(mark->second, MarkedPosition(r, path));
  if (!(std::fabs(got - want) <= tol)) Failed("moved " + path + " " + a[1] + " within " + a[2], Show(Value(got)));
}

void CmdExpectCount(ScriptRunner& r, CommandArgs a) {
  const TypeInfo* type = TypeRegistry::Find(a[0]);
  if (!type) throw ScriptError("no component type named " + QuoteArg(a[0]));
  const int wanted = WholeArg("expect count", a[1]);
  int live = 0;
  // Disabled components are left out of the count.
  for (Component* c : r.engine().ComponentsOfType(type->name, false)) live += c->enabled() ? 1 : 0;
  if (live != wanted) Failed("count " + type->name + " " + std::to_string(wanted), std::to_string(live));
}

}  // namespace ds
