// StoredSettings on SQLite: the only file of the engine that talks to SQLite. The store keeps
// its entries in memory; save() writes the changed entries inside one transaction. The
// write-ahead log with synchronous=FULL makes each commit all-or-nothing and durable, even across
// a power cut, at one sync per commit where the rollback journal needs several (measured in
// bench/store_bench.cpp: about 3x faster per save). At rest, after a clean close, `settings.db` is
// a single file again; after a crash the log beside it is replayed on the next open.
#include "platform/stored_settings.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace regolith {

namespace {

constexpr const char* kStoreFileName = "settings.db";
// A save on the main thread waits at most this long for another program's lock (a frame has
// 16 ms); one at close, when no frame waits, longer.
constexpr int kSaveWaitMs = 3;
constexpr int kClosingWaitMs = 2000;

// Unreadable: the file is there but is not our store, so it is kept aside and replaced.
// Unavailable: the file cannot be used right now (permissions, disk); it is left alone.
// Locked: another program holds the file's lock; trying again later will do.
enum class StoreFault { Unreadable, Unavailable, Locked };

class StoreError : public std::runtime_error {
  public:
    StoreError(StoreFault storeFault, const std::string& reason)
        : std::runtime_error(reason), fault(storeFault) {}
    StoreFault fault;
};

[[noreturn]] void throwSqliteError(sqlite3* db, int resultCode) {
    const int primary = resultCode & 0xff;
    const StoreFault fault =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? StoreFault::Unreadable
        : primary == SQLITE_BUSY || primary == SQLITE_LOCKED  ? StoreFault::Locked
                                                              : StoreFault::Unavailable;
    throw StoreError(fault, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
}

[[noreturn]] void throwWrongSchema(const std::string& what) {
    throw StoreError(StoreFault::Unreadable, "not a settings store: " + what);
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;

class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        if (rc != SQLITE_OK) throwSqliteError(db, rc);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::string_view text) {
        check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
    }
    void bind(int index, int value) { check(sqlite3_bind_int(statement_, index, value)); }
    void bind(int index, double value) { check(sqlite3_bind_double(statement_, index, value)); }

    // True while a row is available; resets itself once done, ready to be run again.
    bool step() {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        sqlite3_reset(statement_);
        if (rc != SQLITE_DONE) throwSqliteError(db_, rc);
        return false;
    }
    void run() {
        while (step()) {
        }
    }

    int columnType(int column) const { return sqlite3_column_type(statement_, column); }
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(statement_, column);
        const int size = sqlite3_column_bytes(statement_, column);
        return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes), size)
                                : std::string();
    }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }

  private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throwSqliteError(db_, rc);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

DatabaseHandle openFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) throwSqliteError(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // Opening waits as long as a closing save may: it is not on a frame.
    sqlite3_busy_timeout(db.get(), kClosingWaitMs);
    return db;
}

void expectColumns(sqlite3* db, const char* table, const char* valueType) {
    Statement columns(db, "SELECT lower(name), upper(type), pk FROM pragma_table_info(?1)");
    columns.bind(1, std::string_view(table));
    std::string found;
    while (columns.step()) {
        found += columns.text(0) + " " + columns.text(1) + (columns.integer(2) ? " pk," : ",");
    }
    const std::string expected = std::string("key TEXT pk,value ") + valueType + ",";
    if (found != expected) throwWrongSchema(std::string("table ") + table + " has " + found);
}

