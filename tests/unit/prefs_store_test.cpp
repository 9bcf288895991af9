#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs_store.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

/// A fresh directory under the system temp dir, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/// The first error line that mentions `fragment`, if any.
std::optional<std::string> ErrorLineWith(const std::string& fragment) {
  for (const LogLine& line : LogCapture::Lines())
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) return line.text;
  return std::nullopt;
}

bool AnyErrorLine() {
  for (const LogLine& line : LogCapture::Lines())
    if (line.level == LogLevel::Error) return true;
  return false;
}

/// Runs raw SQL against a file, for building databases the store did not write.
void RawSql(const std::string& path, const std::string& sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

/// A real store with enough rows to span many pages, closed so that all of it is in the file.
void WriteBigStore(const std::string& path) {
  auto store = PrefsStore::Open(path);
  for (int i = 0; i < 1500; ++i) store->SetString("key" + std::to_string(i), std::string(80, 'a' + i % 26));
}

// The operations against both kinds of store: what a key holds, what absent keys and the wrong
// kind read as, and that a write of one kind replaces the other.
class PrefsSemantics : public testing::TestWithParam<bool> {};

TEST_P(PrefsSemantics, KindsAreKeptApart) {
  TempDir dir;
  auto store = GetParam() ? PrefsStore::Open(dir.File("prefs.sqlite")) : PrefsStore::OpenInMemory();
  LogCapture::Clear();

  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  EXPECT_EQ(store->GetString("coins"), "");
  EXPECT_EQ(store->GetString("coins", "none"), "none");

  store->SetInt("coins", 5);
  EXPECT_TRUE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins", 7), 5);
  EXPECT_EQ(store->GetString("coins"), "");
  EXPECT_EQ(store->GetString("coins", "none"), "none");

  // A string that looks like a number stays a string, and replaces the int.
  store->SetString("coins", "12");
  EXPECT_EQ(store->GetString("coins"), "12");
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  store->SetInt("coins", -3);
  EXPECT_EQ(store->GetInt("coins"), -3);
  EXPECT_EQ(store->GetString("coins", "none"), "none");

  store->SetInt("max", INT_MAX);
  store->SetInt("min", INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);

  // An empty string is a value, not an absence, and keys and values are taken byte for byte.
  store->SetString("dino3", std::string_view{});
  EXPECT_TRUE(store->HasKey("dino3"));
  EXPECT_EQ(store->GetString("dino3", "none"), "");
  store->SetInt(std::string_view{}, 9);
  EXPECT_EQ(store->GetInt(""), 9);
  const std::string odd("a\0b\xc3\xa9", 5);
  store->SetString(odd, odd);
  EXPECT_EQ(store->GetString(odd), odd);
  EXPECT_FALSE(store->HasKey("a"));

  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_TRUE(store->HasKey("max"));
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("max"));
  EXPECT_FALSE(store->HasKey(odd));

  EXPECT_FALSE(AnyErrorLine());
}

// Records: numbered per area from 1, listed by number, replaced only where they exist, JSON only,
// and gone with DeleteAll like the keys.
TEST_P(PrefsSemantics, RecordsAreNumberedPerAreaAndReplacedInPlace) {
  TempDir dir;
  auto store = GetParam() ? PrefsStore::Open(dir.File("prefs.sqlite")) : PrefsStore::OpenInMemory();
  LogCapture::Clear();

  EXPECT_TRUE(store->Records("push").empty());
  EXPECT_EQ(store->AddRecord("push", R"({"n":1})"), 1);
  EXPECT_EQ(store->AddRecord("push", R"({"n":2})"), 2);
  EXPECT_EQ(store->AddRecord("games.scores", R"({"n":3})"), 1);
  EXPECT_TRUE(store->PutRecord("push", 1, R"({"n":"one"})"));
  const std::vector<PrefsStore::Record> push = store->Records("push");
  ASSERT_EQ(push.size(), 2u);
  EXPECT_EQ(push[0].id, 1);
  EXPECT_EQ(push[0].json, R"({"n":"one"})");
  EXPECT_EQ(push[1].id, 2);
  EXPECT_EQ(push[1].json, R"({"n":2})");
  ASSERT_EQ(store->Records("games.scores").size(), 1u);
  EXPECT_FALSE(AnyErrorLine());

  // Refused, each with an error line, leaving what is there as it was.
  EXPECT_EQ(store->AddRecord("push", "{not json"), 0);
  EXPECT_TRUE(ErrorLineWith("\"push\"").has_value());
  LogCapture::Clear();
  EXPECT_FALSE(store->PutRecord("push", 7, "{}"));
  EXPECT_TRUE(ErrorLineWith("\"push\"").has_value());
  EXPECT_FALSE(store->PutRecord("push", 2, "[1,"));
  EXPECT_EQ(store->Records("push").size(), 2u);
  EXPECT_EQ(store->Records("push")[1].json, R"({"n":2})");

  store->SetInt("coins", 5);
  store->DeleteAll();
  EXPECT_TRUE(store->Records("push").empty());
  EXPECT_TRUE(store->Records("games.scores").empty());
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->AddRecord("push", "{}"), 1);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsSemantics, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "File" : "InMemory"; });

