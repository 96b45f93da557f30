#include "platform/store/progress_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/text.h"

namespace vh {

namespace fs = std::filesystem;

std::string_view PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "unknown";
}

namespace {

// The prefs table as it must look; PRAGMA table_info(prefs) is compared against this at open.
struct Column {
  std::string_view name;
  std::string_view type;
  bool notNull;
  int pk;
};
constexpr std::array<Column, 5> kColumns{{
    {"key", "TEXT", true, 1},
    {"type", "INTEGER", true, 0},
    {"ivalue", "INTEGER", false, 0},
    {"fvalue", "REAL", false, 0},
    {"svalue", "TEXT", false, 0},
}};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    // BETWEEN rather than IN (1, 2, 3): an IN list makes every insert build a temporary table.
    "type INTEGER NOT NULL CHECK(type BETWEEN 1 AND 3), "
    "ivalue INTEGER, fvalue REAL, svalue TEXT)";

constexpr std::array<const char*, 3> kSideFiles{"-wal", "-shm", "-journal"};

// Result codes that mean "this file is not (or no longer) an SQLite database we can trust".
bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

PrefType TypeOfValue(const std::variant<std::int32_t, float, std::string>& v) {
  return static_cast<PrefType>(v.index() + 1);
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Binds a string_view as text. An empty view may have a null data(), which SQLite would store as
// NULL, so it is bound through a static empty string instead.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  int n = sqlite3_column_bytes(stmt, col);
  return p != nullptr ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

// Runs a statement that returns at most one interesting row and hands back its first column.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  out.clear();
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    out = ColumnText(stmt, 0);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An empty file is a valid empty database; anything else must start with the SQLite header.
bool LooksLikeSqlite(const fs::path& p) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec || size == 0) return true;  // missing (created) or empty: SQLite's business
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  std::array<char, 16> head{};
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (f == nullptr) return true;  // let SQLite report why it cannot be opened
  const std::size_t n = std::fread(head.data(), 1, head.size(), f);
  std::fclose(f);
  return size >= 512 && n == head.size() && std::string_view(head.data(), head.size()) == kMagic;
}

// Every row of a one-column query (quick_check reports one problem a row).
int QueryLines(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  out.clear();
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) out.push_back(ColumnText(stmt, 0));
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A quick_check line about one hand-edited row (a type outside 1..3, a NULL where a value is
// required): the file itself is sound, and LoadAll skips such rows one by one.
bool IsRowFault(std::string_view line) {
  return line.starts_with("CHECK constraint failed in prefs") || line.starts_with("NULL value in prefs.");
}



int QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  std::string text;
  int rc = QueryText(db, sql, text);
  out = text.empty() ? 0 : std::strtoll(text.c_str(), nullptr, 10);
  return rc;
}

}  // namespace

ProgressStore::ProgressStore() = default;

ProgressStore::~ProgressStore() { Close(); }

bool ProgressStore::Open(const fs::path& dataDir, const ProgressStoreOptions& options) {
  Close();
  options_ = options;

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec || !fs::is_directory(dataDir)) {
    Debug::LogErrorf("ProgressStore: cannot create the data directory {} ({}); progress will not be kept this session",
                     dataDir.string(), ec ? ec.message() : "not a directory");
    return false;
  }

  const fs::path path = dataDir / kFileName;
  if (std::error_code sizeEc; fs::is_regular_file(path, sizeEc) && fs::file_size(path, sizeEc) == 0 && !sizeEc)
    Debug::LogWarningf("ProgressStore: {} is empty (0 bytes); starting a new store in it", path.string());
  Map salvaged;
  bool salvaging = false;
  // Two rounds at most: the file as found, then a fresh file after moving a bad one aside.
  for (int round = 0; round < 2; ++round) {
    std::string why;
    OpenResult result = OpenResult::NotAStore;
    if (Exists(path) && !fs::is_regular_file(path, ec)) {
      why = "not a regular file";
    } else {
      result = OpenFile(path, why);
      if (result == OpenResult::Ok) {
        path_ = path;
        if (!salvaging) return true;
        // Rows read from a file whose index disagreed with its table, written to the fresh one.
        values_ = std::move(salvaged);
        for (const auto& [key, value] : values_) pending_.insert(key);
        FlushPending();
        return true;
      }
      if (result == OpenResult::Salvaged && round == 0) {
        salvaged = std::move(values_);
        salvaging = true;
      }
      CloseRejected();
    }

    if (result == OpenResult::Failed) {
      // Busy beyond the timeout, unwritable, out of space...: the file may be fine, so leave it be,
      // and read what it holds so that the player keeps their progress on screen.
      if (round == 0 && OpenReadOnly(path, why)) return false;
      Debug::LogErrorf("ProgressStore: cannot open {} ({}); progress will not be kept this session", path.string(), why);
      return false;
    }
    if (round == 1) {
      Debug::LogErrorf("ProgressStore: a freshly created {} is not usable either ({}); progress will not be kept this session",
                       path.string(), why);
      if (salvaging) values_ = std::move(salvaged);
      return false;
    }
    const std::string then = salvaging ? fmt::format("writing the {} value(s) it still held to a new file", salvaged.size())
                                       : std::string("starting from defaults");
    if (!MoveAside(path, why, then)) {
      if (salvaging) values_ = std::move(salvaged);
      return false;
    }
  }
  return false;
}

