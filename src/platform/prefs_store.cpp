#include "platform/prefs_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace ds {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMemoryPath = ":memory:";

/// Marks a file as this game's store, so another program's database is never taken for ours.
constexpr int kApplicationId = 0x44535046;  // "DSPF"

/// The one table. SQLite keeps this text verbatim, and an existing file is accepted only when its
/// schema is exactly this. STRICT + ANY stores a value exactly as bound (no affinity turning "12"
/// into 12); the CHECK keeps a row's kind and value type in step, and ints within 32 bits.
constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value ANY NOT NULL, "
    "CHECK (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647 "
    "OR kind = 'string' AND typeof(value) = 'text')) STRICT, WITHOUT ROWID";

/// The records of the engine's stand-ins. Stores from before records existed lack the table and
/// get it on opening; any other difference in the tables means the file is not a store of ours.
constexpr const char* kRecordsSchema =
    "CREATE TABLE records (area TEXT NOT NULL, id INTEGER NOT NULL, json TEXT NOT NULL "
    "CHECK (json_valid(json)), PRIMARY KEY (area, id)) STRICT, WITHOUT ROWID";

/// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

/// A cached statement in use: rebound from scratch on every call, reset when the call is done so
/// it holds no lock and no pointer into the caller's strings.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StmtUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

  StmtUse& Text(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text64(stmt_, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
    return *this;
  }
  StmtUse& Int(int index, int value) {
    sqlite3_bind_int(stmt_, index, value);
    return *this;
  }
  int Step() { return sqlite3_step(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

int PrimaryCode(int rc) { return rc & 0xff; }

/// Runs one statement and collects the first column of every row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtHandle stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

enum class Verdict {
  Ready,     // ours (or new), configured and ready
  ReadOnly,  // ours, readable, but SQLite could open it for reading only
  Damaged,   // something at the path that is not a usable store of ours: move it aside
  Unusable,  // cannot be used now, for a reason that is not the file's fault: leave it alone
};

struct Attempt {
  Verdict verdict;
  DbHandle db;
  std::string reason;
  bool fresh = false;         // the database had nothing in it yet
  bool needsRecords = false;  // it lacks the records table (fresh, or written before records)
};

/// The tables of a current store, in the order a sorted schema query lists them.
std::vector<std::string> SortedSchema() {
  std::vector<std::string> tables{kSchema, kRecordsSchema};
  std::sort(tables.begin(), tables.end());
  return tables;
}

Attempt Fail(Verdict verdict, std::string reason) { return {verdict, nullptr, std::move(reason)}; }

/// A read that failed on the file's content means damage; anything else (busy, out of memory,
/// I/O) is not the file's fault and must not cost the player their progress.
bool IsDamage(int rc) { return PrimaryCode(rc) == SQLITE_NOTADB || PrimaryCode(rc) == SQLITE_CORRUPT; }

Attempt FailRead(sqlite3* db, int rc) {
  return Fail(IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db));
}

/// Opens the file at `path` and decides whether it is a store of ours. Reads only until the
/// verdict is in, so a file that turns out damaged or foreign is moved aside as it was found.
/// The store holds a few dozen rows, so a full integrity check at every launch costs nothing.
Attempt TryOpen(const std::string& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  bool existed = fs::exists(status);
  if (existed && !fs::is_regular_file(status)) return Fail(Verdict::Damaged, "not a regular file");

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  DbHandle db(raw);
  if (rc != SQLITE_OK) {
    std::string reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return Fail(existed ? Verdict::Damaged : Verdict::Unusable, reason);
  }
  sqlite3* const d = db.get();
  // A second copy of the game may hold a lock for a moment; wait for it instead of failing.
  sqlite3_busy_timeout(d, 1000);
  // Until the verdict is in, closing must not fold a pending -wal into the file.
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::vector<std::string> schema;
  rc = Query(d, "SELECT sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", &schema);
  if (rc != SQLITE_OK) return FailRead(d, rc);
  std::vector<std::string> appId;
  rc = Query(d, "PRAGMA application_id", &appId);
  if (rc != SQLITE_OK) return FailRead(d, rc);

  bool fresh = schema.empty() && appId == std::vector<std::string>{"0"};
  bool needsRecords = fresh;
  if (!fresh) {
    if (appId != std::vector<std::string>{std::to_string(kApplicationId)})
      return Fail(Verdict::Damaged, "a database of another program");
    std::sort(schema.begin(), schema.end());
    const std::vector<std::string> current = SortedSchema();
    needsRecords = schema == std::vector<std::string>{kSchema};
    if (schema != current && !needsRecords) return Fail(Verdict::Damaged, "unexpected tables");
    std::vector<std::string> check;
    rc = Query(d, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK && !IsDamage(rc)) return FailRead(d, rc);
    if (rc != SQLITE_OK || check != std::vector<std::string>{"ok"})
      return Fail(Verdict::Damaged, "failed its integrity check");
  }

  if (sqlite3_db_readonly(d, "main") == 1) return {Verdict::ReadOnly, std::move(db), "read-only", fresh, needsRecords};

  std::vector<std::string> mode;
  rc = Query(d, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return FailRead(d, rc);
  if (mode != std::vector<std::string>{"wal"}) return Fail(Verdict::Unusable, "cannot switch to WAL journal");
  if ((rc = Exec(d, "PRAGMA synchronous=FULL")) != SQLITE_OK) return FailRead(d, rc);

  if (needsRecords) {
    std::string init = "BEGIN IMMEDIATE; ";
    if (fresh) init.append(kSchema).append("; PRAGMA application_id = ").append(std::to_string(kApplicationId)).append("; ");
    init.append(kRecordsSchema).append("; COMMIT;");
    if ((rc = Exec(d, init.c_str())) != SQLITE_OK) {
      std::string reason = sqlite3_errmsg(d);
      Exec(d, "ROLLBACK");
      return Fail(Verdict::Unusable, reason);
    }
  }
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Verdict::Ready, std::move(db), {}, fresh};
}

/// A new in-memory database holding the empty table, or null with `error` set.
DbHandle NewMemoryDb(std::string* error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(kMemoryPath, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  DbHandle db(raw);
  if (rc == SQLITE_OK) rc = Exec(raw, kSchema);
  if (rc == SQLITE_OK) rc = Exec(raw, kRecordsSchema);
  if (rc != SQLITE_OK) {
    *error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    return nullptr;
  }
  return db;
}

/// An in-memory database holding everything `source` holds (or the empty tables when it is
/// fresh), with the records table added when the source predates it.
DbHandle CopyToMemory(sqlite3* source, bool fresh, bool needsRecords) {
  std::string error;
  if (fresh) return NewMemoryDb(&error);
  sqlite3* raw = nullptr;
  sqlite3_open_v2(kMemoryPath, &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle copy(raw);
  sqlite3_backup* backup = raw ? sqlite3_backup_init(raw, "main", source, "main") : nullptr;
  if (!backup) return nullptr;
  int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return nullptr;
  if (needsRecords && Exec(raw, kRecordsSchema) != SQLITE_OK) return nullptr;
  return copy;
}

/// "20250102T030405Z": sorts by time and is safe in a file name.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

bool AnyExists(const std::string& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (const char* suffix : kCompanions)
    if (fs::exists(fs::symlink_status(base + suffix, ec))) return true;
  return false;
}

/// Renames the file at `path` and its companions to an unused "<path>.damaged-<stamp>[-n]".
/// Nothing is deleted. Fails when any of them cannot be moved: a stray -wal left behind would be
/// replayed into the fresh store.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  std::string base = path + ".damaged-" + UtcStamp();
  std::string target = base;
  for (int n = 1; AnyExists(target); ++n) target = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  *aside = target;
  for (const char* suffix : kCompanions) {
    if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      *error = "cannot move " + path + suffix + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

struct PrefsStore::Statements {
  StmtHandle has, getInt, getString, put, remove, removeAll;
  StmtHandle records, addRecord, putRecord, removeRecords;
};

namespace {
std::uint64_t NextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)), serial_(NextSerial()) {
  if (!db_) return;
  auto stmts = std::make_unique<Statements>();
  struct {
    StmtHandle* slot;
    const char* sql;
  } const wanted[] = {
      {&stmts->has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&stmts->getInt, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'int'"},
      {&stmts->getString, "SELECT value FROM prefs WHERE key = ?1 AND kind = 'string'"},
      {&stmts->put, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&stmts->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&stmts->removeAll, "DELETE FROM prefs"},
      {&stmts->records, "SELECT id, json FROM records WHERE area = ?1 ORDER BY id"},
      {&stmts->addRecord,
       "INSERT INTO records (area, id, json) "
       "SELECT ?1, COALESCE(MAX(id), 0) + 1, ?2 FROM records WHERE area = ?1 RETURNING id"},
      {&stmts->putRecord, "UPDATE records SET json = ?3 WHERE area = ?1 AND id = ?2"},
      {&stmts->removeRecords, "DELETE FROM records"},
  };
  for (const auto& w : wanted) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, w.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      Debug::LogError("prefs: cannot prepare statements for " + path_ + " (" + sqlite3_errmsg(db_) + ")");
      return;
    }
    w.slot->reset(raw);
  }
  stmts_ = std::move(stmts);
}

PrefsStore::~PrefsStore() {
  stmts_.reset();  // statements first, so the close is complete and the -wal is folded in
  sqlite3_close_v2(db_);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  std::string error;
  DbHandle db = NewMemoryDb(&error);
  if (!db) Debug::LogError("prefs: cannot create an in-memory store (" + error + "); nothing will be kept");
  return std::unique_ptr<PrefsStore>(new PrefsStore(db.release(), kMemoryPath));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
  auto inMemory = [&](const std::string& why) {
    Debug::LogError("prefs: cannot use " + path + " (" + why + "); progress of this session will not be saved");
    return OpenInMemory();
  };
  if (path == kMemoryPath) return OpenInMemory();
  if (path.empty()) return inMemory("no path given");

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) return inMemory("cannot create " + parent.string() + ": " + ec.message());

  Attempt first = TryOpen(path);
  switch (first.verdict) {
    case Verdict::Ready:
      return std::unique_ptr<PrefsStore>(new PrefsStore(first.db.release(), path));
    case Verdict::ReadOnly: {
      // Keep what the player has earned visible for this session, even though it cannot be saved.
      DbHandle copy = CopyToMemory(first.db.get(), first.fresh, first.needsRecords);
      if (!copy) return inMemory("read-only, and it could not be copied");
      Debug::LogError("prefs: " + path + " is read-only; using a copy in memory, progress of this session will not be saved");
      return std::unique_ptr<PrefsStore>(new PrefsStore(copy.release(), kMemoryPath));
    }
    case Verdict::Unusable:
      return inMemory(first.reason);
    case Verdict::Damaged:
      break;
  }

  first.db.reset();  // let go of the file before it moves
  std::string aside, error;
  if (!MoveAside(path, &aside, &error)) {
    Debug::LogError("prefs: " + path + " is damaged (" + first.reason + ") and could not be moved aside (" + error +
                    "); progress of this session will not be saved");
    return OpenInMemory();
  }
  Debug::LogError("prefs: " + path + " is damaged (" + first.reason + "); moved aside to " + aside +
                  ", starting a fresh store");
  Attempt fresh = TryOpen(path);
  if (fresh.verdict != Verdict::Ready) return inMemory(fresh.reason);
  return std::unique_ptr<PrefsStore>(new PrefsStore(fresh.db.release(), path));
}

void PrefsStore::LogFailure(std::string_view what, std::string_view key) const {
  std::string reason = db_ ? sqlite3_errmsg(db_) : "no database";
  Debug::LogError("prefs: cannot " + std::string(what) + " \"" + std::string(key) + "\" in " + path_ + " (" + reason +
                  ")");
}

bool PrefsStore::HasKey(std::string_view key) {
  if (!stmts_) return false;
  StmtUse q(stmts_->has.get());
  int rc = q.Text(1, key).Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure("read", key);
  return rc == SQLITE_ROW;
}

int PrefsStore::GetInt(std::string_view key, int def) {
  if (!stmts_) return def;
  StmtUse q(stmts_->getInt.get());
  int rc = q.Text(1, key).Step();
  if (rc == SQLITE_ROW) return sqlite3_column_int(q.get(), 0);
  if (rc != SQLITE_DONE) LogFailure("read", key);
  return def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) {
  if (!stmts_) return std::string(def);
  StmtUse q(stmts_->getString.get());
  int rc = q.Text(1, key).Step();
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(q.get(), 0);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(q.get(), 0)));
  }
  if (rc != SQLITE_DONE) LogFailure("read", key);
  return std::string(def);
}