TEST(PrefsStore, KeepsValuesAcrossReopenAndMakesItsFolder) {
  TempDir dir;
  const std::string path = dir.File("deep/er/prefs.sqlite");
  LogCapture::Clear();
  {
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->Path(), path);
    store->SetInt("UnLckLevels1E", 4);
    store->SetString("dino2", "true");
    store->SetInt("coins", 100);
    store->SetInt("coins", 250);
  }
  auto store = PrefsStore::Open(path);
  EXPECT_EQ(store->Path(), path);
  EXPECT_EQ(store->GetInt("UnLckLevels1E"), 4);
  EXPECT_EQ(store->GetString("dino2"), "true");
  EXPECT_EQ(store->GetInt("coins"), 250);
  EXPECT_FALSE(store->HasKey("dino3"));
  EXPECT_FALSE(AnyErrorLine());

  // A zero-length file (a crash right after creating it) is a new store, not a damaged one.
  const std::string empty = dir.File("empty.sqlite");
  WriteBytes(empty, "");
  auto fresh = PrefsStore::Open(empty);
  fresh->SetInt("coins", 1);
  EXPECT_EQ(fresh->GetInt("coins"), 1);
  EXPECT_EQ(fresh->Path(), empty);
  EXPECT_FALSE(AnyErrorLine());
}

// Reads what a child reported through the pipe, until `want` reports or end of file.
void ReadReports(int fd, std::vector<int>* reports, std::string* pending, size_t want) {
  while (reports->size() < want) {
    pollfd p{fd, POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 20000), 0) << "the writer went quiet";
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    ASSERT_GE(n, 0);
    if (n == 0) return;
    pending->append(buf, static_cast<size_t>(n));
    while (pending->size() >= sizeof(int)) {
      int value;
      std::memcpy(&value, pending->data(), sizeof value);
      reports->push_back(value);
      pending->erase(0, sizeof value);
    }
  }
}

// A writer is killed with SIGKILL in the middle of writing, three times over on the same file
// (so later rounds also open a file left behind by a kill). Every write it had reported done
// must be there afterwards, in order: the counter is written after each iteration's own key.
TEST(PrefsStore, EveryAcknowledgedWriteSurvivesAKill) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  const size_t killAfter[] = {40, 113, 7};
  std::vector<std::vector<int>> reported(std::size(killAfter));

  for (size_t round = 0; round < std::size(killAfter); ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = PrefsStore::Open(path);
      for (int i = 0;; ++i) {
        store->SetInt("r" + std::to_string(round) + "-" + std::to_string(i), i);
        store->SetInt("counter", static_cast<int>(round) * 1000000 + i);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
      }
    }
    close(fds[1]);
    std::string pending;
    ReadReports(fds[0], &reported[round], &pending, killAfter[round]);
    kill(pid, SIGKILL);
    ReadReports(fds[0], &reported[round], &pending, SIZE_MAX);  // what it managed before dying
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own: " << status;
    ASSERT_GE(reported[round].size(), killAfter[round]);
  }

  LogCapture::Clear();
  auto store = PrefsStore::Open(path);
  EXPECT_FALSE(AnyErrorLine()) << "a killed writer's file must open cleanly";
  for (size_t round = 0; round < reported.size(); ++round) {
    for (int i : reported[round]) {
      std::string key = "r";
      key.append(std::to_string(round)).append("-").append(std::to_string(i));
      ASSERT_EQ(store->GetInt(key, -1), i) << key;
    }
  }
  const int lastRound = static_cast<int>(reported.size()) - 1;
  const int last = reported.back().back();
  const int counter = store->GetInt("counter", -1) - lastRound * 1000000;
  // The kill may land between the counter write and its report, never before an earlier write.
  EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last report " << last;
  EXPECT_TRUE(store->HasKey("r" + std::to_string(lastRound) + "-" + std::to_string(counter)));
}