bool ProgressStore::OpenReadOnly(const fs::path& path, const std::string& writeWhy) {
  if (!Exists(path)) return false;
  // A plain read-only open first (it sees the WAL); then an immutable one, which reads the main
  // file without locks or side files (another process's exclusive lock, a folder in the WAL's place).
  std::string uri = "file:";
  for (unsigned char c : path.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_') uri += static_cast<char>(c);
    else uri += fmt::format("%{:02X}", c);
  }
  uri += "?immutable=1";
  const std::array<std::pair<const char*, int>, 2> tries{{
      {path.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
      {uri.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
  }};
  for (const auto& [name, flags] : tries) {
    if (!LooksLikeSqlite(path)) return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name, &db, flags, nullptr);
    if (rc == SQLITE_OK) {
      db_ = db;
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, std::min(options_.busyTimeoutMs, 200));
      Schema schema = Schema::Foreign;
      std::string why;
      rc = InspectSchema(schema, why);
      if (rc == SQLITE_OK && schema == Schema::Ours) rc = LoadAll();
      else if (rc == SQLITE_OK) rc = SQLITE_NOTADB;
      sqlite3_close(db_);
      db_ = nullptr;
      if (rc == SQLITE_OK) {
        Debug::LogErrorf("ProgressStore: cannot open {} for writing ({}); read {} value(s) from it, but progress will "
                         "not be saved this session",
                         path.string(), writeWhy, values_.size());
        return true;
      }
    } else {
      sqlite3_close(db);
    }
    values_.clear();
  }
  return false;
}

bool ProgressStore::OpenInMemory() {
  Close();
  options_ = ProgressStoreOptions{};
  std::string why;
  if (OpenFile(":memory:", why) == OpenResult::Ok) return true;
  CloseRejected();
  Debug::LogErrorf("ProgressStore: cannot create an in-memory store ({}); values are kept in memory only", why);
  return false;
}

void ProgressStore::Close() {
  if (db_ != nullptr && !pending_.empty() && !FlushPending()) {
    Debug::LogErrorf("ProgressStore: closing with {} value(s) that could not be written to {}", pending_.size(),
                     path_.string());
  }
  FinalizeAll();
  if (db_ != nullptr) sqlite3_close(db_);  // the last connection checkpoints and removes the WAL
  db_ = nullptr;
  values_.clear();
  pending_.clear();
  path_.clear();
}