// A fresh file gets the two tables; any other content must be exactly those two tables.
void prepareSchema(sqlite3* db) {
    Statement objects(db,
                      "SELECT type || ' ' || name FROM sqlite_master"
                      " WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    std::string found;
    while (objects.step()) found += objects.text(0) + ",";
    // Checked before a file without tables counts as fresh: one whose tables were lost but whose
    // pages remain would take new tables now and be refused as damaged at the next start, with
    // everything saved in between.
    Statement check(db, "PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok") {
        throw StoreError(StoreFault::Unreadable, "damaged: " + check.text(0));
    }
    check.run();
    if (found.empty()) {
        // One transaction, so that a kill here never leaves half a schema behind.
        Statement(db, "BEGIN IMMEDIATE").run();
        Statement(db, "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER)").run();
        Statement(db, "CREATE TABLE floats(key TEXT PRIMARY KEY, value REAL)").run();
        Statement(db, "COMMIT").run();
        return;
    }
    if (found != "table floats,table ints,") throwWrongSchema("it holds " + found);
    expectColumns(db, "ints", "INTEGER");
    expectColumns(db, "floats", "REAL");
}

DatabaseHandle openStore(const std::filesystem::path& file) {
    DatabaseHandle db = openFile(file);
    Statement(db.get(), "PRAGMA journal_mode=WAL").run();
    Statement(db.get(), "PRAGMA synchronous=FULL").run();
    prepareSchema(db.get());
    return db;
}

// The files SQLite may keep beside a store: a rollback journal (stores written before the
// write-ahead log) and the write-ahead log itself.
const char* const kCompanionSuffixes[] = {"-journal", "-wal"};

// Moves `file` (and a journal or log left beside it) to the first free name file.unreadable-N,
// so that opening the kept file with sqlite3 later still sees what belongs to it.
std::filesystem::path keepAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const auto taken = [](const fs::path& name) {
        if (fs::exists(fs::symlink_status(name))) return true;
        for (const char* suffix : kCompanionSuffixes)
            if (fs::exists(fs::symlink_status(name.string() + suffix))) return true;
        return false;
    };
    for (int n = 1;; ++n) {
        const fs::path aside = file.string() + ".unreadable-" + std::to_string(n);
        if (taken(aside)) continue;
        fs::rename(file, aside);
        for (const char* suffix : kCompanionSuffixes) {
            const fs::path companion = file.string() + suffix;
            if (fs::exists(companion)) fs::rename(companion, aside.string() + suffix);
        }
        // The log's index is rebuilt from the log; a stale one must not meet a new store.
        std::error_code ignored;
        fs::remove(file.string() + "-shm", ignored);
        return aside;
    }
}

}  // namespace

class StoredSettings::Database {
  public:
    explicit Database(const std::filesystem::path& storeFile)
        : file(storeFile),
          db_(openStore(storeFile)),
          begin_(db_.get(), "BEGIN IMMEDIATE"),
          commit_(db_.get(), "COMMIT"),
          rollback_(db_.get(), "ROLLBACK"),
          writeInt_(db_.get(), "INSERT OR REPLACE INTO ints(key, value) VALUES(?1, ?2)"),
          writeFloat_(db_.get(), "INSERT OR REPLACE INTO floats(key, value) VALUES(?1, ?2)") {}

    void load(std::map<std::string, int, std::less<>>& ints,
              std::map<std::string, float, std::less<>>& floats) {
        Statement intRows(db_.get(), "SELECT key, value FROM ints");
        while (intRows.step()) {
            const auto value = intRows.integer(1);
            if (intRows.columnType(0) != SQLITE_TEXT || intRows.columnType(1) != SQLITE_INTEGER ||
                value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                throwWrongSchema("integer entry \"" + intRows.text(0) + "\" is not a 32-bit int");
            }
            ints[intRows.text(0)] = static_cast<int>(value);
        }
        Statement floatRows(db_.get(), "SELECT key, value FROM floats");
        while (floatRows.step()) {
            const int type = floatRows.columnType(1);
            if (floatRows.columnType(0) != SQLITE_TEXT ||
                (type != SQLITE_FLOAT && type != SQLITE_NULL)) {
                throwWrongSchema("float entry \"" + floatRows.text(0) + "\" is not a number");
            }
            // SQLite stores NaN as NULL; reading it back as NaN keeps the round trip whole.
            floats[floatRows.text(0)] = type == SQLITE_NULL
                                            ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(floatRows.real(1));
        }
    }

    // Writes the entries under `changedInts` and `changedFloats`, waiting at most `waitMs` for
    // another program's lock.
    void write(const std::map<std::string, int, std::less<>>& ints,
               const std::map<std::string, float, std::less<>>& floats,
               const std::set<std::string, std::less<>>& changedInts,
               const std::set<std::string, std::less<>>& changedFloats, int waitMs) {
        sqlite3_busy_timeout(db_.get(), waitMs);
        begin_.run();
        try {
            for (const std::string& key : changedInts) {
                writeInt_.bind(1, key);
                writeInt_.bind(2, ints.find(key)->second);
                writeInt_.run();
            }
            for (const std::string& key : changedFloats) {
                writeFloat_.bind(1, key);
                // Exact both ways for every float but -0, which SQLite stores as 0.
                writeFloat_.bind(2, static_cast<double>(floats.find(key)->second));
                writeFloat_.run();
            }
            commit_.run();
        } catch (const StoreError&) {
            if (sqlite3_get_autocommit(db_.get()) == 0) rollback_.run();
            throw;
        }
    }

    const std::filesystem::path file;

