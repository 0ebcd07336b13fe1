#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <limits>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace kl::engine {
namespace {

constexpr const char* kMemory = ":memory:";
// Long enough to outlast another process's commit; only reached when one holds the file.
constexpr int kBusyTimeoutMs = 2000;

// The kinds stored in the table, in the order of PrefStore's value alternatives.
constexpr int kIntKind = 0;
constexpr int kFloatKind = 1;
constexpr int kTextKind = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "value) WITHOUT ROWID";
constexpr const char* kFindTable = "SELECT name FROM sqlite_master WHERE name = 'prefs'";
constexpr const char* kSelect = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert = "REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

std::string_view ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
  return text ? std::string_view(text, size) : std::string_view();
}

// Binds as text even when `text` has no storage (a default string_view), which SQLite would
// otherwise bind as NULL. The text must outlive the statement's next reset.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

// Runs one statement to its end, collecting the first column of its rows when `rows` is given.
int Run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (rows) rows->emplace_back(ColumnText(statement, 0));
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

constexpr std::array<std::string_view, 2> kCompanions = {"-wal", "-shm"};

bool Taken(const std::filesystem::path& file) {
  if (std::filesystem::exists(file)) return true;
  for (std::string_view suffix : kCompanions) {
    if (std::filesystem::exists(WithSuffix(file, suffix))) return true;
  }
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames `file` and its -wal and -shm files to "<file>.damaged-<UTC time>", adding a counter
// when that name is taken, and returns the new name. The companions go first: a -wal file left
// beside a fresh database would be replayed into it.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  const std::string stem = ".damaged-" + UtcStamp();
  std::filesystem::path target = WithSuffix(file, stem);
  for (int n = 2; Taken(target); ++n) {
    target = WithSuffix(file, stem + "-" + std::to_string(n));
  }
  for (std::string_view suffix : kCompanions) {
    const std::filesystem::path companion = WithSuffix(file, suffix);
    if (!std::filesystem::exists(companion)) continue;
    std::filesystem::rename(companion, WithSuffix(target, suffix), error);
    if (error) return target;
  }
  std::filesystem::rename(file, target, error);
  return target;
}

