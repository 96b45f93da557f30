// The player progress store: defaults, exact floats, type confusion, persistence, recovery from bad
// files, write failures, two processes on one file, and writes surviving SIGKILL.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/player_prefs.h"
#include "platform/store/progress_store.h"

#include "../support/log_capture.h"
#include "../support/test_content.h"

// Runs ProgressStore against real files in temporary directories: values are written and read back
// through a reopened store, then the file is damaged, locked or replaced and the store has to
// recover or report it. RawDb reaches the same file through a second SQLite connection to prepare
// damage, hold locks and check integrity. Writer starts a separate process that prints the index
// of a write once it is acknowledged, so races and kills can be compared with what was promised.
// Most checks end with a reopen, because values read from an open store may come from memory.
extern char** environ;

namespace vh {
namespace {

namespace fs = std::filesystem;

using test::LogCapture;
using test::TempDir;

fs::path Db(const TempDir& d) { return d.path() / ProgressStore::kFileName; }

// A file that cannot be opened gives an empty string, which the tests use to mean that there is no
// WAL.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content; the stream is flushed and closed on return, so a store opened next
// sees the bytes.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file through a connection of its own (to build bad files or hold locks).
class RawDb {
 public:
  explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &db_); }
  // Closing rolls back an open transaction and releases its lock, so resetting the owning pointer
  // is how the tests let a blocked store continue.
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  // Runs several statements separated by semicolons, stops at the first that fails and returns its
  // SQLite code.
  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  // Returns the first column of the first row, or an empty string when the statement fails or has
  // no row. The text is copied before finalize because SQLite frees its buffer there.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Values

using Value = std::variant<std::int32_t, float, std::string>;

// The type held by the variant picks the setter, and the setter must report success.
void Put(ProgressStore& s, const std::string& key, const Value& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    EXPECT_TRUE(s.SetInt(key, *i));
  } else if (const auto* f = std::get_if<float>(&v)) {
    EXPECT_TRUE(s.SetFloat(key, *f));
  } else {
    EXPECT_TRUE(s.SetString(key, std::get<std::string>(v)));
  }
}

// PrefType numbers follow the order of Value plus one: int is index 0 and type 1, float is type 2,
// string is type 3, so reordering either breaks this cast. Floats are compared by their bits
// because NaN never equals itself and -0 equals 0.
void ExpectHolds(const ProgressStore& s, const std::string& key, const Value& v) {
  SCOPED_TRACE("key " + key);
  ASSERT_TRUE(s.HasKey(key));
  ASSERT_EQ(s.TypeOf(key), static_cast<PrefType>(v.index() + 1));
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    EXPECT_EQ(s.GetInt(key), *i);
  } else if (const auto* f = std::get_if<float>(&v)) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat(key)), std::bit_cast<std::uint32_t>(*f));
  } else {
    EXPECT_EQ(s.GetString(key), std::get<std::string>(v));
  }
}

// A store on a file, one in memory and one never opened must answer alike. A missing key is
// normal, so it must not warn, unlike a key read under the wrong type.
TEST(ProgressStore, MissingKeysReadAsDefaultsWithoutWarnings) {
  TempDir dir;
  ProgressStore onFile;
  ASSERT_TRUE(onFile.Open(dir.path()));
  ProgressStore inMemory;
  ASSERT_TRUE(inMemory.OpenInMemory());
  ProgressStore closed;  // never opened: memory only

  for (ProgressStore* s : {&onFile, &inMemory, &closed}) {
    LogCapture log;
    EXPECT_FALSE(s->HasKey("Hearts"));
    EXPECT_EQ(s->GetInt("Hearts"), 0);
    EXPECT_EQ(s->GetFloat("Hearts"), 0.0f);
    EXPECT_EQ(s->GetString("Hearts"), "");
    EXPECT_EQ(s->GetInt("Hearts", 3), 3);
    EXPECT_EQ(s->GetFloat("Volume", 0.75f), 0.75f);
    EXPECT_EQ(s->GetString("Name", "Ana"), "Ana");
    EXPECT_FALSE(s->TypeOf("Hearts").has_value());
    EXPECT_TRUE(log.Lines(LogLevel::Warning).empty());
  }
  EXPECT_TRUE(fs::is_regular_file(Db(dir)));
}

// 0.2f has no exact binary form, so a store that rounded on the way to disk would drift over the
// five restarts. The bits are compared after each reopen, and the float sum of the five steps has
// to end at exactly 1.0f.
TEST(ProgressStore, HeartStepsAccumulateToExactlyOneAcrossReopens) {
  TempDir dir;
  ProgressStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  ASSERT_TRUE(s.SetFloat("Hearts", 0.0f));
  float expected = 0.0f;
  for (int step = 1; step <= 5; ++step) {
    // As the game does it: read, add a fifth of a heart, write back; then restart.
    ASSERT_TRUE(s.SetFloat("Hearts", s.GetFloat("Hearts") + 0.2f));
    expected += 0.2f;
    s.Close();
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.GetFloat("Hearts")), std::bit_cast<std::uint32_t>(expected))
        << "step " << step;
  }
  EXPECT_EQ(s.GetFloat("Hearts"), 1.0f);
}

