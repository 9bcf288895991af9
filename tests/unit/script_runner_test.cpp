// The scenario runner as scripts meet it: the real dinostomp binary run on small scripts against
// the "ScriptTest" scene, checking every exit status and message; plus the tokenizer and the
// field-path resolver called directly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/field_path.h"
#include "app/script_hooks.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/script_values.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "scenes/test_scene.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

// A status of -1 equals none of the expected exit codes, so a run that never started or ended
// abnormally fails the check.
struct RunResult {
  int status = -1;
  std::string output;
};

// Owns a temporary directory for the lifetime of the object. It must outlive each RunBinary call
// that uses its files, since the destructor deletes everything in it.
class ScriptFiles {
 public:
  ScriptFiles() {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a literal.
    std::string pattern = (fs::temp_directory_path() / "ds_script_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~ScriptFiles() {
    // The overload taking an error code reports a failed removal without throwing, which matters
    // inside a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Only builds the name and creates nothing, so it also serves for a file that the binary itself
  // is to create.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is handed out.
    std::ofstream(Path(name)) << text;
    return Path(name);
  }

 private:
  fs::path dir_;
};

// Runs the game binary through the shell and waits for it to finish. Single quotes keep blanks and
// special characters in an argument from being interpreted, which holds as long as the argument
// contains no single quote itself.
RunResult RunBinary(const std::vector<std::string>& args) {
  std::string cmd = DINOSTOMP_BIN;
  for (const auto& a : args) cmd += " '" + a + "'";
  // Folds the error stream into the output, so a check need not know which stream a message went
  // to.
  cmd += " 2>&1";
  RunResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  // The pipe is read until fread returns 0, and only then closed, so long output cannot leave the
  // child blocked on a full pipe or cut short.
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
  const int raw = pclose(pipe);
  // pclose returns a wait status, not an exit code. WEXITSTATUS means something only after a
  // normal exit; anything else is reported as -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// --- every outcome of a single script ------------------------------------------------------------

struct ScriptCase {
  // Becomes part of the test's name, so it must be unique in the list and made of letters, digits
  // and underscores.
  const char* name;
  std::string script;
  // 0 when the script passes, 1 when an expectation fails, 2 when the script itself is wrong.
  int status;
  std::string fragment;  // must appear in the output
};

// Found by GoogleTest through the argument's namespace; without it the parameter would be printed
// as raw bytes when a case is listed or fails.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: files and output are local to the test body, so the cases do not
// depend on one another.
class ScriptOutcome : public testing::TestWithParam<ScriptCase> {};

// The script is stored as t.ds, which is why the expected fragments start with "t.ds:" and a line
// number. The directory in front of that name differs from run to run, so the output is searched
// for the fragment and not compared whole.
TEST_P(ScriptOutcome, ExitsWithTheDocumentedStatusAndMessage) {
  const ScriptCase& c = GetParam();
  ScriptFiles files;
  const std::string path = files.Write("t.ds", c.script);
  const RunResult r = RunBinary({"script", path});
  EXPECT_EQ(r.status, c.status) << r.output;
  EXPECT_NE(r.output.find(c.fragment), std::string::npos) << "wanted: " << c.fragment << "\ngot:\n" << r.output;
  // Exit codes 1 and 2 share the word FAIL in the summary; only the status tells them apart.
  EXPECT_NE(r.output.find((c.status == 0 ? "PASS " : "FAIL ") + path), std::string::npos) << r.output;
}

const std::string kLoad = "load ScriptTest\n";

// FrameCosts adds up at 60 frames a second: click 2, key tap 2, then press, drag and release 1
// each make 7. wait 0.1 adds 6 for 13, wait 0.01 rounds up to 1 for 14, and frames 3 gives 17.
// With the time scale at 0, wait 1 adds 60 frames to unscaled time only: 77/60 is 1.28333, while
// Time.time stays at 17/60, or 0.28333. NthComponent shows that numbering and counting differ:
// with TwinA inactive the count drops to 1, yet TwinB is still reached as ScriptTwin#1.
INSTANTIATE_TEST_SUITE_P(
    Runner, ScriptOutcome,
    testing::Values(
        ScriptCase{
            "Pass",
            kLoad + "expect text Status Ready\nclick OkButton\nexpect text Status \"Ok pressed\"\n"
                    "expect log \"OkButton clicked\"\nclick LockedButton\nexpect text Status \"Ok pressed\"\n"
                    "toggle SoundToggle on\nexpect value SoundToggle.isOn true\nexpect text SoundLabel \"Sound on\"\n"
                    "call ScriptProbe.Add 4\ncall ScriptProbe.Add 3\nexpect value ScriptProbe.count 7\n",
            0, "PASS"},
        // Failed expectations: exit 1, "FILE:LINE: expected ..., got ...".
        ScriptCase{"FailedPref", "prefs set-int coins 40\nexpect pref coins 50\n", 1,
                   "t.ds:2: expected pref coins 50, got 40"},
        ScriptCase{"FailedPrefAbsent", "prefs set-string coins 40\nprefs delete coins\nexpect pref coins 40\n", 1,
                   "t.ds:3: expected pref coins 40, got absent"},
        ScriptCase{"FailedPrefKind", "prefs set-string coins 40\nexpect pref-int coins 40\n", 1,
                   "t.ds:2: expected pref-int coins 40, got \"40\""},
        ScriptCase{"FailedText", kLoad + "expect text Status Done\n", 1,
                   "t.ds:2: expected text Status \"Done\", got \"Ready\""},
        ScriptCase{"FailedTextOfHiddenObject", kLoad + "expect text HiddenLabel secret\n", 1,
                   "t.ds:2: expected text HiddenLabel \"secret\", got HiddenLabel hidden"},
        ScriptCase{"FailedActive", kLoad + "expect active HiddenPanel true\n", 1,
                   "t.ds:2: expected active HiddenPanel true, got false"},
        ScriptCase{"FailedScene", kLoad + "expect scene Startup\n", 1,
                   "t.ds:2: expected scene Startup, got ScriptTest"},
        ScriptCase{"FailedLog", kLoad + "log clear\nexpect log \"scene loaded\"\n", 1,
                   "t.ds:3: expected log \"scene loaded\", got no lines"},
        ScriptCase{"FailedNoLog", kLoad + "expect no-log \"scene loaded\"\n", 1,
                   "t.ds:2: expected no-log \"scene loaded\", got \"script test scene loaded\""},
        ScriptCase{"FailedValue", kLoad + "call ScriptProbe.Add 2\nexpect value ScriptProbe.count 3\n", 1,
                   "t.ds:3: expected value ScriptProbe.count 3, got 2"},
        ScriptCase{"FailedVectorValue", kLoad + "expect value Crate.position \"3 5 1\"\n", 1,
                   "t.ds:2: expected value Crate.position \"3 5 1\", got \"3 5 0\""},
        ScriptCase{"FailedNear", kLoad + "expect near ScriptProbe.speed 2 0.1\n", 1,
                   "t.ds:2: expected near ScriptProbe.speed 2 within 0.1, got 1.5"},
        ScriptCase{"FailedMoved",
                   kLoad + "set ScriptProbe.velocity \"2 0 0\"\nmark Probe\nwait 1\nexpect moved Probe 1 0.1\n", 1,
                   "t.ds:5: expected moved Probe 1 within 0.1, got 2"},
        // Counted components, counts of live ones, set-up places.
        ScriptCase{"NthComponent",
                   kLoad + "expect value ScriptTwin#0.name TwinA\nset ScriptTwin#1.value 5\n"
                           "expect value TwinB:ScriptTwin.value 5\nexpect count ScriptTwin 2\n"
                           "set TwinA.active false\nexpect count ScriptTwin 1\nexpect value ScriptTwin#1.value 5\n"
                           "set ScriptTwin#1.enabled false\nexpect count ScriptTwin 0\n"
                           "place Crate 1 2 3 90\nexpect value Crate.position \"1 2 3\"\n"
                           "expect near Crate.eulerAngles.y 90 0.001\n",
                   0, "PASS"},
        ScriptCase{"FailedCount", kLoad + "expect count ScriptTwin 3\n", 1,
                   "t.ds:2: expected count ScriptTwin 3, got 2"},
        ScriptCase{"NthPastTheLast", kLoad + "expect value ScriptTwin#2.value 0\n", 2,
                   "t.ds:2: ScriptTwin#2.value: ScriptTwin#2: there are 2 live ScriptTwin (#0 to #1)"},
        ScriptCase{"CountOfNoType", kLoad + "expect count Frobnicator 1\n", 2,
                   "t.ds:2: no component type named Frobnicator"},
        ScriptCase{"PlaceANumber", kLoad + "place ScriptProbe.count 1 2 3\n", 2,
                   "t.ds:2: place: ScriptProbe.count holds"},
        // Script errors: exit 2, "FILE:LINE: reason".
        ScriptCase{"UnknownCommand", "frobnicate 3\n", 2, "t.ds:1: unknown command: frobnicate"},
        ScriptCase{"UnknownExpectation", "expect colour Status red\n", 2,
                   "t.ds:1: unknown command: expect colour (expect takes pref"},
        ScriptCase{"BadArgument", "frames soon\n", 2, "t.ds:1: bad argument to frames: soon is not a whole number"},
        ScriptCase{"WrongArgumentCount", "wait\n", 2, "t.ds:1: bad argument: wait takes 1 argument, got 0"},
        ScriptCase{"BadOperationArgument", kLoad + "call ScriptProbe.Add lots\n", 2,
                   "t.ds:2: bad argument to call ScriptProbe.Add: lots is not a whole number"},
        ScriptCase{"WrongOperationArity", kLoad + "call ScriptProbe.Rename\n", 2,
                   "t.ds:2: bad argument: ScriptProbe.Rename takes 1 argument (text), got 0"},
        ScriptCase{"ValueOfTheWrongKind", kLoad + "expect value ScriptProbe.armed yes\n", 2,
                   "t.ds:2: bad argument to expect value: ScriptProbe.armed cannot equal yes"},
        ScriptCase{"ClickNameMatchesNothing", kLoad + "click Nobody\n", 2, "t.ds:2: no active object named Nobody"},
        ScriptCase{"ClickSomethingThatHearsNoTaps", kLoad + "click Hydrant\n", 2,
                   "t.ds:2: Hydrant has no widget and no pointer handler"},
        ScriptCase{"ClickHiddenObject", kLoad + "click HiddenLabel\n", 2, "t.ds:2: no active object named HiddenLabel"},
        ScriptCase{"ExpectTextNameMatchesNothing", kLoad + "expect text Nobody x\n", 2,
                   "t.ds:2: no object named Nobody"},
        ScriptCase{"UnknownScene", "load Nowhere\n", 2, "t.ds:1: no scene named Nowhere"},
        ScriptCase{"PathNobodyAnswers", kLoad + "expect value ScriptProbe.nope 1\n", 2,
                   "t.ds:2: ScriptProbe.nope: nothing on Probe answers nope"},
        ScriptCase{"PathHeadNamesNothing", kLoad + "expect value Nobody.active true\n", 2,
                   "t.ds:2: Nobody.active: no component type, engine value or object is named Nobody"},
        ScriptCase{"AmbiguousType", kLoad + "expect value ScriptTwin.value 1\n", 2,
                   "t.ds:2: ScriptTwin.value: 2 live ScriptTwin components (on TwinA, TwinB)"},
        ScriptCase{"TypeWithNoLiveInstance", "boot\nexpect value ScriptProbe.count 0\n", 2,
                   "t.ds:2: ScriptProbe.count: no live ScriptProbe"},
        ScriptCase{"IndexOutOfRange", kLoad + "expect value ScriptProbe.scores[3] 1\n", 2,
                   "t.ds:2: ScriptProbe.scores[3]: ScriptProbe.scores has 3 entries"},
        ScriptCase{"ReadOnlyField", kLoad + "set ScriptProbe.target Crate\n", 2,
                   "t.ds:2: ScriptProbe.target cannot be set"},
        ScriptCase{"ContactWithoutPlayer", kLoad + "contact Hydrant\n", 2,
                   "t.ds:2: contact needs the player dinosaur, which this scene does not have"},
        ScriptCase{"DragWithoutPress", kLoad + "drag 10 0\n", 2, "t.ds:2: drag needs a press first"},
        ScriptCase{"UnterminatedQuote", "load ScriptTest\nexpect text Status \"Ready\n", 2,
                   "t.ds:2: unterminated quote"},
        ScriptCase{"UnknownEscape", "say \"a \\n b\"\n", 2, "t.ds:1: unknown escape \\n"},
        // Numbers: equal within 1e-4; a float field reads the script's number as a float holds it.
        ScriptCase{"IntFieldComparedToItsLastDigit",
                   kLoad + "set ScriptProbe.count 16777216\nexpect value ScriptProbe.count 16777217\n", 1,
                   "t.ds:3: expected value ScriptProbe.count 16777217, got 16777216"},
        ScriptCase{"NumbersWithinATenThousandth",
                   kLoad + "set ScriptProbe.speed 12345.678\nexpect value ScriptProbe.speed 12345.678\n"
                           "set ScriptProbe.count 7\nexpect value ScriptProbe.count 7.00009\n"
                           "expect value ScriptProbe.count 6.99991\nexpect value Crate.position \"3 5.00009 0\"\n",
                   0, "PASS"},
        // Failures and dumps print every digit that tells a number apart, and no more.
        ScriptCase{"FailureShowsAFloatWithAllItsDigits",
                   kLoad + "set ScriptProbe.speed 1.2345678\nexpect value ScriptProbe.speed 1.5\n", 1,
                   "t.ds:3: expected value ScriptProbe.speed 1.5, got 1.2345678"},
        ScriptCase{"FailureShowsAVectorWithAllItsDigits",
                   kLoad + "set Crate.position \"3 5.0000005 -2147483520\"\nexpect value Crate.position \"3 5 0\"\n", 1,
                   "t.ds:3: expected value Crate.position \"3 5 0\", got \"3 5.0000005 -2147483520\""},
        ScriptCase{"NearFailureShowsAllTheDigits",
                   kLoad + "set ScriptProbe.speed 1.2345678\nexpect near ScriptProbe.speed 2 0.1\n", 1,
                   "t.ds:3: expected near ScriptProbe.speed 2 within 0.1, got 1.2345678"},
        ScriptCase{"DumpShowsAFloatWithItsOwnDigits", kLoad + "set ScriptProbe.speed 0.1\ndump ScriptProbe.speed\n",
                   0, "0.1\nPASS"},
        // Axes: only the ones the input system holds.
        ScriptCase{"AxisNameThatIsNoAxis", "axis Horizonal 1\n", 2,
                   "t.ds:1: bad argument to axis: no axis is named Horizonal (the axes are Horizontal and Vertical)"},
        ScriptCase{"AxisThatFollowsThePointer", "axis \"Mouse X\" 1\n", 2,
                   "t.ds:1: bad argument to axis: \"Mouse X\" follows the pointer and cannot be held"},
        // A current-instance field reads as a static of its type; empty, it is not showing.
        ScriptCase{"CurrentInstanceReadsAsAField",
                   kLoad + "expect value ScriptProbe.current Probe\nexpect value ScriptProbe.current.name Probe\n"
                           "expect value ScriptProbe.current.active true\nexpect value ScriptProbe.current.count 0\n"
                           "set Probe.active false\nexpect value ScriptProbe.current.active false\n",
                   0, "PASS"},
        ScriptCase{"EmptyCurrentInstanceIsNotShowing",
                   "boot\nexpect value ScriptProbe.current null\nexpect value ScriptProbe.current.active false\n", 0,
                   "PASS"},
        ScriptCase{"EmptyCurrentInstanceHasNothingElse", "boot\nexpect value ScriptProbe.current.name Probe\n", 2,
                   "t.ds:2: ScriptProbe.current.name: ScriptProbe.current is null, so it has no name"},
        // Quoted arguments keep blanks, \" and \\ exactly, both ways.
        ScriptCase{"QuotedArgumentsRoundTrip",
                   kLoad + "call ScriptProbe.Rename \"say \\\"hi\\\" \\\\ bye\"\n"
                           "expect text ProbeLabel \"say \\\"hi\\\" \\\\ bye\"\n"
                           "expect value ScriptProbe.title \"say \\\"hi\\\" \\\\ bye\"\n",
                   0, "PASS"},
        ScriptCase{"QuotedArgumentsShownAsWritten",
                   kLoad + "call ScriptProbe.Rename \"say \\\"hi\\\" \\\\ bye\"\nexpect value ScriptProbe.title x\n", 1,
                   "expected value ScriptProbe.title x, got \"say \\\"hi\\\" \\\\ bye\""},
        // Line numbers count comments and blank lines; '#' inside an argument is not a comment.
        ScriptCase{"CommentsAndBlankLines",
                   "\n# a comment\n\n   # an indented one\nload ScriptTest   # trailing\n"
                   "expect text PanelTitle <color=#FFCC00>Settings</color>\n\nfrobnicate\n",
                   2, "t.ds:8: unknown command: frobnicate"},
        // The documented frame costs: click and key tap take two frames, wait rounds up to frames.
        ScriptCase{"FrameCosts",
                   kLoad + "expect value Time.frameCount 0\nclick OkButton\nexpect value Time.frameCount 2\n"
                           "key tap space\nexpect value Time.frameCount 4\npress DragPad\ndrag 5 0\nrelease\n"
                           "expect value Time.frameCount 7\nwait 0.1\nexpect value Time.frameCount 13\n"
                           "wait 0.01\nexpect value Time.frameCount 14\nframes 3\nexpect value Time.frameCount 17\n"
                           "set Time.timeScale 0\nwait 1\nexpect near Time.unscaledTime 1.28333 0.001\n"
                           "expect near Time.time 0.28333 0.001\n",
                   0, "PASS"}),
    [](const testing::TestParamInfo<ScriptCase>& p) { return std::string(p.param.name); });

// --- several files -------------------------------------------------------------------------------

TEST(ScriptFilesRun, OverallStatusIsTheWorstAndEachFileIsSummarised) {
  ScriptFiles files;
  const std::string pass = files.Write("pass.ds", "frames 1\n");
  // Nothing sets coins, so this is a failed expectation and worth 1, whereas the unknown command
  // in the next file is a script error and worth 2.
  const std::string fail = files.Write("fail.ds", "expect pref coins 1\n");
  const std::string error = files.Write("error.ds", "frobnicate\n");

  RunResult r = RunBinary({"script", pass, fail});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("PASS " + pass), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FAIL " + fail), std::string::npos) << r.output;

  // The error comes first and a milder failure last, so a result of 2 shows that the worst status
  // is kept, not the latest, and that the later files still run.
  r = RunBinary({"script", error, pass, fail});
  EXPECT_EQ(r.status, 2) << r.output;
  const auto e = r.output.find("FAIL " + error), p = r.output.find("PASS " + pass), f = r.output.find("FAIL " + fail);
  // npos is the largest possible position, so a missing summary could slip through the order
  // checks below if it were not ruled out first.
  ASSERT_NE(e, std::string::npos);
  ASSERT_NE(p, std::string::npos);
  ASSERT_NE(f, std::string::npos);
  EXPECT_LT(e, p);
  EXPECT_LT(p, f);
}

TEST(ScriptFilesRun, EachFileStartsFromFreshStaticsAndFreshPrefs) {
  // Both files go to one RunBinary call on purpose. Separate calls would start separate processes,
  // and the statics would be fresh without the runner doing anything.
  ScriptFiles files;
  // ScriptProbe.launches counts wakes per process; prefs written by the first must not reach the second.
  const std::string first = files.Write("first.ds",
                                        "load ScriptTest\nexpect value ScriptProbe.launches 1\n"
                                        "prefs set-int coins 9\nnet off\n");
  // Had the first file's statics carried over, launches would read 2 here.
  const std::string second = files.Write("second.ds",
                                         "load ScriptTest\nexpect value ScriptProbe.launches 1\n"
                                         "expect pref coins absent\n");
  const RunResult r = RunBinary({"script", first, second});
  EXPECT_EQ(r.status, 0) << r.output;
}

// No line of the file was ever read, so the message carries line number 0. It counts as a script
// error, exit 2, and not as a failed expectation.
TEST(ScriptFilesRun, UnreadableFileIsAScriptError) {
  const RunResult r = RunBinary({"script", "/nonexistent/dir/missing.ds"});
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("/nonexistent/dir/missing.ds:0: cannot open the file"), std::string::npos) << r.output;
}

TEST(ScriptFilesRun, NarrationShowsCommandsAndLogLines) {
  ScriptFiles files;
  const std::string path = files.Write("n.ds", "load ScriptTest\nclick OkButton\n");
  const RunResult r = RunBinary({"script", "--narrate", path});
  EXPECT_EQ(r.status, 0) << r.output;
  // The 2 is the command's line number in n.ds. The command has to be shown before the log line it
  // causes.
  const auto command = r.output.find("2  click OkButton"), line = r.output.find("log: OkButton clicked");
  ASSERT_NE(command, std::string::npos) << r.output;
  ASSERT_NE(line, std::string::npos) << r.output;
  EXPECT_LT(command, line);
}

TEST(ScriptFilesRun, SavedKeysGoToTheFileTheCommandLineNames) {
  ScriptFiles files;
  // Only the name is made here; the file comes into being when a script in the binary opens it.
  const std::string store = files.Path("prefs.sqlite");
  const std::string write = files.Write("w.ds", "prefs open\nprefs set-int coins 77\n");
  // The key is expected to be absent at first, because a script does not start on the named file.
  // Only after its own prefs open does it see the 77 that w.ds stored.
  const std::string read = files.Write("r.ds", "expect pref coins absent\nprefs open\nexpect pref-int coins 77\n");
  // --prefs and its file stand in front of the script command, and both scripts share that one
  // setting.
  const RunResult r = RunBinary({"--prefs", store, "script", write, read});
  EXPECT_EQ(r.status, 0) << r.output;
}

// --- the tokenizer -------------------------------------------------------------------------------

TEST(TokenizeLine, SplitsOnBlanksAndReadsQuotesEscapesAndComments) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  // Quotes may open in the middle of a word and join what they enclose to it, so a"b c"d is the
  // single argument ab cd. A # inside a word is kept, as in the colour tags, while one that
  // follows a blank starts a comment. Backslashes outside quotes are plain characters, and ""
  // yields an empty argument, not none.
  const Case cases[] = {
      {"click OkButton", {"click", "OkButton"}},
      {"  \tframes   3  ", {"frames", "3"}},
      {"say \"two words\" three", {"say", "two words", "three"}},
      {R"(say "a \"q\" and \\")", {"say", R"(a "q" and \)"}},
      {"say \"\"", {"say", ""}},
      {"say a\"b c\"d", {"say", "ab cd"}},
      {"expect text T <color=#FF0000>5</color> # the label", {"expect", "text", "T", "<color=#FF0000>5</color>"}},
      {"say \"# not a comment\"", {"say", "# not a comment"}},
      {"# only a comment", {}},
      {"path C:\\dir", {"path", "C:\\dir"}},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that arguments or an error from one line cannot pass for the
    // result of the next.
    std::vector<std::string> args;
    std::string error;
    EXPECT_TRUE(TokenizeLine(c.line, args, error)) << c.line << ": " << error;
    EXPECT_EQ(args, c.args) << c.line;
  }
  // The three refusals are a quote never closed, an escape other than \" or \\, and a backslash as
  // the last character with nothing left to escape.
  for (const char* bad : {"say \"open", "say \"bad \\t escape\"", "say \"ends in \\"}) {
    std::vector<std::string> args;
    std::string error;
    EXPECT_FALSE(TokenizeLine(bad, args, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Checks that QuoteArg and TokenizeLine are inverses. The awkward inputs are those that would be
// lost if written bare: an empty argument would vanish, and #hash would turn into a comment.
TEST(TokenizeLine, QuoteArgReadsBackUnchanged) {
  for (std::string arg : {"plain", "two words", "", "#hash", "q\"uote", "back\\slash \"mixed\""}) {
    std::vector<std::string> args;
    std::string error;
    ASSERT_TRUE(TokenizeLine("say " + QuoteArg(arg), args, error)) << arg;
    // Exactly two, the word say and the argument. More would mean it was split at a blank, and the
    // size must be known before args[1] is read.
    ASSERT_EQ(args.size(), 2u) << arg;
    EXPECT_EQ(args[1], arg);
  }
}

// --- values, in process ------------------------------------------------------------------------

TEST(ScriptValues, NumbersAreEqualWithinATenThousandthAtTheFieldsPrecision) {
  struct Case {
    // The C++ type picked here is part of the case: int, double and float values are compared at
    // different precision.
    Value got;
    const char* written;
    bool equal;
  };
  // The limit is 0.0001: 3 against 3.00009 is equal, 3 against 3.00011 is not. 16777217 is 2^24 +
  // 1, which a float cannot hold and rounds to 16777216, so it equals the float but differs from
  // the int and the double by a full 1.
  const Case cases[] = {
      {Value(16777216), "16777217", false},
      {Value(16777216.0), "16777217", false},
      {Value(0.1), "0.10011", false},
      {Value(3), "3.00009", true},
      {Value(3), "3.00011", false},
      {Value(12345.678), "12345.678", true},
      // A float field cannot hold the difference, so the written number is read as a float.
      {Value(12345.678f), "12345.678", true},
      {Value(16777216.0f), "16777217", true},
      {Value(0.1f), "0.1002", false},
      {Value(Vector3{1, 2, 3}), "1 2 3.00009", true},
      {Value(Vector3{1, 2, 3}), "1 2 3.0002", false},
  };
  for (const Case& c : cases) {
    std::string why;
    // A vector is passed as one argument with blanks inside, the way a quoted argument arrives
    // from a script line.
    const std::vector<std::string> written{c.written};
    EXPECT_EQ(CompareValue(c.got, written, why), c.equal ? Match::Equal : Match::Different)
        << Show(c.got) << " against " << c.written;
  }
}

// The shown text must be short, as in 0.1 for a float, and still lead back to the same number. The
// first check covers the form, the second the way back.
TEST(ScriptValues, NumbersShowEveryDigitThatTellsThemApart) {
  struct Case {
    Value value;
    const char* shown;
  };
  // Vectors and lists contain blanks, so they come out in quotes and can be pasted into a script
  // as one argument. Large floats are written out in full, with no exponent.
  const Case cases[] = {
      {Value(-2147483647), "-2147483647"},
      {Value(-2147483520.0f), "-2147483520"},
      {Value(120.0f), "120"},
      {Value(0.1f), "0.1"},
      {Value(1.2345678f), "1.2345678"},
      {Value(1.0 / 3), "0.3333333333333333"},
      {Value(Vector3{3, 5.0000005f, -0.25f}), "\"3 5.0000005 -0.25\""},
      {Value(Value::List{Value(0.1f), Value(7), Value("x")}), "\"[0.1, 7, x]\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.value), c.shown);
    // What is shown reads back as the same number.
    if (c.value.isNumber()) {
      std::string why;
      const std::vector<std::string> shown{Show(c.value)};
      EXPECT_EQ(CompareValue(c.value, shown, why), Match::Equal) << c.shown;
    }
  }
}

// --- the resolver, in process --------------------------------------------------------------------

class FieldPathTest : public testing::Test {
 protected:
  // The scenes have to be registered before one can be loaded by name. LoadScene only requests the
  // change; ApplyPendingLoad carries it out at once, so the tests start in a loaded scene without
  // having run a frame.
  FieldPathTest() {
    EventSystem::Ensure(engine);
    RegisterTestScenes(engine);
    engine.LoadScene("ScriptTest");
    engine.ApplyPendingLoad();
  }
  // Drops the setter and keeps the value. A path that cannot be resolved throws FieldPathError
  // from here.
  Value Read(const std::string& path) { return ResolveFieldPath(engine, path).value; }
  // Each test gets its own fixture object and so its own engine, which means objects changed or
  // destroyed in one test are intact in the next.
  Engine engine;
};

// Writes through resolved paths, then looks at the objects directly and not through the resolver,
// so a mistake shared by reading and writing could not hide.
TEST_F(FieldPathTest, WritesGoThroughTheSameSteps) {
  auto set = [&](const std::string& path, Value v) {
    auto f = ResolveFieldPath(engine, path);
    // A path that can only be read has no setter, so this is checked before the call. A failed
    // ASSERT leaves only the lambda, and the remaining writes still run.
    ASSERT_TRUE(f.set) << path;
    EXPECT_TRUE(f.set(v)) << path;
  };
  set("ScriptProbe.count", 12);
  set("Probe:ScriptProbe.title", std::string("named"));
  set("ScriptProbe.label", std::string("via the label"));  // a label field reads and writes as its text
  set("Crate.position.y", 9.0);                            // one component of a vector
  set("Panel.active", false);
  EXPECT_EQ(engine.Find("Probe")->GetComponent<ScriptProbe>()->count, 12);
  EXPECT_EQ(ScriptProbe::current->title, "named");
  EXPECT_EQ(engine.Find("ProbeLabel")->GetComponent<Text>()->text, "via the label");
  // Only y was written: x keeps 3 and z keeps 0, so setting one component must not disturb the
  // others.
  EXPECT_EQ(engine.Find("Crate")->transform.position(), Vector3(3, 9, 0));
  // Find passes over inactive objects, so a null result is the sign that the panel was switched
  // off.
  EXPECT_EQ(engine.Find("Panel"), nullptr);
  // A value of the wrong kind is refused, not coerced.
  EXPECT_FALSE(ResolveFieldPath(engine, "ScriptProbe.count").set(std::string("ten")));
}

TEST_F(FieldPathTest, ComponentStepsFallBackToTheirObjectAndStaticsNeedNoInstance) {
  EXPECT_EQ(std::get<std::string>(Read("ScriptProbe.name").v), "Probe");  // built-in of the probe's object
  EXPECT_EQ(std::get<GameObject*>(Read("ScriptProbe.target").v), engine.Find("Crate"));
  // By default a label field reads as its text; Reading::Raw gives the component itself, which is
  // needed to compare identity.
  EXPECT_EQ(std::get<Component*>(ResolveFieldPath(engine, "ScriptProbe.label", Reading::Raw).value.v),
            engine.Find("ProbeLabel")->GetComponent<Text>());
  // The path steps through a reference, from the probe to the camera it points at, and then reads
  // a field of that camera.
  EXPECT_DOUBLE_EQ(Read("ScriptProbe.viewCamera.orthographicSize").number(), 6.5);

  // Remembered and not assumed to be 1, because the static goes on counting across the tests that
  // share this process.
  const int launches = ScriptProbe::launches;
  engine.Destroy(engine.Find("Probe"));
  // Runs one frame so that the destruction has taken effect before the paths are read again.
  engine.Frame(1.0 / 60);
  // The static still answers with no probe alive, while count belongs to an instance and has to
  // throw.
  EXPECT_EQ(Read("ScriptProbe.launches").number(), launches);
  EXPECT_THROW(Read("ScriptProbe.count"), FieldPathError);
}

// --- contacts, with a player body lent through the hook ---------------------------------------

TEST(ScriptContact, ReachesTheNearestTaggedObjectAtTheNextPhysicsStep) {
  std::unique_ptr<PrefsStore> prefs;  // outlives the engine, as in the real run
  {
    Engine engine;
    EventSystem::Ensure(engine);
    RegisterTestScenes(engine);
    std::ostringstream out;
    ScriptRunner runner(engine, prefs, {}, out);
    // The scene is loaded in a run of its own because the player object has to be added to the
    // loaded scene afterwards. The second Run works on the same engine and does not load again.
    ASSERT_EQ(runner.Run("setup", "load ScriptTest\n"), 0) << out.str();

    GameObject* dino = engine.CreateObject("Dino");
    // The test scene has no player dinosaur, and contact refuses to work without one. The hook
    // supplies this plain object in its place, as a bare pointer that is good only while the
    // engine lives.
    ScriptHooks::playerBody = [dino] { return dino; };
    // contact looks for a tag and takes the nearest match, so FarHydrant stays at 0 bumps;
    // contact-object names its object directly. One frame is enough to deliver a queued contact,
    // and the later contact with FarHydrant must leave Hydrant at 1.
    const char* script =
        "contact Hydrant\n"
        "expect value Hydrant:ScriptBump.bumps 0\n"  // queued, not yet delivered
        "frames 1\n"
        "expect value Hydrant:ScriptBump.bumps 1\n"
        "expect value Hydrant:ScriptBump.lastBy Dino\n"
        "expect value FarHydrant:ScriptBump.bumps 0\n"
        "contact-object FarHydrant\n"
        "frames 1\n"
        "expect value FarHydrant:ScriptBump.bumps 1\n"
        "expect value Hydrant:ScriptBump.bumps 1\n"
        "contact Nothing\n";
    EXPECT_EQ(runner.Run("contact.ds", script), 2) << out.str();
    EXPECT_NE(out.str().find("contact.ds:11: no active object is tagged Nothing"), std::string::npos) << out.str();
    // The hook is static and holds a pointer to dino, so it is cleared before the engine that owns
    // the object goes away.
    ScriptHooks::playerBody = nullptr;
  }
  // Puts PlayerPrefs back on its fallback while prefs is still alive, so no later test can reach a
  // store that is gone.
  PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace ds