void PrefsStore::Write(std::string_view key, bool isInt, int intValue, std::string_view strValue) {
  if (!stmts_) {
    LogFailure("write", key);
    return;
  }
  StmtUse q(stmts_->put.get());
  q.Text(1, key).Text(2, isInt ? "int" : "string");
  if (isInt) q.Int(3, intValue);
  else q.Text(3, strValue);
  if (q.Step() != SQLITE_DONE) LogFailure("write", key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Write(key, true, value, {}); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, false, 0, value); }

void PrefsStore::DeleteKey(std::string_view key) {
  if (!stmts_) return;
  StmtUse q(stmts_->remove.get());
  if (q.Text(1, key).Step() != SQLITE_DONE) LogFailure("delete", key);
}

void PrefsStore::DeleteAll() {
  if (!stmts_) return;
  for (StmtHandle* all : {&stmts_->removeAll, &stmts_->removeRecords}) {
    StmtUse q(all->get());
    if (q.Step() != SQLITE_DONE) LogFailure("delete", "*");
  }
}

std::vector<PrefsStore::Record> PrefsStore::Records(std::string_view area) {
  std::vector<Record> out;
  if (!stmts_) return out;
  StmtUse q(stmts_->records.get());
  q.Text(1, area);
  int rc = SQLITE_OK;
  while ((rc = q.Step()) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(q.get(), 1);
    out.push_back({sqlite3_column_int64(q.get(), 0),
                   std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(q.get(), 1)))});
  }
  if (rc != SQLITE_DONE) LogFailure("read the records of", area);
  return out;
}