ProgressStore::OpenResult ProgressStore::OpenFile(const fs::path& path, std::string& why) {
  const bool inMemory = path == ":memory:";
  if (!inMemory && !LooksLikeSqlite(path)) {
    // Rejected before SQLite sees it, so that nothing (a WAL beside it included) is touched.
    why = "not an SQLite database";
    return OpenResult::NotAStore;
  }
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code, std::string_view what) {
    why = fmt::format("{}: {}", what, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
    return IsCorruption(code) ? OpenResult::NotAStore : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) return fail(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  sqlite3_exec(db_, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);

  // Everything up to the schema check only reads, so a file that turns out not to be ours is moved
  // aside exactly as it was found. integrity_check reads every page and checks the table against
  // its key index: a truncated file or a damaged b-tree shows up here, and so does a row whose key
  // no longer matches its index entry (writes to that key would go to the wrong row, or nowhere).
  // On a store of a few hundred keys it costs well under a millisecond (bench/store_bench.cpp).
  std::vector<std::string> check;
  auto faultIn = [](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (line != "ok" && !IsRowFault(line)) return line;
    return std::string();
  };
  rc = QueryLines(db_, "PRAGMA integrity_check", check);
  if (rc != SQLITE_OK && !IsCorruption(rc)) return fail(rc, "integrity_check");
  std::string fault = rc != SQLITE_OK ? std::string(sqlite3_errstr(rc)) : faultIn(check);
  if (!fault.empty()) {
    why = fmt::format("integrity_check: {}", TextExcerpt(fault));
    // When the b-trees themselves are sound (quick_check) only the index disagrees with the table:
    // the rows are read with a scan that does not use the index, for the caller to write them to
    // a fresh file.
    if (!inMemory && QueryLines(db_, "PRAGMA quick_check", check) == SQLITE_OK && faultIn(check).empty()) {
      Schema found = Schema::Foreign;
      std::string schemaWhy;
      if (InspectSchema(found, schemaWhy) == SQLITE_OK && found == Schema::Ours && LoadAll() == SQLITE_OK)
        return OpenResult::Salvaged;
      values_.clear();
    }
    return OpenResult::NotAStore;
  }
  // One read transaction, so the header fields and the table list come from the same snapshot
  // even while another process is creating the file.
  Schema schema = Schema::Foreign;
  rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = InspectSchema(schema, why);
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc, "reading the schema");
  if (schema == Schema::Foreign) return OpenResult::NotAStore;

  if (!inMemory) {
    // Durability: every Set* is one autocommit transaction appended to the WAL. Once sqlite3_step
    // has returned SQLITE_DONE the commit frame has been handed to the kernel with write(), so it
    // is in the page cache and survives the process being killed at any later moment; a kill
    // during the write leaves a frame without a valid commit checksum, which recovery at the next
    // open ignores, so the file is never half-updated. synchronous=NORMAL (the default) skips the
    // per-write fsync, which only matters for power loss or an OS crash; the WAL is fsynced when
    // Save() checkpoints. synchronous=FULL (StoreDurability::PowerLoss) fsyncs every commit.
    //
    // Switching a new file to WAL needs it to itself for a moment, and SQLite reports a conflict
    // with another process doing the same without waiting on the busy handler; so wait here.
    std::string mode;
    for (int waited = 0;; waited += 5) {
      rc = QueryText(db_, "PRAGMA journal_mode=WAL", mode);
      if ((rc & 0xff) != SQLITE_BUSY || waited >= options_.busyTimeoutMs) break;
      sqlite3_sleep(5);
    }
    if (rc != SQLITE_OK) return fail(rc, "journal_mode");
    if (mode != "wal") {
      why = fmt::format("journal_mode is '{}', not 'wal'", mode);
      return OpenResult::Failed;
    }
    const char* sync = options_.durability == StoreDurability::PowerLoss ? "PRAGMA synchronous=FULL"
                                                                           : "PRAGMA synchronous=NORMAL";
    rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous");
  }

  if (schema == Schema::Empty) {
    // Created in one write transaction, looking again under the lock: another process opening the
    // same new data directory may have created it in the meantime.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "begin");
    if ((rc = InspectSchema(schema, why)) == SQLITE_OK && schema == Schema::Empty) {
      std::string create = fmt::format("{}; PRAGMA application_id={}; PRAGMA user_version={};", kCreateTable,
                                       kApplicationId, kSchemaVersion);
      rc = sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && schema != Schema::Foreign) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK || schema == Schema::Foreign) {
      OpenResult r = rc != SQLITE_OK ? fail(rc, "creating the schema") : OpenResult::NotAStore;
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return r;
    }
  }

  if (!Prepare(why)) return OpenResult::Failed;
  rc = LoadAll();
  if (rc != SQLITE_OK) return fail(rc, "loading");
  return OpenResult::Ok;
}