TEST(ProgressStore, ValuesPersistAcrossReopenExactly) {
  // Values chosen where a conversion would lose something: the limits of int, -0, the smallest
  // denormal, a NaN with its own payload bits, a string with a NUL inside (hence the explicit
  // length 3), quotes that would break unescaped SQL, and an empty key.
  const std::vector<std::pair<std::string, Value>> values{
      {"int.zero", 0},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"int.max", std::numeric_limits<std::int32_t>::max()},
      {"int.negative", -17},
      {"float.tenth", 0.1f},
      {"float.negzero", -0.0f},
      {"float.denormal", std::numeric_limits<float>::denorm_min()},
      {"float.max", std::numeric_limits<float>::max()},
      {"float.inf", -std::numeric_limits<float>::infinity()},
      {"float.nan", std::bit_cast<float>(0x7fc01234u)},
      {"string.empty", std::string()},
      {"string.utf8", std::string("Élodie ♥ 心")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.quote", std::string("'); DROP TABLE prefs; --")},
      {"string.long", std::string(200000, 'x')},
      {"key with ' quote and \xe2\x99\xa5", 5},
      {"", std::string("empty key")},
  };
  TempDir dir;
  {
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    for (const auto& [k, v] : values) Put(s, k, v);
    // Overwrites, including a change of type, keep only the last value.
    ASSERT_TRUE(s.SetInt("changes", 1));
    ASSERT_TRUE(s.SetString("changes", "now a string"));
    ASSERT_TRUE(s.SetInt("overwritten", 1));
    ASSERT_TRUE(s.SetInt("overwritten", 2));
  }
  // The first pass reads what the writes left without a call to Save and then saves; the second
  // reads the file after that.
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "after Save" : "before Save");
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    for (const auto& [k, v] : values) ExpectHolds(s, k, v);
    ExpectHolds(s, "changes", std::string("now a string"));
    ExpectHolds(s, "overwritten", 2);
    // The 17 listed values plus "changes" and "overwritten" make 19 keys; overwriting or changing
    // a type must not leave a second row.
    EXPECT_EQ(s.Keys().size(), values.size() + 2);
    EXPECT_TRUE(s.Save());
  }
}

