/*
 * Exercises a preference store kept in an SQLite file: typed values, refused writes, damaged
 * files, killed writers and files in use elsewhere. Tests of value rules open a store on
 * ":memory:", while tests of disk behaviour work on a prefs.db in a temporary directory of their
 * own. A typical disk test prepares the file, notes how many log lines exist, opens a store in an
 * inner scope so that it closes, and opens the file again to see what was really saved. The error
 * log is part of the contract, so tests compare the errors added since the noted count. A helper
 * program, run as a child process, plays the other process.
 */
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "support/child_process.h"
#include "support/scratch_files.h"

namespace kl::engine {
namespace {

namespace fs = std::filesystem;
using kl::test::ReadWhole;
using kl::test::WriteWhole;

// A directory of its own under the system's temporary directory, removed with all it holds.
class TempDir {
 public:
  // Two random numbers in the name keep test processes that run at the same time out of each
  // other's directories.
  TempDir() {
    std::random_device random;
    path_ = fs::temp_directory_path() /
            ("kl-prefs-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  // The error_code overload reports a failed removal instead of throwing; an exception leaving a
  // destructor would end the whole test program.
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, and while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The same size and seed give the same bytes in each run, so a failing damage case can be
// repeated. Each byte is the low eight bits of one generator output.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes)
    byte = static_cast<char>(random());
  return bytes;
}

// Appends with += because the / operator would insert a separator: "prefs.db" and "-wal" must give
// "prefs.db-wal", not "prefs.db/-wal".
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// The order of the names is whatever the directory iterator yields, so callers must not rely on
// it.
std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// True for "prefs.db.damaged-" followed by a UTC time such as 20250314T092653Z.
bool IsDamagedName(std::string_view name) {
  constexpr std::string_view kPrefix = "prefs.db.damaged-";
  if (!name.starts_with(kPrefix)) return false;
  const std::string_view stamp = name.substr(kPrefix.size());
  // Eight date digits, 'T' at index 8, six time digits at 9 to 14 and 'Z' at 15 make 16
  // characters. The exact length also rejects a companion file such as one ending in "Z-wal".
  if (stamp.size() != 16 || stamp[8] != 'T' || stamp[15] != 'Z') return false;
  for (std::size_t i = 0; i < 15; ++i) {
    // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
  }
  return true;
}

// The error lines logged after the first `before` lines.
std::vector<std::string> ErrorsSince(std::size_t before) {
  // `before` is an index into the whole log, taken from Log::Lines().size() ahead of the action
  // under test, so errors of earlier tests are left out.
  std::vector<std::string> errors;
  const std::vector<LogLine> lines = Log::Lines();
  for (std::size_t i = before; i < lines.size(); ++i) {
    if (lines[i].level == LogLevel::Error) errors.push_back(lines[i].text);
  }
  return errors;
}

// Runs SQL straight on a database file, to build the files the store finds on disk.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  // The message belongs to SQLite's allocator and is printed before sqlite3_free releases it. On
  // success it stays null, which sqlite3_free accepts.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(PrefStoreTest, AbsentKeysYieldTheCallersAbsentValue) {
  const auto store = PrefStore::Open(":memory:");
  store->SetInt("present", 1);
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_EQ(store->GetText("missing"), "");
  EXPECT_EQ(store->GetInt("missing", 7), 7);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetText("missing", "none"), "none");
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_TRUE(store->HasKey("present"));
}

TEST(PrefStoreTest, AKeyHoldsOnlyTheKindLastWritten) {
  // One write and what each getter must then return. The getters are called with -1, -1.0f and
  // "absent", so those values in a row mean that the key does not hold that kind.
  struct Step {
    const char* name;
    std::function<void(PrefStore&)> write;
    int as_int;
    float as_float;
    std::string as_text;
  };
  // Values that convert into one another, so a store that converts between kinds fails.
  const Step steps[] = {
      {"int", [](PrefStore& store) { store.SetInt("key", 7); }, 7, -1.0f, "absent"},
      {"float", [](PrefStore& store) { store.SetFloat("key", 7.0f); }, -1, 7.0f, "absent"},
      {"text", [](PrefStore& store) { store.SetText("key", "7"); }, -1, -1.0f, "7"},
      {"int again", [](PrefStore& store) { store.SetInt("key", 8); }, 8, -1.0f, "absent"},
  };
  // One store serves all the steps, so each write has to displace the kind left by the step
  // before.
  const auto store = PrefStore::Open(":memory:");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.write(*store);
    EXPECT_TRUE(store->HasKey("key"));
    EXPECT_EQ(store->GetInt("key", -1), step.as_int);
    EXPECT_EQ(store->GetFloat("key", -1.0f), step.as_float);
    EXPECT_EQ(store->GetText("key", "absent"), step.as_text);
  }
}

TEST(PrefStoreTest, DeleteKeyRemovesOnlyThatKey) {
  const std::size_t before = Log::Lines().size();
  const auto store = PrefStore::Open(":memory:");
  store->SetInt("coins", 1);
  store->SetText("hero", "Axel");
  store->DeleteKey("coins");
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins", -1), -1);
  // Deleting a key that is already gone, or was never there, must change nothing and log no error.
  store->DeleteKey("coins");
  store->DeleteKey("never written");
  EXPECT_EQ(store->GetText("hero"), "Axel");
  store->SetInt("coins", 3);
  EXPECT_EQ(store->GetInt("coins"), 3);
  EXPECT_EQ(ErrorsSince(before), std::vector<std::string>());
}

TEST(PrefStoreTest, PrefsFunctionsUseTheCurrentStore) {
  const auto store = PrefStore::Open(":memory:");
  // Only a raw pointer is handed over, so the store has to stay alive until
  // SetCurrentPrefStore(nullptr) below takes it out of use.
  SetCurrentPrefStore(store.get());
  Prefs::SetInt("pref-store-test coins", 5);
  Prefs::SetFloat("pref-store-test volume", 0.25f);
  Prefs::SetText("pref-store-test hero", "Blaze");
  Prefs::SetInt("pref-store-test gone", 1);
  Prefs::DeleteKey("pref-store-test gone");
  Prefs::Flush();
  EXPECT_EQ(store->GetInt("pref-store-test coins"), 5);
  EXPECT_EQ(Prefs::GetFloat("pref-store-test volume"), 0.25f);
  EXPECT_EQ(Prefs::GetText("pref-store-test hero"), "Blaze");
  EXPECT_EQ(Prefs::GetInt("pref-store-test hero", -1), -1);
  EXPECT_FALSE(Prefs::HasKey("pref-store-test gone"));
  EXPECT_EQ(&CurrentPrefStore(), store.get());

  // With no store set, Prefs falls back to another one: the 6 written next lands there, and this
  // store keeps its 5.
  SetCurrentPrefStore(nullptr);
  EXPECT_NE(&CurrentPrefStore(), store.get());
  EXPECT_FALSE(Prefs::HasKey("pref-store-test coins"));
  Prefs::SetInt("pref-store-test coins", 6);
  EXPECT_EQ(Prefs::GetInt("pref-store-test coins"), 6);
  EXPECT_EQ(store->GetInt("pref-store-test coins"), 5);
  Prefs::DeleteKey("pref-store-test coins");
}

class PrefStoreFileTest : public ::testing::Test {
 protected:
  // Must stay declared before file_, since members are initialised in declaration order and file_
  // is built from this path.
  TempDir dir_;
  const fs::path file_ = dir_.path() / "prefs.db";
};

TEST_F(PrefStoreFileTest, ValuesSurviveCloseAndReopen) {
  using Limits = std::numeric_limits<float>;
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0},
      {"minus one", -1},
      {"lowest", std::numeric_limits<int>::min()},
      {"highest", std::numeric_limits<int>::max()}};
  const std::vector<std::pair<std::string, float>> floats = {{"tenth", 0.1f},
                                                             {"negative zero", -0.0f},
                                                             {"infinity", Limits::infinity()},
                                                             {"smallest", Limits::denorm_min()},
                                                             {"largest", Limits::max()},
                                                             {"below", -Limits::infinity()}};
  // The lengths 3 and 7 are given because a string built from a plain literal would stop at the
  // first nul. The "unicode" literal is split because a hex escape takes in all hex digits that
  // follow, and the c of "chel" is one.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"", "under the empty key"},
      {"empty", ""},
      {"unicode",
       "Kn\xC3\xB6"
       "chel \xE2\x9C\x8A"},
      {"nul inside", std::string("a\0b", 3)},
      {std::string("nul\0key", 7), "under a key with a nul"},
      {"long", std::string(100000, 'x')}};
  const std::size_t before = Log::Lines().size();
  {
    const auto store = PrefStore::Open(file_);
    for (const auto& [key, value] : ints)
      store->SetInt(key, value);
    for (const auto& [key, value] : floats)
      store->SetFloat(key, value);
    for (const auto& [key, value] : texts)
      store->SetText(key, value);
    store->SetFloat("not a number", Limits::quiet_NaN());
    store->SetInt("replaced", 1);
    store->SetText("replaced", "now a text");
    store->SetInt("deleted", 1);
    store->DeleteKey("deleted");
  }
  const auto store = PrefStore::Open(file_);
  // 12345 is not among the stored values, so a lost key shows up; the usual 0 would hide the loss
  // of "zero".
  for (const auto& [key, value] : ints)
    EXPECT_EQ(store->GetInt(key, 12345), value) << key;
  for (const auto& [key, value] : floats) {
    // Compares bits because -0.0f == 0.0f is true, which would let a lost sign pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key, 12345.0f)),
              std::bit_cast<std::uint32_t>(value))
        << key;
  }
  for (const auto& [key, value] : texts)
    EXPECT_EQ(store->GetText(key, "absent"), value) << key;
  // An absent key would read as 0 and fail here, while any NaN passes, whatever its bits.
  EXPECT_TRUE(std::isnan(store->GetFloat("not a number")));
  EXPECT_EQ(store->GetText("replaced"), "now a text");
  EXPECT_EQ(store->GetInt("replaced", -1), -1);
  EXPECT_FALSE(store->HasKey("deleted"));
  EXPECT_EQ(ErrorsSince(before), std::vector<std::string>());
}