/// Files named "<name>.damaged-..." in `dir`, without the companions that moved with them.
std::vector<std::string> AsideFiles(const fs::path& dir, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string file = entry.path().filename().string();
    if (file.rfind(name + ".damaged-", 0) != 0) continue;
    if (file.ends_with("-wal") || file.ends_with("-shm") || file.ends_with("-journal")) continue;
    found.push_back(entry.path().string());
  }
  return found;
}

TEST(PrefsStore, DamagedOrForeignFilesAreMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // part of the error line
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::string& path) {
         std::string junk;
         for (int i = 0; i < 3000; ++i) junk += static_cast<char>('!' + (i * 7919) % 90);
         WriteBytes(path, junk);
       },
       "not a database"},
      {"truncated store",
       [](const std::string& path) {
         WriteBigStore(path);
         fs::resize_file(path, fs::file_size(path) / 3);
       },
       "malformed"},
      {"store with overwritten pages",
       [](const std::string& path) {
         WriteBigStore(path);
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 12u * 4096);
         for (size_t i = 5 * 4096; i < 8 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
         WriteBytes(path, bytes);
       },
       "integrity"},
      {"another program's database, with a pending -wal",
       [](const std::string& path) {
         RawSql(path,
                "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3);",
                /*keepWal=*/true);
         ASSERT_TRUE(fs::exists(path + "-wal"));
       },
       "another program"},
      {"our store with a changed table",
       [](const std::string& path) {
         PrefsStore::Open(path)->SetInt("coins", 5);
         RawSql(path, "ALTER TABLE prefs ADD COLUMN extra TEXT");
       },
       "unexpected tables"},
      {"a directory",
       [](const std::string& path) {
         fs::create_directory(path);
         WriteBytes(path + "/inside", "kept");
       },
       "not a regular file"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    c.make(path);
    const bool isDir = fs::is_directory(path);
    const std::string before = isDir ? "" : ReadBytes(path);
    const std::string walBefore = fs::exists(path + "-wal") ? ReadBytes(path + "-wal") : "";

    LogCapture::Clear();
    auto store = PrefsStore::Open(path);

    std::vector<std::string> aside = AsideFiles(dir.path(), "prefs.sqlite");
    ASSERT_EQ(aside.size(), 1u);
    std::optional<std::string> line = ErrorLineWith(path + " is damaged");
    ASSERT_TRUE(line.has_value());
    EXPECT_NE(line->find(c.reason), std::string::npos) << *line;
    EXPECT_NE(line->find(aside[0]), std::string::npos) << *line;
    if (isDir) {
      EXPECT_EQ(ReadBytes(aside[0] + "/inside"), "kept");
    } else {
      EXPECT_EQ(ReadBytes(aside[0]), before);
    }
    if (!walBefore.empty()) {
      EXPECT_EQ(ReadBytes(aside[0] + "-wal"), walBefore);
    }

    // The fresh store is a real file at the same path, and it is ours from now on.
    EXPECT_EQ(store->Path(), path);
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 42);
    store.reset();
    LogCapture::Clear();
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("coins"), 42);
    EXPECT_FALSE(AnyErrorLine());
    EXPECT_EQ(AsideFiles(dir.path(), "prefs.sqlite").size(), 1u);
  }
}