// Makes the directory entries of `file` (its creation, or a damaged file's renaming) durable.
std::error_code SyncDirectory(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  const std::error_code error =
      ::fsync(fd) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
  ::close(fd);
  return error;
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {}

PrefStore::~PrefStore() {
  Disconnect();
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file,
                                           const BusyWait& wait) {
  std::unique_ptr<PrefStore> store(new PrefStore(file));
  if (!store->InMemory()) {
    std::string why;
    const FileLock::Result locked = store->lock_.Take(WithSuffix(file, ".lock"), why);
    if (locked != FileLock::Result::Taken) {
      return InMemoryInstead(file, why, locked == FileLock::Result::HeldElsewhere);
    }
  }
  std::optional<OpenError> error = store->ConnectWhileBusy(wait);
  if (error && error->damaged) {
    store->Disconnect();
    std::error_code move_error;
    const std::filesystem::path aside = MoveAside(file, move_error);
    if (move_error) {
      return InMemoryInstead(file,
                             "it is damaged (" + error->reason +
                                 ") and could not be moved aside (" + move_error.message() + ")",
                             false);
    }
    Log::Error("prefs: " + file.string() + " is damaged (" + error->reason + "); moved it to " +
               aside.string() + " and started an empty store");
    error = store->ConnectWhileBusy(wait);
  }
  if (!error) return store;
  // An in-memory database fails to open only when memory is exhausted.
  if (store->InMemory()) throw std::bad_alloc();
  store->Disconnect();
  return InMemoryInstead(file, error->reason, false);
}

std::unique_ptr<PrefStore> PrefStore::InMemoryInstead(const std::filesystem::path& file,
                                                      const std::string& why, bool held_elsewhere) {
  Log::Error("prefs: cannot use " + file.string() + " (" + why +
             "); preferences are kept in memory only");
  std::unique_ptr<PrefStore> store = Open(kMemory);
  store->problem_ = file.string() + ": " + why;
  store->held_elsewhere_ = held_elsewhere;
  return store;
}

// A new database file turns to write-ahead logging inside a write transaction begun while the
// connection already reads, and there SQLite answers busy at once instead of waiting (waiting
// could deadlock two readers): a connection that is creating the table at the same moment makes
// the switch fail. So the whole opening is tried again while the file is busy.
std::optional<PrefStore::OpenError> PrefStore::ConnectWhileBusy(const BusyWait& wait) {
  const auto started = std::chrono::steady_clock::now();
  const BusyWait within_timeout = [started](int waits) {
    if (std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(kBusyTimeoutMs))
      return false;
    sqlite3_sleep(std::min(waits, 20));
    return true;
  };
  std::optional<OpenError> error;
  for (int waits = 1; (error = Connect()) && error->busy; ++waits) {
    Disconnect();
    if (!(wait ? wait : within_timeout)(waits)) break;
  }
  return error;
}

bool PrefStore::InMemory() const {
  return file_ == kMemory;
}

PrefStore::OpenError PrefStore::Failure(int rc, bool reading_table) const {
  const int primary = rc & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                       (reading_table && primary == SQLITE_ERROR);
  return {damaged, sqlite3_errmsg(db_), primary == SQLITE_BUSY};
}

// Everything that reads the file comes before anything that may write it, so a damaged file is
// moved aside as it was found: until the store is known to be sound, closing it neither
// checkpoints nor deletes a -wal file.
std::optional<PrefStore::OpenError> PrefStore::Connect() {
  values_.clear();
  int rc =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, false);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::vector<std::string> check;
  if ((rc = Run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return Failure(rc, false);
  if (check != std::vector<std::string>{"ok"}) {
    return OpenError{true, "integrity check: " + (check.empty() ? "no result" : check.front())};
  }
  std::vector<std::string> tables;
  if ((rc = Run(db_, kFindTable, &tables)) != SQLITE_OK) return Failure(rc, true);
  if (!tables.empty()) {
    if (std::optional<OpenError> error = Load()) return error;
  }
  if (!InMemory()) {
    // Takes effect only on a new file. A commit appends whole pages to the WAL, and preferences
    // are small, so small pages keep each commit's write small.
    if ((rc = Run(db_, "PRAGMA page_size=1024")) != SQLITE_OK) return Failure(rc, false);
    std::vector<std::string> mode;
    if ((rc = Run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Failure(rc, false);
    if (mode != std::vector<std::string>{"wal"}) {
      Log::Error("prefs: " + file_.string() + " cannot use write-ahead logging (journal mode " +
                 (mode.empty() ? std::string("unknown") : mode.front()) +
                 "); every write waits for storage");
    }
    if ((rc = Run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Failure(rc, false);
  }
  if ((rc = Run(db_, kCreateTable)) != SQLITE_OK) return Failure(rc, true);
  for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, std::pair{kDelete, &delete_}}) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, true);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return std::nullopt;
}

std::optional<PrefStore::OpenError> PrefStore::Load() {
  sqlite3_stmt* row = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSelect, -1, &row, nullptr);
  if (rc != SQLITE_OK) return Failure(rc, true);
  int unknown = 0;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const std::string_view key = ColumnText(row, 0);
    const int type = sqlite3_column_type(row, 2);
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    if (kind == kIntKind && type == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        values_.emplace(key, Value(std::in_place_index<kIntKind>, static_cast<int>(value)));
        continue;
      }
    } else if (kind == kFloatKind && type == SQLITE_FLOAT) {
      const auto value = static_cast<float>(sqlite3_column_double(row, 2));
      values_.emplace(key, Value(std::in_place_index<kFloatKind>, value));
      continue;
    } else if (kind == kFloatKind && type == SQLITE_NULL) {
      // SQLite stores a NaN as NULL.
      const float nan = std::numeric_limits<float>::quiet_NaN();
      values_.emplace(key, Value(std::in_place_index<kFloatKind>, nan));
      continue;
    } else if (kind == kTextKind && type == SQLITE_TEXT) {
      values_.emplace(key, Value(std::in_place_index<kTextKind>, ColumnText(row, 2)));
      continue;
    }
    ++unknown;
  }
  sqlite3_finalize(row);
  if (rc != SQLITE_DONE) return Failure(rc, true);
  if (unknown > 0) {
    Log::Error("prefs: " + file_.string() + " has " + std::to_string(unknown) +
               " rows of an unknown kind or out of range; they read as absent");
  }
  return std::nullopt;
}