TEST_F(PrefStoreFileTest, FlushPutsEveryWriteIntoTheDatabaseFileItself) {
  // After a flush the database file alone, without its write-ahead log, holds every write.
  const auto store = PrefStore::Open(file_);
  store->SetInt("coins", 120);
  store->SetText("hero", "Axel");
  store->SetInt("gone", 1);
  store->DeleteKey("gone");
  store->Flush();
  // The store is still open during the copy. Closing the last connection can itself move the log
  // into the database file, which would hide a Flush that does nothing.
  const fs::path copy = dir_.path() / "copy.db";
  fs::copy_file(file_, copy);
  const auto copied = PrefStore::Open(copy);
  EXPECT_EQ(copied->GetInt("coins"), 120);
  EXPECT_EQ(copied->GetText("hero"), "Axel");
  EXPECT_FALSE(copied->HasKey("gone"));
}

TEST_F(PrefStoreFileTest, RefusedWritesAreLoggedAndStillRead) {
  PrefStore::Open(file_)->SetInt("coins", 1);
  // The triggers make SQLite abort each insert and delete on the table with the message "refused",
  // while reading still works.
  Sql(file_,
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); "
      "END; CREATE TRIGGER refuse_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, "
      "'refused'); END;");
  const std::size_t before = Log::Lines().size();
  {
    const auto store = PrefStore::Open(file_);
    store->SetInt("coins", 2);
    EXPECT_EQ(store->GetInt("coins"), 2);
    store->DeleteKey("coins");
    EXPECT_FALSE(store->HasKey("coins"));
  }
  const std::vector<std::string> errors = ErrorsSince(before);
  // One error for each refused write, the set and the delete; opening and reading add none.
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& error : errors) {
    EXPECT_NE(error.find("\"coins\""), std::string::npos) << error;
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
  }
  // Neither change reached the disk, so a new store sees the 1 from the start, although the
  // previous store read 2 and then nothing.
  EXPECT_EQ(PrefStore::Open(file_)->GetInt("coins"), 1);
}