int ProgressStore::InspectSchema(Schema& schema, std::string& why) {
  schema = Schema::Foreign;
  std::int64_t appId = 0;
  std::int64_t version = 0;
  std::int64_t tables = 0;
  int rc = SQLITE_OK;
  if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = QueryInt(db_, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK) {
    return rc;
  }
  if (appId == 0 && version == 0 && tables == 0) {
    schema = Schema::Empty;
    return SQLITE_OK;
  }
  if (appId != kApplicationId) {
    why = fmt::format("application_id is {:#x}, not {:#x}", appId, kApplicationId);
    return SQLITE_OK;
  }
  if (version != kSchemaVersion) {
    why = fmt::format("schema version {}, expected {}", version, kSchemaVersion);
    return SQLITE_OK;
  }
  // Nothing but the table and its key index: a trigger, a view or another index would run on every
  // write (and could make each one fail, or take seconds).
  std::string other;
  rc = QueryText(db_,
                 "SELECT type || ' ' || quote(name) FROM sqlite_master WHERE NOT (type = 'table' AND name = 'prefs') "
                 "AND NOT (type = 'index' AND name = 'sqlite_autoindex_prefs_1') LIMIT 1",
                 other);
  if (rc != SQLITE_OK) return rc;
  if (!other.empty()) {
    why = fmt::format("it holds a schema object of its own ({})", TextExcerpt(other));
    return SQLITE_OK;
  }
  sqlite3_stmt* info = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::size_t n = 0;
  bool match = true;
  while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
    if (n == kColumns.size()) {
      match = false;
      continue;
    }
    const Column& c = kColumns[n++];
    match = match && ColumnText(info, 1) == c.name && ColumnText(info, 2) == c.type &&
            (sqlite3_column_int(info, 3) != 0) == c.notNull && sqlite3_column_int(info, 5) == c.pk;
  }
  sqlite3_finalize(info);
  if (rc != SQLITE_DONE) return rc;
  if (n == 0) {
    why = "no prefs table";
  } else if (!match || n != kColumns.size()) {
    why = "the prefs table has other columns";
  } else {
    schema = Schema::Ours;
  }
  return SQLITE_OK;
}

void ProgressStore::CloseRejected() {
  FinalizeAll();
  if (db_ != nullptr) {
    // Leave the WAL as it is: it goes aside together with the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
  }
  db_ = nullptr;
  values_.clear();
}