std::int64_t PrefsStore::AddRecord(std::string_view area, std::string_view json) {
  if (!stmts_) {
    LogFailure("add a record to", area);
    return 0;
  }
  std::int64_t id = 0;
  {
    StmtUse q(stmts_->addRecord.get());
    q.Text(1, area).Text(2, json);
    if (q.Step() == SQLITE_ROW) id = sqlite3_column_int64(q.get(), 0);
    // The row comes out before the statement is done; only a statement stepped to its end has
    // surely committed its change.
    if (q.Step() != SQLITE_DONE) id = 0;
  }
  if (id == 0) LogFailure("add a record to", area);
  return id;
}

bool PrefsStore::PutRecord(std::string_view area, std::int64_t id, std::string_view json) {
  if (stmts_) {
    StmtUse q(stmts_->putRecord.get());
    q.Text(1, area).Text(3, json);
    sqlite3_bind_int64(q.get(), 2, id);
    if (q.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1) return true;
  }
  LogFailure("replace a record of", area);
  return false;
}

std::string DefaultPrefsPath() {
  if (const char* explicitPath = std::getenv("DINOSTOMP_PREFS"); explicitPath && *explicitPath) return explicitPath;
  // A relative XDG_DATA_HOME is invalid and to be ignored, per the XDG base directory rules.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    return std::string(data) + "/dinostomp/prefs.sqlite";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : ".";
  }
  return std::string(home) + "/.local/share/dinostomp/prefs.sqlite";
}

}  // namespace ds