// A read under another type is not converted: 424242 read as a float gives the caller's default,
// not 424242.0. The stored value has to survive the read.
TEST(ProgressStore, ReadUnderAnotherTypeReturnsDefaultAndWarns) {
  struct Case {
    Value written;
    PrefType readAs;
  };
  const std::vector<Case> cases{
      {424242, PrefType::Float},          {424242, PrefType::String},
      {0.125f, PrefType::Int},            {0.125f, PrefType::String},
      {std::string("s3cr3t"), PrefType::Int}, {std::string("s3cr3t"), PrefType::Float},
  };
  TempDir dir;
  {
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    for (std::size_t i = 0; i < cases.size(); ++i) Put(s, "key" + std::to_string(i), cases[i].written);
  }
  ProgressStore s;  // the types must come back from the file, not only from this session
  ASSERT_TRUE(s.Open(dir.path()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string key = "key" + std::to_string(i);
    const auto writtenName = std::string(PrefTypeName(static_cast<PrefType>(c.written.index() + 1)));
    const auto readName = std::string(PrefTypeName(c.readAs));
    SCOPED_TRACE(writtenName + " read as " + readName);
    LogCapture log;
    switch (c.readAs) {
      case PrefType::Int:
        EXPECT_EQ(s.GetInt(key), 0);
        EXPECT_EQ(s.GetInt(key, -5), -5);
        break;
      case PrefType::Float:
        EXPECT_EQ(s.GetFloat(key), 0.0f);
        EXPECT_EQ(s.GetFloat(key, 0.75f), 0.75f);
        break;
      case PrefType::String:
        EXPECT_EQ(s.GetString(key), "");
        EXPECT_EQ(s.GetString(key, "dflt"), "dflt");
        break;
    }
    const auto warnings = log.Lines(LogLevel::Warning);
    ASSERT_FALSE(warnings.empty());
    // A warning names the key and both types but not the value, so what the player has stored
    // stays out of the log.
    for (const std::string& w : warnings) {
      EXPECT_NE(w.find("'" + key + "'"), std::string::npos) << w;
      EXPECT_NE(w.find(writtenName), std::string::npos) << w;
      EXPECT_NE(w.find(readName), std::string::npos) << w;
      for (const char* value : {"424242", "0.125", "s3cr3t"}) EXPECT_EQ(w.find(value), std::string::npos) << w;
    }
    ExpectHolds(s, key, c.written);  // the confused read left the value alone
  }
}

// ---------------------------------------------------------------------------------------------
// Bad files

std::string Garbage(std::size_t n, unsigned seed) {
  // mt19937 gives the same sequence for a seed on every standard library, so the damaged bytes are
  // the same in each run.
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// 400 strings of 100 bytes are 40,000 bytes of values, enough to spread over many pages so that
// damage to a part of the file hits real rows or index entries. The store closes on return,
// leaving the file free to be edited.
void MakeStoreWithManyKeys(const fs::path& dir) {
  ProgressStore s;
  ASSERT_TRUE(s.Open(dir));
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(s.SetString("story." + std::to_string(i), std::string(100, 'a' + i % 26)));
}

// Each case builds a file that the store must either move aside whole, starting empty, or accept
// as it is. Starting empty is expected even where the old rows could still be read, as with the
// added trigger.
TEST(ProgressStore, InvalidFileIsMovedAsideAndStoreStartsFromDefaults) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
    bool movedAside;
  };
  const std::vector<Case> cases{
      {"garbage bytes with a garbage WAL",
       [](const TempDir& d) {
         WriteFile(Db(d), Garbage(8192, 1));
         WriteFile(d.path() / "progress.db-wal", Garbage(4096, 2));
       },
       true},
      {"truncated store",
       [](const TempDir& d) {
         MakeStoreWithManyKeys(d.path());
         // The extra 100 bytes keep the cut off a page boundary, so the last page is incomplete.
         fs::resize_file(Db(d), fs::file_size(Db(d)) / 2 + 100);
       },
       true},
      {"damaged key index (rows still load)",
       [](const TempDir& d) {
         MakeStoreWithManyKeys(d.path());
         std::int64_t root = 0;
         std::int64_t pageSize = 0;
         {
           // The connection ends with this block, before the file is patched behind SQLite's back.
           RawDb raw(Db(d));
           root = std::stoll(raw.Text("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
           pageSize = std::stoll(raw.Text("PRAGMA page_size"));
         }
         std::fstream f(Db(d), std::ios::in | std::ios::out | std::ios::binary);
         // SQLite numbers pages from 1, so a root page 3 with 4096-byte pages starts at 2 * 4096 =
         // 8192 and the junk at 8200.
         f.seekp((root - 1) * pageSize + 8);  // past the page header: the cell pointers and cells
         // Eight bytes short of a page, so the junk stops at the page's end and leaves the next
         // page alone.
         const std::string junk = Garbage(static_cast<std::size_t>(pageSize) - 8, 3);
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       true},
      {"directory in place of the file",
       [](const TempDir& d) {
         fs::create_directory(Db(d));
         WriteFile(Db(d) / "inside.txt", "keep me");
       },
       true},
      {"SQLite database of something else",
       [](const TempDir& d) {
         RawDb raw(Db(d));
         ASSERT_EQ(raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"),
                   SQLITE_OK);
       },
       true},
      {"prefs table with other columns",
       [](const TempDir& d) {
         RawDb raw(Db(d));
         // The application id and schema version are right, so the columns are what must give this
         // file away.
         ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value); PRAGMA application_id=" +
                            std::to_string(ProgressStore::kApplicationId) +
                            "; PRAGMA user_version=" + std::to_string(ProgressStore::kSchemaVersion)),
                   SQLITE_OK);
       },
       true},
      {"a trigger that refuses every write",
       [](const TempDir& d) {
         MakeStoreWithManyKeys(d.path());
         RawDb raw(Db(d));
         ASSERT_EQ(raw.Exec("CREATE TRIGGER no_writes BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"),
                   SQLITE_OK);
       },
       true},
      {"a view and an index of its own",
       [](const TempDir& d) {
         MakeStoreWithManyKeys(d.path());
         RawDb raw(Db(d));
         ASSERT_EQ(raw.Exec("CREATE VIEW v AS SELECT key FROM prefs; CREATE INDEX by_value ON prefs(svalue)"), SQLITE_OK);
       },
       true},
      {"empty file (a valid empty database)", [](const TempDir& d) { WriteFile(Db(d), ""); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    const bool wasDirectory = fs::is_directory(Db(dir));
    // Both files are read before Open, which may rename them.
    const std::string before = wasDirectory ? std::string() : ReadFile(Db(dir));
    const std::string walBefore = ReadFile(dir.path() / "progress.db-wal");
    const fs::path aside = dir.path() / "progress.db.corrupt-1";

    LogCapture log;
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_FALSE(s.HasKey("story.1"));

    if (c.movedAside) {
      ASSERT_TRUE(fs::exists(aside));
      if (wasDirectory) {
        EXPECT_EQ(ReadFile(aside / "inside.txt"), "keep me");
      } else {
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadFile(aside) == before) << "moved file differs from the original";
      }
      // SQLite finds a WAL by adding -wal to the database's name, so the moved pair keeps matching
      // names and can still be opened together.
      if (!walBefore.empty()) {
        EXPECT_TRUE(ReadFile(dir.path() / "progress.db.corrupt-1-wal") == walBefore) << "moved WAL differs";
      }
      // The path moved to begins with the original path, so a search for the original alone would
      // match inside it. The added space demands that the original is named on its own.
      EXPECT_TRUE(log.Any(LogLevel::Error, {Db(dir).string() + " ", aside.string()}))
          << "no error line naming both paths";
    } else {
      EXPECT_FALSE(fs::exists(aside));
      EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    }

    // The new file is a working store.
    ASSERT_TRUE(s.SetInt("Hearts", 4));
    // The second open must find nothing wrong with the replacement, or each start would move
    // another file aside and lose progress.
    s.Close();
    LogCapture reopen;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_EQ(s.GetInt("Hearts"), 4);
    EXPECT_TRUE(reopen.Lines(LogLevel::Error).empty());
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-2"));
  }
}

// Zero bytes is a valid empty SQLite database, so it is kept, but a warning tells it apart from a
// first start without a file.
TEST(ProgressStore, EmptyFileIsTakenAsAFreshStoreAndSaysSo) {
  TempDir dir;
  WriteFile(Db(dir), "");
  LogCapture log;
  ProgressStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  EXPECT_TRUE(log.Any(LogLevel::Warning, {Db(dir).string(), "0 bytes"}));
}

// A number is free only if neither the file nor its WAL exists under it. The leftover
// corrupt-1-wal rules out 1, so the first file goes to 2 and the second, finding 2 taken, to 3.
TEST(ProgressStore, MovingAsideNeverOverwritesAnEarlierCopy) {
  TempDir dir;
  const std::string first = Garbage(5000, 7);
  const std::string second = Garbage(6000, 8);
  WriteFile(dir.path() / "progress.db.corrupt-1-wal", "an unrelated leftover");  // blocks n = 1
  for (const std::string* bytes : {&first, &second}) {
    WriteFile(Db(dir), *bytes);
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
  }
  EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-1"));
  EXPECT_EQ(ReadFile(dir.path() / "progress.db.corrupt-1-wal"), "an unrelated leftover");
  EXPECT_TRUE(ReadFile(dir.path() / "progress.db.corrupt-2") == first);
  EXPECT_TRUE(ReadFile(dir.path() / "progress.db.corrupt-3") == second);
}

// The setter returns false because nothing reached a disk, yet the value can be read back for the
// rest of the session.
TEST(ProgressStore, UnusableDataDirectoryKeepsValuesInMemory) {
  TempDir dir;
  WriteFile(dir.path() / "file", "x");
  LogCapture log;
  ProgressStore s;
  EXPECT_FALSE(s.Open(dir.path() / "file" / "data"));  // a path below a regular file
  EXPECT_FALSE(log.Lines(LogLevel::Error).empty());
  EXPECT_FALSE(s.SetInt("Hearts", 2));
  EXPECT_EQ(s.GetInt("Hearts"), 2);
  EXPECT_EQ(ReadFile(dir.path() / "file"), "x");
}

// ---------------------------------------------------------------------------------------------
// Failed writes

TEST(ProgressStore, FailedWriteIsLoggedKeptInMemoryAndRetried) {
  // Three ways a failed write can end: Save retries it, the next successful write carries it
  // along, or the store closes first and it is lost.
  enum class Then { SaveAfterUnlock, WriteAfterUnlock, CloseWhileLocked };
  for (Then then : {Then::SaveAfterUnlock, Then::WriteAfterUnlock, Then::CloseWhileLocked}) {
    SCOPED_TRACE(static_cast<int>(then));
    TempDir dir;
    ProgressStoreOptions options;
    // Keeps the wait on the held lock short, so the writes that are meant to fail do so quickly.
    options.busyTimeoutMs = 50;
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path(), options));
    ASSERT_TRUE(s.SetInt("Hearts", 1));

    auto other = std::make_unique<RawDb>(Db(dir));  // another process holding the write lock
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change and without
    // altering data.
    ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
    LogCapture log;
    EXPECT_FALSE(s.SetInt("Hearts", 2));
    EXPECT_FALSE(s.SetString("Name", "Ana"));
    EXPECT_TRUE(log.Any(LogLevel::Error, {"'Hearts'"}));
    EXPECT_TRUE(log.Any(LogLevel::Error, {"'Name'"}));
    EXPECT_EQ(s.GetInt("Hearts"), 2);  // the game carries on with the new values
    EXPECT_EQ(s.GetString("Name"), "Ana");
    // Two keys are held, Hearts and Name, one entry for each failed write.
    EXPECT_EQ(s.PendingWrites(), 2u);

    if (then == Then::CloseWhileLocked) {
      s.Close();
      other.reset();
      ASSERT_TRUE(s.Open(dir.path(), options));
      EXPECT_EQ(s.GetInt("Hearts"), 1);  // the file still has what it had before the failed writes
      EXPECT_FALSE(s.HasKey("Name"));
      continue;
    }
    other.reset();
    if (then == Then::SaveAfterUnlock) {
      EXPECT_TRUE(s.Save());
    } else {
      // Writing an unrelated key must also bring in Hearts and Name, which is why the pending
      // count below drops to 0 without a Save.
      EXPECT_TRUE(s.SetInt("Gems", 9));
    }
    EXPECT_EQ(s.PendingWrites(), 0u);
    // Reopening drops what is in memory, so the values read next must come from the file.
    s.Close();
    ASSERT_TRUE(s.Open(dir.path(), options));
    EXPECT_EQ(s.GetInt("Hearts"), 2);
    EXPECT_EQ(s.GetString("Name"), "Ana");
  }
}

