// One saved-key write through the store, beside the cheapest way SQLite can make the same row
// durable: same file system, same journal and sync settings, a cached INSERT OR REPLACE. Both are
// dominated by the sync of the -wal, so the gap between them is what the store itself costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs_store.h"

namespace {

namespace fs = std::filesystem;

/// A temp directory for one benchmark, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temp dir");
  const std::string path = dir.File("prefs.sqlite");
  auto store = ds::PrefsStore::Open(path);
  if (store->Path() != path) return state.SkipWithError("store fell back to memory");
  int value = 0;
  for (auto _ : state) store->SetInt("coins", ++value);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteCommit(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temp dir");
  sqlite3* db = nullptr;
  sqlite3_open_v2(dir.File("bare.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                  nullptr);
  sqlite3_stmt* put = nullptr;
  if (sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                   "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY NOT NULL) "
                   "STRICT, WITHOUT ROWID",
                   nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES ('coins', 'int', ?1)", -1, &put,
                         nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
  } else {
    int value = 0;
    for (auto _ : state) {
      sqlite3_bind_int(put, 1, ++value);
      int rc = sqlite3_step(put);
      sqlite3_reset(put);
      if (rc != SQLITE_DONE) {
        state.SkipWithError(sqlite3_errmsg(db));
        break;
      }
    }
    state.SetItemsProcessed(state.iterations());
  }
  sqlite3_finalize(put);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
