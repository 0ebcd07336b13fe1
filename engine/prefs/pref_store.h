#pragma once
// The preference store behind kl::Prefs: an SQLite database of one table whose rows are all read
// into memory when it opens. Reads come from memory; every write is its own committed
// transaction in WAL mode, so a killed process loses nothing written before it died. Main thread
// only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/file_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kl::engine {

class PrefStore {
 public:
  // Called when another connection keeps the file busy while the store opens, with the number
  // of waits so far (1, 2, ...); returns false to give up. The default waits a few milliseconds
  // each time, up to two seconds in all.
  using BusyWait = std::function<bool(int waits)>;

  // Opens the database at `file`, creating it when missing; ":memory:" gives a store that keeps
  // nothing once closed. One process at a time uses a file: the store holds "<file>.lock" while
  // it lives, and a second process's store is refused. A damaged database is renamed to
  // "<file>.damaged-<UTC time>" (its -wal and -shm files alike) and an empty store starts in its
  // place. When the file cannot be used at all (held by another process, missing directory, no
  // permission, busy past the wait), the store lives in memory and FileProblem() says why. Every
  // such event is logged as one error line; the result is never null.
  static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file,
                                         const BusyWait& wait = {});

  // Why the file asked for is not the one in use; empty when it is (or memory was asked for).
  const std::string& FileProblem() const { return problem_; }
  // Whether that is because another process holds the file.
  bool HeldElsewhere() const { return held_elsewhere_; }

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Reads yield `absent` when the key does not exist or holds another kind.
  int GetInt(std::string_view key, int absent = 0) const;
  float GetFloat(std::string_view key, float absent = 0.0f) const;
  std::string GetText(std::string_view key, std::string_view absent = "") const;

  // A write replaces whatever the key held, of any kind. When storage refuses it, the failure is
  // logged and the value is still kept for reads.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetText(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  // Deleting an absent key does nothing.
  void DeleteKey(std::string_view key);
  // Makes every write so far durable against power loss; blocks until storage confirms.
  void Flush();

  // A stored value; the alternative's index is the kind stored in the table.
  using Value = std::variant<int, float, std::string>;
  // Every stored key with its value, in key order (state dumps, scripts).
  const std::map<std::string, Value, std::less<>>& Entries() const { return values_; }
  // Makes the store hold exactly `entries`, in one transaction: a process killed meanwhile
  // leaves the store as it was before or as it is after, never between. When storage refuses
  // it, the failure is logged, the file keeps what it held and reads see `entries`.
  void ReplaceAll(const std::map<std::string, Value, std::less<>>& entries);

 private:
  struct OpenError {
    bool damaged;
    std::string reason;
    bool busy = false;
  };

  explicit PrefStore(std::filesystem::path file);
  // Logs why `file` cannot be used and returns an in-memory store that says so.
  static std::unique_ptr<PrefStore> InMemoryInstead(const std::filesystem::path& file,
                                                    const std::string& why, bool held_elsewhere);
  bool InMemory() const;
  OpenError Failure(int rc, bool reading_table) const;
  std::optional<OpenError> Connect();
  std::optional<OpenError> ConnectWhileBusy(const BusyWait& wait);
  std::optional<OpenError> Load();
  void Disconnect();
  void Put(std::string_view key, Value value);
  // Binds and runs the upsert for one value (no bookkeeping); false when storage refuses it.
  bool Store(std::string_view key, const Value& value);
  void Commit(sqlite3_stmt* statement, std::string_view action, std::string_view key);
  template <typename T>
  const T* Find(std::string_view key) const;

  std::filesystem::path file_;
  FileLock lock_;
  std::string problem_;
  bool held_elsewhere_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  bool directory_synced_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

// The store the kl::Prefs functions use. Until one is set, an in-memory store is opened on first
// use.
PrefStore& CurrentPrefStore();
// Makes kl::Prefs use `store`, which the caller keeps alive while it is current; null goes back
// to the in-memory store.
void SetCurrentPrefStore(PrefStore* store);

}  // namespace kl::engine