void PrefStore::Disconnect() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close_v2(db_);
  upsert_ = nullptr;
  delete_ = nullptr;
  db_ = nullptr;
}

template <typename T>
const T* PrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefStore::GetInt(std::string_view key, int absent) const {
  const int* value = Find<int>(key);
  return value ? *value : absent;
}

float PrefStore::GetFloat(std::string_view key, float absent) const {
  const float* value = Find<float>(key);
  return value ? *value : absent;
}

std::string PrefStore::GetText(std::string_view key, std::string_view absent) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(absent);
}

bool PrefStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::SetInt(std::string_view key, int value) {
  Put(key, Value(std::in_place_index<kIntKind>, value));
}

void PrefStore::SetFloat(std::string_view key, float value) {
  Put(key, Value(std::in_place_index<kFloatKind>, value));
}

void PrefStore::SetText(std::string_view key, std::string_view value) {
  Put(key, Value(std::in_place_index<kTextKind>, value));
}

bool PrefStore::Store(std::string_view key, const Value& value) {
  BindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert_, 3, *real);
  } else {
    BindText(upsert_, 3, std::get<std::string>(value));
  }
  const bool stored = sqlite3_step(upsert_) == SQLITE_DONE;
  sqlite3_reset(upsert_);
  return stored;
}

void PrefStore::Put(std::string_view key, Value value) {
  if (!Store(key, value)) {
    Log::Error("prefs: could not save \"" + std::string(key) + "\" in " + file_.string() + ": " +
               sqlite3_errmsg(db_));
  }
  if (const auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
}

void PrefStore::ReplaceAll(const std::map<std::string, Value, std::less<>>& entries) {
  bool stored =
      Run(db_, "BEGIN IMMEDIATE") == SQLITE_OK && Run(db_, "DELETE FROM prefs") == SQLITE_OK;
  for (auto it = entries.begin(); stored && it != entries.end(); ++it)
    stored = Store(it->first, it->second);
  if (stored) stored = Run(db_, "COMMIT") == SQLITE_OK;
  if (!stored) {
    Log::Error("prefs: could not replace the contents of " + file_.string() + ": " +
               sqlite3_errmsg(db_));
    Run(db_, "ROLLBACK");
  }
  values_ = entries;
}

void PrefStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  BindText(delete_, 1, key);
  Commit(delete_, "delete", key);
}

void PrefStore::Commit(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
  if (sqlite3_step(statement) != SQLITE_DONE) {
    Log::Error("prefs: could not " + std::string(action) + " \"" + std::string(key) + "\" in " +
               file_.string() + ": " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(statement);
}

// Each commit appends to the WAL without waiting for storage (synchronous=NORMAL): it survives
// the process dying, since the kernel already holds it, but not a power cut. A FULL checkpoint
// under synchronous=NORMAL syncs the WAL, copies every frame into the database file and syncs
// that file, so afterwards the database file alone holds every write; under synchronous=OFF the
// same checkpoint would sync nothing. synchronous=FULL would add nothing here: it syncs the WAL
// at each commit, which the checkpoint does once for all of them. FULL rather than PASSIVE
// waits for readers in other connections, so no frame is left behind.
// SQLite syncs the directory when it creates the WAL but not for the database file, so the first
// flush also syncs the directory, covering the file's creation and a damaged file's renaming.
void PrefStore::Flush() {
  if (InMemory()) return;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) !=
      SQLITE_OK) {
    Log::Error("prefs: could not make " + file_.string() + " durable: " + sqlite3_errmsg(db_));
  }
  if (directory_synced_) return;
  if (const std::error_code error = SyncDirectory(file_)) {
    Log::Error("prefs: could not sync the directory of " + file_.string() + ": " + error.message());
  } else {
    directory_synced_ = true;
  }
}

}  // namespace kl::engine