  private:
    // Declared first so that it closes last, after every statement is finalised.
    DatabaseHandle db_;
    Statement begin_, commit_, rollback_;
    Statement writeInt_, writeFloat_;
};

StoredSettings::StoredSettings(std::unique_ptr<Database> database, Warn warn)
    : database_(std::move(database)), warn_(std::move(warn)) {}

StoredSettings::~StoredSettings() = default;

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings(nullptr, {}));
}

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& folder,
                                                     const Warn& warn) {
    const std::filesystem::path file = folder / kStoreFileName;
    const auto opened = [&] {
        std::unique_ptr<StoredSettings> settings(
            new StoredSettings(std::make_unique<Database>(file), warn));
        settings->database_->load(settings->ints_, settings->floats_);
        return settings;
    };
    const auto withoutFile = [&](const std::string& reason) {
        warn("settings \"" + file.string() + "\" cannot be used (" + reason +
             "); progress will not be saved this run: make sure the folder exists and can be "
             "written");
        return std::unique_ptr<StoredSettings>(new StoredSettings(nullptr, warn));
    };
    std::filesystem::path aside;
    try {
        return opened();
    } catch (const StoreError& error) {
        if (error.fault == StoreFault::Unavailable) return withoutFile(error.what());
        try {
            aside = keepAside(file);
        } catch (const std::filesystem::filesystem_error& renameError) {
            return withoutFile(std::string(error.what()) +
                               "; keeping it aside failed: " + renameError.code().message());
        }
        warn("settings file \"" + file.string() + "\" could not be read (" + error.what() +
             "); it was kept as \"" + aside.string() + "\" and the game starts from defaults");
    }
    try {
        std::unique_ptr<StoredSettings> fresh = opened();
        fresh->keptAside_ = aside;
        return fresh;
    } catch (const StoreError& error) {
        return withoutFile(error.what());
    }
}

int StoredSettings::getInt(std::string_view key) const {
    const auto entry = ints_.find(key);
    return entry != ints_.end() ? entry->second : 0;
}

float StoredSettings::getFloat(std::string_view key) const {
    const auto entry = floats_.find(key);
    return entry != floats_.end() ? entry->second : 0.0f;
}

bool StoredSettings::hasInt(std::string_view key) const {
    return ints_.contains(key);
}

bool StoredSettings::hasFloat(std::string_view key) const {
    return floats_.contains(key);
}

namespace {

// The same bits: a NaN set again is no change, and 0 and -0 are two values.
bool same(int a, int b) {
    return a == b;
}
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

template <typename Value>
void assign(std::map<std::string, Value, std::less<>>& entries,
            std::set<std::string, std::less<>>& changed, std::string_view key, Value value) {
    const auto entry = entries.find(key);
    if (entry != entries.end()) {
        if (same(entry->second, value)) return;
        entry->second = value;
    } else {
        entries.emplace(key, value);
    }
    if (!changed.contains(key)) changed.emplace(key);
}

}  // namespace

void StoredSettings::setInt(std::string_view key, int value) {
    assign(ints_, changedInts_, key, value);
}

void StoredSettings::setFloat(std::string_view key, float value) {
    assign(floats_, changedFloats_, key, value);
}

void StoredSettings::save() {
    if (!database_) return;
    if (batches_ > 0) {
        saveWanted_ = true;
        return;
    }
    write(kSaveWaitMs);
}

void StoredSettings::write(int waitMs) {
    if (changedInts_.empty() && changedFloats_.empty()) {
        savePending_ = false;
        return;
    }
    try {
        database_->write(ints_, floats_, changedInts_, changedFloats_, waitMs);
        changedInts_.clear();
        changedFloats_.clear();
        savePending_ = false;
        lockReported_ = false;
    } catch (const StoreError& error) {
        // The changes stay marked, so the next save writes them.
        savePending_ = true;
        if (!warn_) return;
        if (error.fault != StoreFault::Locked) {
            warn_("saving settings to \"" + database_->file.string() +
                  "\" failed: " + error.what());
        } else if (!lockReported_) {
            lockReported_ = true;
            warn_("settings \"" + database_->file.string() + "\" are locked by another program (" +
                  error.what() + "); the changes are kept and saved once the file is free");
        }
    }
}

StoredSettings::SaveBatch::~SaveBatch() {
    if (--settings_->batches_ == 0 && std::exchange(settings_->saveWanted_, false))
        settings_->save();
}

void StoredSettings::close() {
    if (database_ && savePending_) write(kClosingWaitMs);
    database_.reset();
}

}  // namespace regolith