bool ProgressStore::Prepare(std::string& why) {
  struct Item {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const std::array<Item, 6> items{{
      {&upsert_,
       "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue, "
       "fvalue = excluded.fvalue, svalue = excluded.svalue RETURNING key"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  }};
  for (const Item& item : items) {
    int rc = sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr);
    if (rc != SQLITE_OK) {
      why = fmt::format("preparing '{}': {}", item.sql, sqlite3_errmsg(db_));
      return false;
    }
  }
  return true;
}

void ProgressStore::FinalizeAll() {
  for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

int ProgressStore::LoadAll() {
  values_.clear();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, ivalue, svalue FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
      Debug::LogWarningf("ProgressStore: a row without a key; ignoring it");
      continue;
    }
    std::string key = ColumnText(stmt, 0);
    const std::int64_t type = sqlite3_column_int64(stmt, 1);
    const std::int64_t bits = sqlite3_column_int64(stmt, 2);
    // A hand-edited value that does not fit its type is skipped like a bad type, never truncated.
    const bool isInteger = sqlite3_column_type(stmt, 2) == SQLITE_INTEGER;
    switch (type) {
      case static_cast<int>(PrefType::Int):
        if (!isInteger || bits < std::numeric_limits<std::int32_t>::min() || bits > std::numeric_limits<std::int32_t>::max()) {
          Debug::LogWarningf("ProgressStore: key '{}' holds an int that is not a 32-bit integer; ignoring it", key);
          break;
        }
        values_.insert_or_assign(std::move(key), static_cast<std::int32_t>(bits));
        break;
      case static_cast<int>(PrefType::Float):
        if (!isInteger || bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
          Debug::LogWarningf("ProgressStore: key '{}' holds a float whose bit pattern is not 32 bits; ignoring it", key);
          break;
        }
        values_.insert_or_assign(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        break;
      case static_cast<int>(PrefType::String):
        values_.insert_or_assign(std::move(key), ColumnText(stmt, 3));
        break;
      default:
        // The CHECK constraint keeps this out of files we wrote; a hand-edited row is skipped (and the
        // open does not count it as a damaged file).
        Debug::LogWarningf("ProgressStore: key '{}' has unknown type {}; ignoring it", key, type);
        break;
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool ProgressStore::MoveAside(const fs::path& path, const std::string& why, const std::string& then) {
  // The first n for which neither the file nor any of its side files exists: nothing is overwritten.
  fs::path dest;
  for (int n = 1;; ++n) {
    dest = WithSuffix(path, fmt::format(".corrupt-{}", n));
    bool taken = Exists(dest);
    for (const char* side : kSideFiles) taken = taken || Exists(WithSuffix(dest, side));
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(path, dest, ec);
  // A leftover WAL or journal would be replayed into the new file, so it has to go along.
  for (const char* side : kSideFiles) {
    if (ec) break;
    if (Exists(WithSuffix(path, side))) fs::rename(WithSuffix(path, side), WithSuffix(dest, side), ec);
  }
  if (ec) {
    Debug::LogErrorf("ProgressStore: {} is not a valid progress store ({}) and could not be moved to {} ({}); "
                     "progress will not be kept this session",
                     path.string(), why, dest.string(), ec.message());
    return false;
  }
  Debug::LogErrorf("ProgressStore: {} is not a valid progress store ({}); moved it to {} and {}", path.string(), why,
                   dest.string(), then);
  return true;
}

template <class T>
const T* ProgressStore::Find(std::string_view key, PrefType wanted) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (const T* v = std::get_if<T>(&it->second)) return v;
  // Key names only: values are never written to the log.
  Debug::LogWarningf("ProgressStore: key '{}' holds a {} but was read as a {}; returning the default", key,
                     PrefTypeName(TypeOfValue(it->second)), PrefTypeName(wanted));
  return nullptr;
}

std::int32_t ProgressStore::GetInt(std::string_view key, std::int32_t def) const {
  const auto* v = Find<std::int32_t>(key, PrefType::Int);
  return v != nullptr ? *v : def;
}

float ProgressStore::GetFloat(std::string_view key, float def) const {
  const auto* v = Find<float>(key, PrefType::Float);
  return v != nullptr ? *v : def;
}

std::string ProgressStore::GetString(std::string_view key, std::string_view def) const {
  const auto* v = Find<std::string>(key, PrefType::String);
  return v != nullptr ? *v : std::string(def);
}

bool ProgressStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<PrefType> ProgressStore::TypeOf(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return TypeOfValue(it->second);
}

std::vector<std::string> ProgressStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool ProgressStore::SetInt(std::string_view key, std::int32_t value) { return Set(key, value); }
bool ProgressStore::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool ProgressStore::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

bool ProgressStore::Set(std::string_view key, Value value) {
  // SQLite first, then the cache: the cache never claims more than the file unless the write failed,
  // and then the key is remembered in pending_ for the retry.
  const int rc = db_ != nullptr ? WriteRow(key, value) : SQLITE_DONE;
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  if (db_ == nullptr) return false;  // memory only: Open already said progress is not kept
  auto p = pending_.find(key);
  if (rc != SQLITE_DONE) {
    if (p == pending_.end()) pending_.emplace(key);
    if (IsCorruption(rc)) return RecoverFromCorruption(fmt::format("writing key '{}': {}", key, sqlite3_errstr(rc)));
    return false;
  }
  if (p != pending_.end()) pending_.erase(p);
  if (!pending_.empty()) FlushPending();
  return true;
}

int ProgressStore::WriteRow(std::string_view key, const Value& value) {
  sqlite3_stmt* s = upsert_;
  BindText(s, 1, key);
  sqlite3_bind_int(s, 2, static_cast<int>(TypeOfValue(value)));
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int64(s, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
    // SQLite stores a NaN REAL as NULL; the bit pattern in ivalue is what gets loaded anyway.
    if (!std::isnan(*f)) sqlite3_bind_double(s, 4, static_cast<double>(*f));
  } else {
    BindText(s, 5, std::get<std::string>(value));
  }
  // The row the write landed in reads back its key: a row whose key was damaged while the index
  // still names it takes the write under the damaged key, and the value would be lost at the next open.
  int rc = sqlite3_step(s);
  bool landed = false;
  if (rc == SQLITE_ROW) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, 0));
    const auto n = static_cast<std::size_t>(sqlite3_column_bytes(s, 0));
    landed = sqlite3_column_type(s, 0) == SQLITE_TEXT && std::string_view(p != nullptr ? p : "", n) == key;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (rc == SQLITE_DONE && !landed) rc = SQLITE_CORRUPT_INDEX;
  if (rc == SQLITE_DONE) return rc;
  // A damaged file is reported once, by RecoverFromCorruption, not once a key.
  if (!IsCorruption(rc))
    Debug::LogErrorf("ProgressStore: could not write key '{}' to {} ({}); keeping it in memory, retrying on the next write",
                     key, path_.empty() ? std::string("memory") : path_.string(), sqlite3_errstr(rc));
  return rc;
}

bool ProgressStore::FlushPending() {
  if (pending_.empty()) return true;
  auto step = [](sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc;
  };
  int rc = step(begin_);
  if (rc != SQLITE_DONE) {
    if (IsCorruption(rc)) return RecoverFromCorruption(fmt::format("writing held values: {}", sqlite3_errstr(rc)));
    Debug::LogErrorf("ProgressStore: cannot write {} held value(s) ({})", pending_.size(), sqlite3_errstr(rc));
    return false;
  }
  // Each key on its own: one key that cannot be written does not hold back the others.
  std::vector<std::string> written;
  for (const std::string& key : pending_) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      written.push_back(key);
      continue;
    }
    rc = WriteRow(key, it->second);
    if (rc == SQLITE_DONE) {
      written.push_back(key);
      continue;
    }
    if (IsCorruption(rc)) {
      if (sqlite3_get_autocommit(db_) == 0) step(rollback_);
      return RecoverFromCorruption(fmt::format("writing key '{}': {}", key, sqlite3_errstr(rc)));
    }
    if (sqlite3_get_autocommit(db_) != 0) return false;  // the error ended the transaction: nothing written
  }
  if ((rc = step(commit_)) != SQLITE_DONE) {
    if (sqlite3_get_autocommit(db_) == 0) step(rollback_);
    if (IsCorruption(rc)) return RecoverFromCorruption(fmt::format("committing held values: {}", sqlite3_errstr(rc)));
    Debug::LogErrorf("ProgressStore: cannot commit {} held value(s) ({})", pending_.size(), sqlite3_errstr(rc));
    return false;
  }
  for (const std::string& key : written) pending_.erase(key);
  if (!written.empty())
    Debug::Logf("ProgressStore: wrote {} value(s) held since an earlier failed write", written.size());
  return pending_.empty();
}

