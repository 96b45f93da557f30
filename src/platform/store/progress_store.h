#pragma once
// The player's persistent progress: a small key-value store of 32-bit ints, 32-bit floats and
// strings, kept in one SQLite file (progress.db) in the data directory.
//
// Reads come from an in-memory copy loaded at open; every Set* writes through to SQLite first (one
// short transaction) and then updates the copy. A write that has returned true survives the process
// being killed at any moment after it. The store is meant to be used from one thread.
//
// Several processes may open the same data directory (SQLite's file locks keep the file whole; a
// write waits up to busyTimeoutMs for another one to finish). Each process reads from its own copy,
// so it does not see keys another process writes after it opened; in the file the last write of a
// key wins.
//
// File format (schema version 1, PRAGMA application_id = kApplicationId, PRAGMA user_version = 1):
//   prefs(key    TEXT PRIMARY KEY NOT NULL,
//         type   INTEGER NOT NULL,   1 = int, 2 = float, 3 = string
//         ivalue INTEGER,            int: the value; float: the IEEE-754 bit pattern (authoritative)
//         fvalue REAL,               float: the value widened to double, for people reading the file
//         svalue TEXT)               string: the UTF-8 bytes
// Floats are loaded from their bit pattern, so every float (NaN and -0.0 included) reads back exactly.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vh {

enum class PrefType : std::uint8_t { Int = 1, Float = 2, String = 3 };

// "int", "float" or "string", as used in log lines.
std::string_view PrefTypeName(PrefType type);

enum class StoreDurability : std::uint8_t {
  // WAL + synchronous=NORMAL: a returned write is in the operating system's page cache, so it
  // survives the process being killed; Save() makes it survive power loss too. The default.
  ProcessKill,
  // WAL + synchronous=FULL: every write is fsynced before it returns (survives power loss), at the
  // price of one fsync per Set*.
  PowerLoss,
};

// What Save() achieved: `written` when no value is left unwritten; `synced` when the checkpoint
// copied the whole write-ahead log into the main file (so it has been fsynced). Tests as true only
// when both hold.
struct SaveResult {
  bool written = false;
  bool synced = false;
  explicit operator bool() const { return written && synced; }
};

struct ProgressStoreOptions {
  int busyTimeoutMs = 2000;  // how long a write waits for another process holding the file
  StoreDurability durability = StoreDurability::ProcessKill;
};

class ProgressStore {
 public:
  static constexpr std::int32_t kApplicationId = 0x56484d50;  // "VHMP"
  static constexpr int kSchemaVersion = 1;
  static constexpr const char* kFileName = "progress.db";

  ProgressStore();
  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Opens (creating if needed) dataDir/progress.db and loads it. A file that is not a valid store is
  // moved aside to progress.db.corrupt-<n> and the store starts empty; one whose key index disagrees
  // with its table (integrity_check) is moved aside too, and the rows its table still holds are
  // written to the fresh file. A store holding any schema object besides the table and its index is
  // not a valid store. A file that cannot be opened for writing (busy, locked, unwritable) is read
  // read-only: its values are there for the session, Open returns false and writes stay in memory. A row that does not fit the
  // format (a type other than 1..3, an int beyond 32 bits) is skipped with a warning; the other rows
  // load. Damage that shows only later (a write reports SQLITE_CORRUPT) moves the file aside then,
  // with one error line, and the values held in memory are written to a fresh file. Returns false when no file
  // could be used at all: the store then keeps values in memory only, for this session.
  bool Open(const std::filesystem::path& dataDir, const ProgressStoreOptions& options = {});
  // A store in an SQLite in-memory database: same code paths, nothing on disk.
  bool OpenInMemory();
  // Retries failed writes once more and closes the file (the last connection to close checkpoints
  // the WAL into it and removes it). The store is then empty and bound to no file.
  void Close();

  // True when writes reach a database (a file or the in-memory one).
  [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }
  // dataDir/progress.db, or empty for in-memory and memory-only stores.
  [[nodiscard]] const std::filesystem::path& FilePath() const { return path_; }

  // Missing keys read as the default. A key read under another type than it holds reads as the
  // default too, with a warning naming the key and both types.
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float def = 0.0f) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = {}) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] std::optional<PrefType> TypeOf(std::string_view key) const;
  [[nodiscard]] std::vector<std::string> Keys() const;  // sorted

  // Each returns true once the value is durable (see StoreDurability) and the row it landed in reads
  // back the key it was written under (a mismatch is damage: see Open). On false the failure has been
  // logged as an error and the value is still held in memory and read back for the rest of the
  // session; it is written again by the next successful write, by Save() or by Close(). If the
  // process ends before that, the value on disk stays what it was before the failed write.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // Writes any values whose write failed earlier, then checkpoints the WAL into the main file
  // (PASSIVE: never waits for another process). Reports both: see SaveResult.
  SaveResult Save();

  // For tools and tests; the game never deletes keys.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Number of keys whose last write failed and is waiting to be retried.
  [[nodiscard]] std::size_t PendingWrites() const { return pending_.size(); }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // Salvaged: the file is damaged but its rows were read (into values_) for a fresh file.
  enum class OpenResult : std::uint8_t { Ok, NotAStore, Salvaged, Failed };
  enum class Schema : std::uint8_t { Empty, Ours, Foreign };
  OpenResult OpenFile(const std::filesystem::path& path, std::string& why);
  bool OpenReadOnly(const std::filesystem::path& path, const std::string& writeWhy);
  int InspectSchema(Schema& schema, std::string& why);
  void CloseRejected();
  int LoadAll();
  bool Prepare(std::string& why);
  void FinalizeAll();
  bool MoveAside(const std::filesystem::path& path, const std::string& why, const std::string& then);
  bool RecoverFromCorruption(const std::string& why);

  template <class T>
  const T* Find(std::string_view key, PrefType wanted) const;
  bool Set(std::string_view key, Value value);
  int WriteRow(std::string_view key, const Value& value);  // an SQLite result code, SQLITE_DONE when written
  bool FlushPending();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::filesystem::path path_;
  ProgressStoreOptions options_;
  Map values_;
  std::unordered_set<std::string, KeyHash, std::equal_to<>> pending_;
  bool recovering_ = false;
};

}  // namespace vh