// ---------------------------------------------------------------------------------------------
// The facade

TEST(ProgressStore, PlayerPrefsUsesTheBoundStoreAndFallsBackToMemory) {
  // The binding is shared by the whole process, so an earlier test's binding is cleared before the
  // fallback is examined.
  PlayerPrefs::Bind(nullptr);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0.75f), 0.75f);  // lazily binds the in-memory store
  ProgressStore* fallback = PlayerPrefs::Bound();
  ASSERT_NE(fallback, nullptr);
  PlayerPrefs::SetFloat("Volume", 0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0.75f), 0.5f);

  TempDir dir;
  ProgressStore onFile;
  ASSERT_TRUE(onFile.Open(dir.path()));
  PlayerPrefs::Bind(&onFile);
  EXPECT_EQ(PlayerPrefs::Bound(), &onFile);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0.75f), 0.75f);
  PlayerPrefs::SetInt("Hearts", 3);
  PlayerPrefs::SetFloat("Volume", 0.25f);
  PlayerPrefs::SetString("Name", "Ana");
  PlayerPrefs::Save();
  EXPECT_TRUE(PlayerPrefs::HasKey("Hearts"));
  EXPECT_EQ(PlayerPrefs::GetInt("Hearts"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 8), 8);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "Ana");
  EXPECT_EQ(PlayerPrefs::GetString("Missing", "x"), "x");
  // Writes made while onFile was bound must not reach the fallback as well.
  EXPECT_FALSE(fallback->HasKey("Hearts"));

  PlayerPrefs::Bind(nullptr);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);  // back on the same in-memory store
  EXPECT_EQ(PlayerPrefs::Bound(), fallback);
  // The fallback store outlives this test, so its Volume of 0.5 is removed to keep it from showing
  // up in later ones.
  fallback->DeleteAll();

  onFile.Close();
  ASSERT_TRUE(onFile.Open(dir.path()));
  EXPECT_EQ(onFile.GetInt("Hearts"), 3);
  EXPECT_EQ(onFile.GetFloat("Volume"), 0.25f);
}