bool ProgressStore::RecoverFromCorruption(const std::string& why) {
  if (recovering_ || path_.empty()) return false;  // in memory, or the fresh file is damaged too
  recovering_ = true;
  Map held = std::move(values_);
  CloseRejected();
  const std::size_t count = held.size();
  bool ok = MoveAside(path_, why, fmt::format("writing the {} value(s) held in memory to a new file", count));
  std::string openWhy;
  if (ok && OpenFile(path_, openWhy) != OpenResult::Ok) {
    CloseRejected();
    Debug::LogErrorf("ProgressStore: cannot create a new {} ({}); progress will not be kept this session",
                     path_.string(), openWhy);
    ok = false;
  }
  values_ = std::move(held);
  pending_.clear();
  if (ok) {
    for (const auto& [key, value] : values_) pending_.insert(key);
    ok = FlushPending();
  } else {
    path_.clear();  // memory only from here on, as if the open had failed
  }
  recovering_ = false;
  return ok;
}

SaveResult ProgressStore::Save() {
  if (db_ == nullptr) return {};
  SaveResult result;
  result.written = FlushPending();
  if (db_ == nullptr) return result;  // the file was found damaged and no new one could be made
  int walFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walFrames, &checkpointed);
  if (IsCorruption(rc)) {
    result.written = RecoverFromCorruption(fmt::format("checkpoint: {}", sqlite3_errstr(rc))) && result.written;
    return result;
  }
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    Debug::LogWarningf("ProgressStore: checkpoint of {} failed ({})", path_.string(), sqlite3_errstr(rc));
  }
  // The checkpoint syncs the WAL before it copies frames; frames it could not copy (another process
  // reading an older snapshot, or busy) may not be synced yet. An in-memory store has no WAL (-1).
  result.synced = rc == SQLITE_OK && (walFrames < 0 || checkpointed == walFrames);
  return result;
}

bool ProgressStore::DeleteKey(std::string_view key) {
  auto forget = [&] {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
  };
  if (db_ != nullptr) {
    BindText(delete_, 1, key);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    if (IsCorruption(rc)) {
      forget();
      return RecoverFromCorruption(fmt::format("deleting key '{}': {}", key, sqlite3_errstr(rc)));
    }
    if (rc != SQLITE_DONE) {
      Debug::LogErrorf("ProgressStore: could not delete key '{}' ({})", key, sqlite3_errstr(rc));
      return false;
    }
  }
  forget();
  return db_ != nullptr;
}

bool ProgressStore::DeleteAll() {
  if (db_ != nullptr) {
    const int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (IsCorruption(rc)) {
      values_.clear();
      pending_.clear();
      return RecoverFromCorruption(fmt::format("deleting all keys: {}", sqlite3_errstr(rc)));
    }
    if (rc != SQLITE_DONE) {
      Debug::LogErrorf("ProgressStore: could not delete all keys ({})", sqlite3_errstr(rc));
      return false;
    }
  }
  values_.clear();
  pending_.clear();
  return db_ != nullptr;
}

}  // namespace vh
