// `dinostomp play`: the real binary plays a level with its bot, on fresh progress and on a saved
// progress file, and what it prints agrees with what the game saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/prefs_store.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

// Outcome of one run of the binary. The status stays -1 when the pipe could not be opened or the
// shell did not exit normally, so a check for 0 fails in those cases too.
struct Played {
  int status = -1;
  std::string output;
};

// Runs the command through the shell and blocks until it ends. The arguments are pasted in
// unescaped, so callers put single quotes around file paths. Error output is merged into the
// captured text, which the tests print when a check fails.
Played Play(const std::string& args) {
  const std::string cmd = std::string(DINOSTOMP_BIN) + " play " + args + " 2>&1";
  Played p;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return p;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) p.output.append(buf.data(), n);
  // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
  // this waits for it. The value is a wait status, not an exit code, and must be unpacked.
  const int raw = pclose(pipe);
  p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return p;
}

// Takes the first match only. Without a pay line it returns -1, which cannot be confused with a
// pay of 0.
int CoinsPaid(const std::string& output) {
  std::smatch m;
  return std::regex_search(output, m, std::regex("Coins paid: (\\d+)")) ? std::stoi(m[1]) : -1;
}

TEST(PlayCommand, TheBotCompletesADamageLevelNarratingTargetsHitsAndPay) {
  const Played p = Play("--level 4");
  ASSERT_EQ(p.status, 0) << p.output;
  EXPECT_NE(p.output.find("Level 4: 120 s, target count 5"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("Crush 4 oil tankers"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("a damage score of 500"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("hit OilTanker"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("Target   4 / 5"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("level complete"), std::string::npos) << p.output;
  // 4 x 300 plus half of at least 500 damage.
  EXPECT_GE(CoinsPaid(p.output), 1450) << p.output;
}

TEST(PlayCommand, PlaysOnSavedProgressAndKeepsWhatItPaid) {
  // The process id keeps test processes running at the same time off each other's file. A leftover
  // under the same name is removed first, because the first run must start with 0 coins.
  const fs::path file = fs::temp_directory_path() / std::string("ds_play_").append(std::to_string(::getpid())).append(".sqlite");
  fs::remove(file);
  const Played first = Play("--prefs '" + file.string() + "' --level 1");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("on the progress in " + file.string() + " (0 coins, levels 1 to 1 unlocked)"),
            std::string::npos)
      << first.output;
  const int paid = CoinsPaid(first.output);
  {
    // The inner block closes this connection before the second run opens the same file.
    auto saved = PrefsStore::Open(file.string());
    EXPECT_EQ(saved->GetInt(MyGameprefs::Coinns), paid);
    EXPECT_EQ(saved->GetInt(MyGameprefs::UnLckLevels1), 2);
    EXPECT_EQ(saved->GetInt(MyGameprefs::ShowControls), 1);
  }
  // The second run starts from there: level 2 is unlocked and no control panel is offered.
  const Played second = Play("--prefs '" + file.string() + "' --level 2");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find(std::string("(").append(std::to_string(paid)).append(" coins, levels 1 to 2 unlocked)")), std::string::npos)
      << second.output;
  EXPECT_EQ(second.output.find("control panel shown"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("Unlocked up to level 3"), std::string::npos) << second.output;
  fs::remove(file);
  // SQLite may leave these companions beside the database in WAL mode; removing one that does not
  // exist is no error.
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
}

// The city's life draws on the one random generator: a seed repeats a run hit for hit, another
// seed plays it differently.
TEST(PlayCommand, TheSameSeedRepeatsEveryHitAndAnotherSeedDiffers) {
  // Collects one line per " hit ", from nine characters before it to the end of its line, so at
  // least nine characters must precede each match. With a match at 50 and the newline at 70, it
  // takes 29 characters, 41 to 69.
  auto hits = [](const Played& p) {
    std::string out;
    for (std::size_t at = p.output.find(" hit "); at != std::string::npos; at = p.output.find(" hit ", at + 1))
      out += p.output.substr(at - 9, p.output.find('\n', at) - at + 9) + "\n";
    return out;
  };
  const Played first = Play("--level 8 --seed 7"), again = Play("--level 8 --seed 7"), other = Play("--level 8 --seed 8");
  ASSERT_EQ(first.status, 0) << first.output;
  // Without this, two runs with no hits at all would compare as equal.
  ASSERT_FALSE(hits(first).empty()) << first.output;
  EXPECT_EQ(hits(first), hits(again));
  EXPECT_NE(hits(first), hits(other));
}

// Level 3 is asked for on fresh progress, where only level 1 is open, so the run must fall back to
// level 1.
TEST(PlayCommand, FromTheMenuAsAPlayerWouldThroughTheGiftAndThePages) {
  const fs::path file =
      fs::temp_directory_path() / std::string("ds_menu_play_").append(std::to_string(::getpid())).append(".sqlite");
  fs::remove(file);
  const Played p = Play("--prefs '" + file.string() + "' --from-menu --level 3");
  ASSERT_EQ(p.status, 0) << p.output;
  // Each text is searched for on its own, so their order in the output is not checked.
  for (const char* line : {"first launch: the welcome gift claimed, 2500 coins", "the menu opens after 8.0 s",
                           "dinosaur page: Rex selected", "level 3 is still locked; playing level 1",
                           "level selection: level 1", "Level 1: 120 s", "level complete"})
    EXPECT_NE(p.output.find(line), std::string::npos) << line << "\n" << p.output;
  const int paid = CoinsPaid(p.output);
  {
    auto saved = PrefsStore::Open(file.string());
    // The gift and the level's pay add up: a pay of 1000 would leave 3500 coins.
    EXPECT_EQ(saved->GetInt(MyGameprefs::Coinns), 2500 + paid);
    EXPECT_EQ(saved->GetInt(MyGameprefs::UnLckLevels1), 2);
    EXPECT_EQ(saved->GetInt(MyGameprefs::SelectedDino), 0);
    EXPECT_EQ(saved->GetInt("SessionCount"), 1);
  }
  // A later launch: no gift, and level 2 is open now.
  const Played again = Play("--prefs '" + file.string() + "' --from-menu --level 2");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(again.output.find("welcome gift"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("level selection: level 2"), std::string::npos) << again.output;
  fs::remove(file);
  fs::remove(file.string() + "-wal");
  fs::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace ds