// A store written before records existed holds only the key table: it is ours, keeps every key,
// gains the records table, and is a current store from then on.
TEST(PrefsStore, AStoreFromBeforeRecordsKeepsItsKeysAndGainsRecords) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  RawSql(path,
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY NOT NULL, "
         "CHECK (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
         "OR kind = 'string' AND typeof(value) = 'text')) STRICT, WITHOUT ROWID;"
         "INSERT INTO prefs VALUES ('coins', 'int', 640), ('NotificationTime', 'string', '1/5/2027 10:00:00 AM');"
         "PRAGMA application_id = 1146310726;");
  LogCapture::Clear();
  {
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->Path(), path);
    EXPECT_EQ(store->GetInt("coins"), 640);
    EXPECT_EQ(store->GetString("NotificationTime"), "1/5/2027 10:00:00 AM");
    EXPECT_EQ(store->AddRecord("push", R"({"state":"pending"})"), 1);
  }
  auto store = PrefsStore::Open(path);
  EXPECT_EQ(store->GetInt("coins"), 640);
  ASSERT_EQ(store->Records("push").size(), 1u);
  EXPECT_FALSE(AnyErrorLine());
  EXPECT_TRUE(AsideFiles(dir.path(), "prefs.sqlite").empty());
}

TEST(PrefsStore, EachDamagedFileGetsItsOwnName) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  std::vector<std::string> contents = {std::string(2000, 'x'), std::string(2000, 'y'), std::string(2000, 'z')};
  for (const std::string& junk : contents) {
    WriteBytes(path, junk);
    PrefsStore::Open(path);
    fs::remove(path);  // the fresh store, so the next junk takes its place
  }
  std::vector<std::string> aside = AsideFiles(dir.path(), "prefs.sqlite");
  ASSERT_EQ(aside.size(), contents.size());
  std::vector<std::string> kept;
  for (const std::string& file : aside) kept.push_back(ReadBytes(file));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, contents);
}

TEST(PrefsStore, FallsBackToMemoryWhenNoFileCanBeMade) {
  TempDir dir;
  WriteBytes(dir.File("blocker"), "a file where a folder should be");
  const std::string path = dir.File("blocker/prefs.sqlite");
  LogCapture::Clear();
  auto store = PrefsStore::Open(path);
  EXPECT_TRUE(ErrorLineWith(path).has_value());
  EXPECT_EQ(store->Path(), ":memory:");
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_EQ(ReadBytes(dir.File("blocker")), "a file where a folder should be");
}

// Another connection holding the write lock past the store's wait makes a write fail: the store
// says so in an error line and keeps serving, and the next write goes through.
TEST(PrefsStore, AFailedWriteIsLoggedAndTheStoreGoesOn) {
  TempDir dir;
  const std::string path = dir.File("prefs.sqlite");
  auto store = PrefsStore::Open(path);
  store->SetInt("coins", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture::Clear();
  store->SetInt("coins", 2);
  std::optional<std::string> line = ErrorLineWith("\"coins\"");
  ASSERT_TRUE(line.has_value());
  EXPECT_NE(line->find(path), std::string::npos) << *line;
  EXPECT_EQ(store->GetInt("coins"), 1);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
}

TEST(PrefsStore, DefaultPathFollowsTheEnvironment) {
  struct Env {
    const char* prefs;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Env cases[] = {
      {"/x/mine.sqlite", "/data", "/home/p", "/x/mine.sqlite"},
      {nullptr, "/data", "/home/p", "/data/dinostomp/prefs.sqlite"},
      {"", "/data", "/home/p", "/data/dinostomp/prefs.sqlite"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/dinostomp/prefs.sqlite"},
      {nullptr, "relative/data", "/home/p", "/home/p/.local/share/dinostomp/prefs.sqlite"},
  };
  const char* names[] = {"DINOSTOMP_PREFS", "XDG_DATA_HOME", "HOME"};
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i)
    if (const char* v = std::getenv(names[i])) saved[i] = v;

  for (const Env& e : cases) {
    SCOPED_TRACE(e.expected);
    const char* values[] = {e.prefs, e.xdg, e.home};
    for (int i = 0; i < 3; ++i) {
      if (values[i]) setenv(names[i], values[i], 1);
      else unsetenv(names[i]);
    }
    EXPECT_EQ(DefaultPrefsPath(), e.expected);
  }
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    else unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace ds