TEST_F(PrefStoreFileTest, RowsOfUnknownKindReadAsAbsent) {
  PrefStore::Open(file_)->SetInt("coins", 3);
  // Three rows the store cannot use: a kind of 9, a number of 2 to the power 40, which does not
  // fit a 32-bit int, and a text under kind 0.
  Sql(file_,
      "INSERT INTO prefs VALUES ('future', 9, x'00'), ('huge', 0, 1099511627776), "
      "('mislabelled', 0, 'text')");
  const std::size_t before = Log::Lines().size();
  const auto store = PrefStore::Open(file_);
  EXPECT_EQ(store->GetInt("coins"), 3);
  for (const char* key : {"future", "huge", "mislabelled"})
    EXPECT_FALSE(store->HasKey(key)) << key;
  // The three bad rows share a single error line.
  EXPECT_EQ(ErrorsSince(before).size(), 1u);
  store->SetInt("future", 4);
  EXPECT_EQ(store->GetInt("future"), 4);
  // Odd rows do not count as damage: the file stays in place and its good rows remain readable.
  for (const std::string& name : NamesIn(dir_.path())) {
    EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
  }
}

TEST_F(PrefStoreFileTest, StoreInAMissingDirectoryKeepsValuesInMemory) {
  const fs::path file = dir_.path() / "missing" / "prefs.db";
  const std::size_t before = Log::Lines().size();
  const auto store = PrefStore::Open(file);
  store->SetInt("coins", 4);
  store->Flush();
  EXPECT_EQ(store->GetInt("coins"), 4);
  const std::vector<std::string> errors = ErrorsSince(before);
  // Only one error is expected for the whole run, so neither the write nor the flush may complain
  // again.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
  // The missing parent directory must not be created either.
  EXPECT_EQ(NamesIn(dir_.path()), std::vector<std::string>());
}

