#pragma once
// The saved-preferences store: a persistent map from string keys to an int or a string, kept in
// one SQLite file. Every write is its own committed transaction (WAL, synchronous=FULL), so a
// value the store has accepted survives the process being killed and the machine losing power.
//
// The store never throws and never takes the game down: a damaged or foreign file is moved aside
// and replaced by a fresh one, and when no file can be used at all the store keeps its values in
// memory for the session. Every such event is an error line through Debug::LogError.
//
// Beside the keys the file keeps records: small JSON documents of the engine's stand-ins for
// outside services (the push client's messages, the game service's achievements and scores), so
// that one file holds everything a player has and a copy of it is a whole copy. A store written
// before records existed is given their table when it is opened.
//
// Not thread-safe: the game has one main loop and touches the store from it only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ds {

class PrefsStore {
 public:
  /// Opens (or creates, with its parent folders) the store at `path`. Never returns null: on
  /// failure the result is an in-memory store whose Path() is ":memory:".
  static std::unique_ptr<PrefsStore> Open(const std::string& path);
  /// A store that lives only as long as the object (scripts' `prefs fresh`, tests).
  static std::unique_ptr<PrefsStore> OpenInMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// True when the key holds a value of either kind.
  bool HasKey(std::string_view key);
  /// The int under `key`; `def` when the key is absent or holds a string.
  int GetInt(std::string_view key, int def = 0);
  /// Replaces whatever the key held, of either kind.
  void SetInt(std::string_view key, int value);
  /// The string under `key`; `def` when the key is absent or holds an int.
  std::string GetString(std::string_view key, std::string_view def = {});
  void SetString(std::string_view key, std::string_view value);

  /// Set-up of tests and scripts only; the game itself never deletes a key.
  void DeleteKey(std::string_view key);
  /// Every key and every record.
  void DeleteAll();

  // --- records --------------------------------------------------------------------------------
  struct Record {
    std::int64_t id = 0;  ///< from 1 within its area, in the order the records were added
    std::string json;
  };
  /// The records of `area` ("push", "games.scores"), by number.
  std::vector<Record> Records(std::string_view area);
  /// Adds a record (valid JSON) under the next number of its area and returns the number; 0 when
  /// it could not be written (an error line says why).
  std::int64_t AddRecord(std::string_view area, std::string_view json);
  /// Replaces the existing record `id` of `area`; false (with an error line) when it could not.
  bool PutRecord(std::string_view area, std::int64_t id, std::string_view json);

  /// The file behind the store, or ":memory:".
  const std::string& Path() const { return path_; }
  /// A number no other store of this process has had, so a cache can tell a swapped store apart.
  std::uint64_t serial() const { return serial_; }

 private:
  struct Statements;

  PrefsStore(sqlite3* db, std::string path);
  /// Writes `key` as the given kind; exactly one of the value arguments is used.
  void Write(std::string_view key, bool isInt, int intValue, std::string_view strValue);
  void LogFailure(std::string_view what, std::string_view key) const;

  sqlite3* db_ = nullptr;  // null only when even an in-memory database could not be made
  std::unique_ptr<Statements> stmts_;
  std::string path_;
  std::uint64_t serial_;
};

/// Where the game keeps its store unless the command line names one: $DINOSTOMP_PREFS, else
/// $XDG_DATA_HOME/dinostomp/prefs.sqlite, else ~/.local/share/dinostomp/prefs.sqlite.
std::string DefaultPrefsPath();

}  // namespace ds