// ---------------------------------------------------------------------------------------------
// Other processes: the store_writer tool

class Writer {
 public:
  // Starts store_writer with its standard output on a pipe. argv points into the strings of all,
  // so that vector must not change until the process has been started.
  explicit Writer(const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other children, while the copy made by dup2 stays
    // open as standard output. If a second writer inherited the first one's write end, the first
    // one's output would not end when it exits.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    const std::string tool = std::string(VH_BIN_DIR) + "/store_writer";
    std::vector<std::string> all{tool};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const int rc = posix_spawn(&pid_, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must go, or read would wait forever after the child exits instead
    // of reporting the end of output.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) throw std::runtime_error("cannot start " + tool);
  }
  ~Writer() {
    // A test that leaves early through an ASSERT still has its process running; after Wait the pid
    // is -1 and there is nothing to kill.
    if (pid_ > 0) Kill();
    close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The next complete line of the writer's output; nullopt at end of output or after 20 s.
  std::optional<std::string> NextLine() {
    for (;;) {
      // One read may bring several lines or part of one, so lines are cut from the buffer before
      // more is read: "4\n5\n6" gives 4, then 5, and keeps 6 until its newline arrives.
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;  // a partial last line is not an acknowledgement
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Every acknowledged index still unread, up to the end of the output.
  std::vector<long> Rest() {
    std::vector<long> out;
    while (auto line = NextLine()) out.push_back(std::stol(*line));
    return out;
  }
  // The status shows what really ended the process: if it had already exited by itself, the signal
  // has no effect and the status reports that exit.
  int Kill() {
    kill(pid_, SIGKILL);
    return Wait();
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the pid may be given to another process, so it is forgotten here and the
    // destructor cannot signal it.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// Must match the formula in store_writer. The value follows from the index, 0 giving 1 and 149
// giving 1044, so a row can be checked without knowing who wrote it, and it is never the 0 that a
// missing key reads as.
std::int32_t WriterValue(long i) { return static_cast<std::int32_t>(7 * i + 1); }

// Both processes create the file and write their own keys at the same time. All acknowledgements,
// two clean exits, an intact file and both sets of values are required.
TEST(ProgressStore, TwoProcessesWritingOneFileKeepBothSets) {
  constexpr long kCount = 150;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    TempDir dir;  // fresh each round, so both also race to create the file
    Writer a({dir.path().string(), "--prefix", "a", "--count", std::to_string(kCount), "--durability", "power"});
    Writer b({dir.path().string(), "--prefix", "b", "--count", std::to_string(kCount), "--durability", "power"});
    EXPECT_EQ(a.Rest().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(b.Rest().size(), static_cast<std::size_t>(kCount));
    const int statusA = a.Wait();
    const int statusB = b.Wait();
    ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
    ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;

    EXPECT_EQ(RawDb(Db(dir)).Text("PRAGMA integrity_check"), "ok");
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    // 2 * 150 = 300 keys; fewer would mean that one process had overwritten what the other stored.
    EXPECT_EQ(s.Keys().size(), static_cast<std::size_t>(2 * kCount));
    for (long i = 0; i < kCount; ++i) {
      EXPECT_EQ(s.GetInt("a" + std::to_string(i)), WriterValue(i));
      EXPECT_EQ(s.GetInt("b" + std::to_string(i)), WriterValue(i));
    }
  }
}

// A writer is killed at a random moment, then the store is opened and compared with what was
// acknowledged. The open must log no error and move nothing aside, since a kill is not damage.
TEST(ProgressStore, AcknowledgedWritesSurviveSigkill) {
  // scripts/soak runs many more rounds through VH_STORE_KILL_TRIALS.
  const char* trials = std::getenv("VH_STORE_KILL_TRIALS");
  // atoi gives 0 for text that is not a number, and max raises that to one round.
  const int kIterations = trials != nullptr ? std::max(1, std::atoi(trials)) : 100;
  std::mt19937 rng(0x5eed1234u);
  std::uniform_int_distribution<int> fewAcks(1, 12);
  std::uniform_int_distribution<int> manyAcks(300, 1500);  // past an automatic checkpoint
  std::uniform_int_distribution<int> extraMicros(0, 600);
  TempDir dir;  // shared by all rounds: each reopen also recovers what the previous kill left
  std::map<std::string, std::int32_t> acknowledged;

  for (int iter = 0; iter < kIterations; ++iter) {
    SCOPED_TRACE("iteration " + std::to_string(iter));
    const std::string prefix = "r" + std::to_string(iter) + "_";
    // Rounds 8, 18, 28 and so on wait for 300 to 1500 writes and the others for 1 to 12. Those
    // long rounds have even numbers, so they run with "kill" durability.
    const int target = iter % 10 == 8 ? manyAcks(rng) : fewAcks(rng);
    const int micros = extraMicros(rng);
    std::vector<std::string> args{dir.path().string(), "--prefix", prefix};
    args.insert(args.end(), {"--durability", iter % 2 == 0 ? "kill" : "power"});
    if (iter % 3 == 0) args.insert(args.end(), {"--save-every", "3"});  // kills during checkpoints too
    {
      Writer w(args);
      std::vector<long> acks;
      while (static_cast<int>(acks.size()) < target) {
        auto line = w.NextLine();
        ASSERT_TRUE(line.has_value()) << "writer ended after " << acks.size() << " writes";
        acks.push_back(std::stol(*line));
      }
      usleep(static_cast<useconds_t>(micros));  // lands the kill at a varying point of a write
      const int status = w.Kill();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer stopped on its own: " << status;
      // What the writer printed before it died is still in the pipe. Those writes were
      // acknowledged too, so they have to be collected before the store is checked.
      for (long i : w.Rest()) acks.push_back(i);
      for (long i : acks) acknowledged[prefix + std::to_string(i)] = WriterValue(i);
    }

    LogCapture log;
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-1"));
    // Checks the writes of earlier rounds as well, so a recovery that lost older data is caught.
    // The default of -1 makes a missing key fail, as no writer value is negative.
    for (const auto& [key, value] : acknowledged) {
      ASSERT_EQ(s.GetInt(key, -1), value) << key;
    }
    // A write in flight at the kill may or may not have landed, but never with a wrong value.
    for (const std::string& key : s.Keys()) {
      // The index follows the underscore: r12_345 gives 345, whose value must be 7 * 345 + 1 =
      // 2416.
      const long i = std::stol(key.substr(key.find('_') + 1));
      ASSERT_EQ(s.GetInt(key), WriterValue(i)) << key;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Damage that quick_check does not see, hand-edited rows, what Save() reports

// Damages the record header of one cell of the key index: quick_check (b-tree structure only)
// still says ok, integrity_check does not, and writes that search the index meet SQLITE_CORRUPT.
void DamageKeyIndexCell(const fs::path& db, const std::string& key) {
  std::int64_t root = 0;
  std::int64_t pageSize = 0;
  {
    RawDb raw(db);
    root = std::stoll(raw.Text("SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
    pageSize = std::stoll(raw.Text("PRAGMA page_size"));
  }
  std::string bytes = ReadFile(db);
  const std::size_t page = static_cast<std::size_t>((root - 1) * pageSize);
  // The key has to sit in the index's root page, so this works for a store with few short keys.
  // The search runs within that page because the table holds the same text.
  const std::size_t at = bytes.substr(page, static_cast<std::size_t>(pageSize)).find(key);
  ASSERT_NE(at, std::string::npos) << "key not in the index root page";
  // The header is three bytes long; 0x7f claims 127, more than the record holds, while the page
  // structure around it stays intact.
  bytes[page + at - 3] = '\x7f';  // [header size][key's serial type][rowid's serial type] key
  WriteFile(db, bytes);
}

// The damage passes the open and is met later, by a direct write or by Save retrying a held one.
// The store must then move the file aside, build a new one from the values in memory and still
// report success.
TEST(ProgressStore, DamageFoundByAWriteMovesTheFileAsideAndKeepsEveryValue) {
  enum class Trigger { Write, SaveOfHeldValue };
  for (Trigger trigger : {Trigger::Write, Trigger::SaveOfHeldValue}) {
    SCOPED_TRACE(trigger == Trigger::Write ? "a write" : "Save() of a held value");
    TempDir dir;
    {
      ProgressStore s;
      ASSERT_TRUE(s.Open(dir.path()));
      // Starting at 10 gives k10 to k29, all of one length, so the search for k15 cannot match the
      // start of a longer key.
      for (int i = 0; i < 20; ++i) ASSERT_TRUE(s.SetInt("k" + std::to_string(10 + i), i));
    }
    DamageKeyIndexCell(Db(dir), "k15");
    {
      RawDb raw(Db(dir));
      // Confirms the kind of damage: invisible to quick_check, visible to integrity_check.
      ASSERT_EQ(raw.Text("PRAGMA quick_check"), "ok");
      ASSERT_NE(raw.Text("PRAGMA integrity_check"), "ok");
    }

    LogCapture log;
    ProgressStore s;
    ProgressStoreOptions options;
    options.busyTimeoutMs = 50;
    ASSERT_TRUE(s.Open(dir.path(), options));  // the rows still load
    EXPECT_EQ(s.GetInt("k29"), 19);
    ASSERT_TRUE(s.SetInt("Hearts", 3));  // a key whose write does not reach the damaged cell
    if (trigger == Trigger::SaveOfHeldValue) {
      // The lock makes the write fail as busy before it can reach the damaged cell, so Save is the
      // first to meet it.
      auto other = std::make_unique<RawDb>(Db(dir));
      ASSERT_EQ(other->Exec("BEGIN IMMEDIATE"), SQLITE_OK);
      EXPECT_FALSE(s.SetInt("k15", 105));  // busy: held in memory
      other.reset();
      EXPECT_TRUE(s.Save());
    } else {
      EXPECT_TRUE(s.SetInt("k15", 105));
    }
    EXPECT_EQ(s.PendingWrites(), 0u);
    std::vector<std::string> damaged;
    for (const std::string& line : log.Lines(LogLevel::Error))
      if (line.find("database disk image is malformed") != std::string::npos) damaged.push_back(line);
    // Later writes go to the new file, so the damage must not be reported again.
    ASSERT_EQ(damaged.size(), 1u) << "one line for the damaged file";
    EXPECT_NE(damaged[0].find((dir.path() / "progress.db.corrupt-1").string()), std::string::npos) << damaged[0];
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(s.SetInt("k" + std::to_string(10 + i), 100 + i));
    EXPECT_TRUE(fs::exists(dir.path() / "progress.db.corrupt-1"));
    s.Close();

    ASSERT_TRUE(s.Open(dir.path()));
    // Hearts was not written again after the damage was found, so its 3 shows that values were
    // carried into the new file.
    EXPECT_EQ(s.GetInt("Hearts"), 3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(s.GetInt("k" + std::to_string(10 + i)), 100 + i);
    s.Close();
    RawDb fresh(Db(dir));
    EXPECT_EQ(fresh.Text("PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-2"));
  }
}

// Changes one byte of a key in the table's row, leaving the key index as it was ("Cash" becomes
// "Cbsh" in the row while the index still says "Cash"): quick_check still says ok.
void DamageKeyInTable(const fs::path& db, const std::string& key) {
  std::int64_t root = 0;
  std::int64_t pageSize = 0;
  {
    RawDb raw(db);
    root = std::stoll(raw.Text("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"));
    pageSize = std::stoll(raw.Text("PRAGMA page_size"));
  }
  std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
  std::string page(static_cast<std::size_t>(pageSize), '\0');
  f.seekg((root - 1) * pageSize);
  f.read(page.data(), pageSize);
  // Takes the first match in the root page, so the store must be small enough for its rows to fit
  // there.
  const std::size_t at = page.find(key);
  ASSERT_NE(at, std::string::npos) << "key not in the table's root page";
  // Changes the second character without changing the length, so the cell still parses and the
  // page keeps its structure.
  f.seekp((root - 1) * pageSize + static_cast<std::streamoff>(at) + 1);
  f.put(static_cast<char>(key[1] + 1));
}

// Acknowledged writes to a key whose row no longer matches the index must not be lost: the damage is
// found when the file is opened (integrity_check) or, if it appears while the store is open, when a
// write reads back which row it landed in.
TEST(ProgressStore, KeyDamagedInTheTableRowDoesNotSwallowLaterWrites) {
  enum class Found { AtOpen, ByAWrite };
  for (Found found : {Found::AtOpen, Found::ByAWrite}) {
    SCOPED_TRACE(found == Found::AtOpen ? "at open" : "by a write");
    TempDir dir;
    {
      ProgressStore s;
      ASSERT_TRUE(s.Open(dir.path()));
      ASSERT_TRUE(s.SetInt("Cash", 500));
      ASSERT_TRUE(s.SetInt("Level", 4));
    }
    LogCapture log;
    ProgressStore s;
    if (found == Found::AtOpen) {
      DamageKeyInTable(Db(dir), "Cash");
      ASSERT_EQ(RawDb(Db(dir)).Text("PRAGMA quick_check"), "ok");
      ASSERT_TRUE(s.Open(dir.path()));
      EXPECT_EQ(s.GetInt("Level"), 4) << "the sound rows are kept";
    } else {
      // The store opens a sound file here, so the damage can be noticed only by the write that
      // follows.
      ASSERT_TRUE(s.Open(dir.path()));
      DamageKeyInTable(Db(dir), "Cash");
      // Another process's write makes the store read its pages from the file again.
      ASSERT_EQ(RawDb(Db(dir)).Exec("PRAGMA user_version=1"), SQLITE_OK);
    }
    EXPECT_TRUE(s.SetInt("Cash", 700));
    EXPECT_TRUE(fs::exists(dir.path() / "progress.db.corrupt-1"));
    EXPECT_TRUE(log.Any(LogLevel::Error, {"progress.db.corrupt-1"}));
    s.Close();
    ASSERT_TRUE(s.Open(dir.path()));
    // Cash was acknowledged as 700, so neither the old 500 nor a missing key is acceptable after
    // the reopen.
    EXPECT_EQ(s.GetInt("Cash"), 700);
    EXPECT_EQ(s.GetInt("Level"), 4);
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-2"));
  }
}

// A store that cannot be opened for writing is still read, so the player does not see a fresh game;
// the log says once that this session's progress will not be saved.
TEST(ProgressStore, StoreThatCannotBeWrittenIsReadAndSaysSo) {
  struct Case {
    const char* name;
    // Returns the connection that must stay open to keep the store blocked, or null when the
    // obstacle lies on disk.
    std::function<std::unique_ptr<RawDb>(const TempDir&)> block;
  };
  const std::vector<Case> cases{
      {"another process's exclusive lock",
       [](const TempDir& d) {
         auto other = std::make_unique<RawDb>(Db(d));
         // In WAL mode a write transaction alone leaves readers running; exclusive locking mode
         // shuts them out too. The update writes each value back unchanged, so the data remains
         // comparable.
         EXPECT_EQ(other->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET ivalue = ivalue"),
                   SQLITE_OK);
         return other;
       }},
      {"a folder where the WAL goes",
       [](const TempDir& d) {
         // SQLite cannot create its WAL where a directory has that name.
         fs::create_directory(d.path() / "progress.db-wal");
         return std::unique_ptr<RawDb>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      ProgressStore s;
      ASSERT_TRUE(s.Open(dir.path()));
      ASSERT_TRUE(s.SetInt("Level", 7));
      ASSERT_TRUE(s.SetString("Name", "Ana"));
    }
    auto blocker = c.block(dir);
    LogCapture log;
    ProgressStore s;
    ProgressStoreOptions options;
    options.busyTimeoutMs = 50;
    // False means that nothing can be saved, not that nothing was read: the two values below come
    // from the file.
    EXPECT_FALSE(s.Open(dir.path(), options));
    EXPECT_EQ(s.GetInt("Level"), 7);
    EXPECT_EQ(s.GetString("Name"), "Ana");
    std::vector<std::string> notSaved;
    for (const std::string& line : log.Lines(LogLevel::Error))
      if (line.find("will not be saved") != std::string::npos) notSaved.push_back(line);
    EXPECT_EQ(notSaved.size(), 1u);
    EXPECT_FALSE(s.SetInt("Level", 8));
    EXPECT_EQ(s.GetInt("Level"), 8);
    s.Close();
    // The lock and the directory are removed after the store has closed, so the next open is an
    // ordinary one. The error code overload keeps remove from throwing.
    blocker.reset();
    std::error_code ec;
    fs::remove(dir.path() / "progress.db-wal", ec);
    // A blocked file is not a damaged one, so it must stay in place; moving it would cost the
    // player their progress.
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-1"));
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_EQ(s.GetInt("Level"), 7);
  }
}

// One unreadable row costs only its own key: it is skipped with a warning, while Hearts loads and
// the file stays where it is.
TEST(ProgressStore, HandEditedRowIsSkippedAndTheOtherRowsLoad) {
  struct Case {
    const char* name;
    const char* row;  // values for (key, type, ivalue, fvalue, svalue)
  };
  // 99999999999 is above the int limit of 2147483647, and 8589934592 is 2 to the power 33, too
  // large for the 32 bits of a float.
  const std::vector<Case> cases{
      {"unknown type", "('Bad', 7, 1, NULL, NULL)"},
      {"int beyond 32 bits", "('Bad', 1, 99999999999, NULL, NULL)"},
      {"int given as text", "('Bad', 1, 'many', NULL, NULL)"},
      {"float bit pattern beyond 32 bits", "('Bad', 2, 8589934592, NULL, NULL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      ProgressStore s;
      ASSERT_TRUE(s.Open(dir.path()));
      ASSERT_TRUE(s.SetInt("Hearts", 4));
    }
    {
      RawDb raw(Db(dir));
      // Turning the constraints off lets the row in even if the table's own checks would refuse
      // it.
      ASSERT_EQ(raw.Exec(std::string("PRAGMA ignore_check_constraints=ON; INSERT INTO prefs VALUES") + c.row), SQLITE_OK);
    }
    LogCapture log;
    ProgressStore s;
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_FALSE(fs::exists(dir.path() / "progress.db.corrupt-1")) << "one bad row discarded the whole store";
    EXPECT_EQ(s.GetInt("Hearts"), 4);
    EXPECT_FALSE(s.HasKey("Bad"));
    EXPECT_TRUE(log.Any(LogLevel::Warning, {"'Bad'"}));
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    // The skipped row still occupies the key in the file, so this write has to replace it; the
    // reopen must then read 5.
    ASSERT_TRUE(s.SetInt("Bad", 5));  // the key is writable again
    s.Close();
    ASSERT_TRUE(s.Open(dir.path()));
    EXPECT_EQ(s.GetInt("Bad"), 5);
  }
}

TEST(ProgressStore, SaveReportsAnUnfinishedCheckpoint) {
  TempDir dir;
  ProgressStore s;
  ASSERT_TRUE(s.Open(dir.path()));
  ASSERT_TRUE(s.SetInt("Hearts", 1));
  {
    // Another process reading an old snapshot: the checkpoint cannot copy the frames written since.
    RawDb reader(Db(dir));
    // A plain BEGIN takes no snapshot yet; the SELECT below does, and the open transaction keeps
    // it after the statement is finished.
    ASSERT_EQ(reader.Exec("BEGIN"), SQLITE_OK);
    ASSERT_FALSE(reader.Text("SELECT count(*) FROM prefs").empty());
    // Written after the snapshot, so the checkpoint in Save cannot finish while the reader holds
    // on to the older state.
    ASSERT_TRUE(s.SetInt("Hearts", 2));
    const SaveResult busy = s.Save();
    EXPECT_TRUE(busy.written);
    EXPECT_FALSE(busy.synced);
    // The result converts to true only when the save is complete; written without synced counts as
    // false.
    EXPECT_FALSE(busy);
    // Ends the snapshot, so the next Save can finish what this one could not.
    reader.Exec("COMMIT");
  }
  const SaveResult done = s.Save();
  EXPECT_TRUE(done.written);
  EXPECT_TRUE(done.synced);
}

}  // namespace
}  // namespace vh