TEST(PrefStoreDamageTest, DamagedDatabaseIsMovedAsideAndAnEmptyStoreStarts) {
  // `make` leaves a damaged prefs.db, perhaps with companion files, at the path it is given.
  struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Each damaged file holds "coins" in some form, which the fresh store must not show.
  const Damage cases[] = {
      {"random bytes", [](const fs::path& file) { WriteWhole(file, RandomBytes(8192, 1)); }},
      {"random bytes with a log",
       [](const fs::path& file) {
         WriteWhole(file, RandomBytes(8192, 2));
         WriteWhole(WithSuffix(file, "-wal"), RandomBytes(4096, 3));
       }},
      {"corrupt pages",
       [](const fs::path& file) {
         {
           // The inner scope closes the store before the file is read back, so that the bytes are
           // complete. 200 texts of 100 characters are 20000 bytes, well over the 8192 required
           // below.
           const auto store = PrefStore::Open(file);
           store->SetInt("coins", 99);
           for (int i = 0; i < 200; ++i)
             store->SetText("filler " + std::to_string(i), std::string(100, 'x'));
         }
         std::string bytes = ReadWhole(file);
         ASSERT_GT(bytes.size(), 8192u);
         // The first 4096 bytes, which include SQLite's file header, stay intact, so the file
         // still looks like a database and the damage lies further in.
         bytes.replace(4096, std::string::npos, RandomBytes(bytes.size() - 4096, 4));
         WriteWhole(file, bytes);
       }},
      {"unreadable table",
       [](const fs::path& file) {
         // A sound SQLite file whose table has the wrong columns.
         Sql(file, "CREATE TABLE prefs (name TEXT); INSERT INTO prefs VALUES ('coins')");
       }},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    const TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    damage.make(file);
    std::vector<std::pair<std::string, std::string>> originals;
    for (const std::string& name : NamesIn(dir.path())) {
      // Stores each file under what follows "prefs.db" in its name: "" for the database, "-wal"
      // for its log. The same suffix is later added to the moved file's name to find its
      // counterpart.
      originals.emplace_back(name.substr(file.filename().string().size()),
                             ReadWhole(dir.path() / name));
    }
    const std::size_t before = Log::Lines().size();
    {
      const auto store = PrefStore::Open(file);
      EXPECT_FALSE(store->HasKey("coins"));
      store->SetInt("coins", 5);
    }
    // The replacement must be a working file, not just values in memory, so the 5 is read by a
    // second store.
    EXPECT_EQ(PrefStore::Open(file)->GetInt("coins"), 5);

    fs::path aside;
    for (const std::string& name : NamesIn(dir.path())) {
      if (IsDamagedName(name)) {
        EXPECT_TRUE(aside.empty()) << "a second damaged file " << name;
        aside = dir.path() / name;
      }
    }
    ASSERT_FALSE(aside.empty()) << "no damaged file in " << dir.path();
    for (const auto& [suffix, bytes] : originals) {
      // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data.
      EXPECT_TRUE(ReadWhole(WithSuffix(aside, suffix)) == bytes)
          << WithSuffix(aside, suffix) << " differs from the damaged prefs.db" << suffix;
    }
    const std::vector<std::string> errors = ErrorsSince(before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
  }
}

TEST_F(PrefStoreFileTest, KilledWriterLosesNoWriteItReported) {
  constexpr int kEnough = 5000;
  test::ChildProcess writer(KL_TEST_TOOLS_DIR "/kl_prefs_writer", {file_.string()});
  ASSERT_TRUE(writer.Started());
  int reported = 0;
  std::string line;
  // The helper prints the number of each write, counting from 0, so the next line must equal the
  // count so far. ReadLine returning false ends the loop early, and the checks below then fail.
  while (reported < kEnough && writer.ReadLine(line)) {
    ASSERT_EQ(line, std::to_string(reported));
    ++reported;
  }
  const int status = writer.Kill();
  // Lines printed before the kill may still be waiting to be read; they are reported writes too
  // and must be counted.
  while (writer.ReadLine(line)) {
    ASSERT_EQ(line, std::to_string(reported));
    ++reported;
  }
  // SIGKILL cannot be caught, so the writer had no chance to flush or close its store.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended by itself with status " << status;
  ASSERT_GE(reported, kEnough);

  const std::size_t before = Log::Lines().size();
  const auto store = PrefStore::Open(file_);
  EXPECT_EQ(ErrorsSince(before), std::vector<std::string>());
  int missing = 0;
  for (int i = 0; i < reported; ++i) {
    // Key "k17" must hold 17; the default of -1 can match no index.
    if (store->GetInt("k" + std::to_string(i), -1) != i) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << reported << " reported writes";
}

// Another connection in the middle of creating the table of a new file, as a second process
// starting at the same moment is: SQLite answers busy at once, without waiting.
TEST_F(PrefStoreFileTest, AFreshFileBusyInAnotherConnectionOpensOnceItIsFree) {
  for (const bool freed : {true, false}) {
    SCOPED_TRACE(freed ? "freed at the first wait" : "never freed");
    // The second pass must also begin with a fresh file, not the one in which the first pass saved
    // 7.
    fs::remove(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once instead of at the first write, so the store meets a
    // busy file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int waits = 0;
    // Returning true lets the open try again, false ends the waiting. In the freed case the first
    // call rolls back and returns true; a further rollback would fail for want of a transaction
    // and return false. In the other case the first call returns false.
    const auto wait = [&](int) {
      if (++waits > 3 || !freed) return false;
      return sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    const std::size_t before = Log::Lines().size();
    {
      const auto store = PrefStore::Open(file_, wait);
      store->SetInt("coins", 7);
      if (freed) {
        EXPECT_EQ(store->FileProblem(), "");
        EXPECT_EQ(ErrorsSince(before), std::vector<std::string>());
      } else {
        // A lock held by a plain SQLite connection is reported as a file problem, but not as
        // another process using the store.
        EXPECT_NE(store->FileProblem().find("locked"), std::string::npos) << store->FileProblem();
        EXPECT_FALSE(store->HeldElsewhere());
      }
    }
    sqlite3_close(other);
    // Closing the other connection has ended its transaction, so the file opens now. When the lock
    // was not freed, the 7 lived only in memory and the default of -1 comes back.
    EXPECT_EQ(PrefStore::Open(file_)->GetInt("coins", -1), freed ? 7 : -1);
  }
}

TEST_F(PrefStoreFileTest, OneProcessAtATimeUsesTheFile) {
  test::ChildProcess writer(KL_TEST_TOOLS_DIR "/kl_prefs_writer", {file_.string()});
  std::string line;
  // Waiting for the first line makes sure that the writer holds the file and has written k0 before
  // the second store tries to open it.
  ASSERT_TRUE(writer.ReadLine(line));
  ASSERT_EQ(line, "0");
  {
    const auto second = PrefStore::Open(file_);
    EXPECT_TRUE(second->HeldElsewhere());
    EXPECT_NE(second->FileProblem().find("another process"), std::string::npos)
        << second->FileProblem();
    EXPECT_FALSE(second->HasKey("k0"));
    // This goes to memory only; the last check of the test confirms that it did not reach the
    // file.
    second->SetInt("second", 1);
  }
  test::ChildProcess refused(KL_TEST_TOOLS_DIR "/kl_prefs_writer", {file_.string()});
  const bool wrote = refused.ReadLine(line);
  // A refused writer ends by itself, so its exit status can be awaited. One that did write has to
  // be killed, as waiting for it could take long.
  const int status = wrote ? refused.Kill() : refused.Wait();
  EXPECT_FALSE(wrote) << "a second writer wrote " << line;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;

  // However the holder ends, the file is free again.
  writer.Kill();
  const auto after = PrefStore::Open(file_);
  EXPECT_EQ(after->FileProblem(), "");
  EXPECT_EQ(after->GetInt("k0", -1), 0);
  EXPECT_FALSE(after->HasKey("second"));
}

}  // namespace
}  // namespace kl::engine
