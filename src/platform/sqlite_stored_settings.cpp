// The desktop's store file on SQLite: the only file of the engine that talks to SQLite. A save
// writes the changed entries inside one transaction. The
// write-ahead log with synchronous=FULL makes each commit all-or-nothing and durable, even across
// a power cut, at one sync per commit where the rollback journal needs several (measured in
// bench/store_bench.cpp: about 3x faster per save). At rest, after a clean close, `settings.db` is
// a single file again; after a crash the log beside it is replayed on the next open.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/stored_settings_database.h"

namespace regolith {

namespace {

// Opening is not on a frame: it waits for another program's lock as long as a closing save does.
constexpr int kOpeningWaitMs = 2000;
constexpr int kLogSwitchWaitMs = 200;

StoreFault faultOf(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return StoreFault::Unreadable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreFault::Locked;
        case SQLITE_READONLY:
            return StoreFault::ReadOnly;
        case SQLITE_FULL:
            return StoreFault::Full;
        default:
            return StoreFault::Unavailable;
    }
}

[[noreturn]] void throwSqliteError(sqlite3* db, int resultCode) {
    StoreFault fault = faultOf(resultCode);
    // A write past a file size limit is an I/O error to SQLite; to the player it is no room.
    if (fault == StoreFault::Unavailable && db != nullptr && sqlite3_system_errno(db) == EFBIG)
        fault = StoreFault::Full;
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

DatabaseHandle openFile(const std::filesystem::path& file, int flags) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK) throwSqliteError(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpeningWaitMs);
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
    // The whole check, not the quick one: only it compares each table with its index, and a
    // table whose key index has lost rows takes a second row for a key at the next save while
    // the row it lost from the index is dropped from what a later open reads.
    Statement check(db, "PRAGMA integrity_check(1)");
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

// The log switch takes the file's write lock; another program holding it (a rollback-journal
// store open elsewhere) must not keep the game from reading what the file holds, so the switch
// is tried briefly and made at a later open.
void preferTheLog(sqlite3* db) {
    sqlite3_busy_timeout(db, kLogSwitchWaitMs);
    const int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, kOpeningWaitMs);
    if (rc != SQLITE_OK && faultOf(rc) != StoreFault::Locked) throwSqliteError(db, rc);
}

std::uintmax_t sizeOr0(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// A new store is made whole under a temporary name and renamed into place, so that the store
// file never exists without its tables: an empty `settings.db` is then never one of ours but a
// file cut short, which is kept aside like any damaged one.
void createStore(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const fs::path fresh = file.string() + ".new";
    std::error_code ignored;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(fresh.string() + suffix, ignored);
    {
        DatabaseHandle db = openFile(fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        Statement(db.get(), "PRAGMA journal_mode=WAL").run();
        Statement(db.get(), "PRAGMA synchronous=FULL").run();
        Statement(db.get(), "BEGIN IMMEDIATE").run();
        Statement(db.get(), "CREATE TABLE ints(key TEXT PRIMARY KEY, value INTEGER)").run();
        Statement(db.get(), "CREATE TABLE floats(key TEXT PRIMARY KEY, value REAL)").run();
        Statement(db.get(), "COMMIT").run();
    }  // closing checkpoints the log into the file and removes it
    std::error_code error;
    fs::rename(fresh, file, error);
    if (error)
        throw StoreError(StoreFault::Unavailable,
                         "cannot create \"" + file.string() + "\": " + error.message());
    // The new name on the disk too, before anything is saved under it.
    const int folder = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// The file as a URI, so that SQLite takes options after it.
std::string uriOf(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

DatabaseHandle openToRead(const std::filesystem::path& file) {
    try {
        DatabaseHandle db = openFile(file, SQLITE_OPEN_READONLY);
        prepareSchema(db.get());
        return db;
    } catch (const StoreError& error) {
        if (error.fault == StoreFault::Unreadable) throw;
    }
    // A store on the write-ahead log in a folder that cannot be written: the log's index cannot
    // be made beside it, so the file is read as it stands (a log a crash left beside it, which
    // a writable open would replay, is not seen).
    DatabaseHandle db =
        openFile(uriOf(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    prepareSchema(db.get());
    return db;
}

DatabaseHandle openStore(const std::filesystem::path& file, bool readOnly) {
    namespace fs = std::filesystem;
    std::error_code error;
    const bool exists = fs::exists(file, error);
    if (!exists && readOnly) throw StoreError(StoreFault::Unavailable, "there is no store yet");
    if (!exists && !error) createStore(file);
    // Even an older build, which made the store in place, wrote its first page at once.
    if (fs::exists(file, error) && sizeOr0(file) == 0)
        throw StoreError(StoreFault::Unreadable, "damaged: the file is empty");
    if (readOnly) return openToRead(file);
    DatabaseHandle db = openFile(file, SQLITE_OPEN_READWRITE);
    if (sqlite3_db_readonly(db.get(), "main") == 0) {
        preferTheLog(db.get());
        Statement(db.get(), "PRAGMA synchronous=FULL").run();
    }
    prepareSchema(db.get());
    return db;
}

// The files SQLite may keep beside a store: a rollback journal (stores written before the
// write-ahead log) and the write-ahead log itself.
const char* const kCompanionSuffixes[] = {"-journal", "-wal"};

// A name is free when neither it nor a journal or log under it is there.
bool nameTaken(const std::filesystem::path& name) {
    namespace fs = std::filesystem;
    if (fs::exists(fs::symlink_status(name))) return true;
    for (const char* suffix : kCompanionSuffixes)
        if (fs::exists(fs::symlink_status(name.string() + suffix))) return true;
    return false;
}

std::filesystem::path firstFreeAside(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        const std::filesystem::path aside = file.string() + ".unreadable-" + std::to_string(n);
        if (!nameTaken(aside)) return aside;
    }
}

// Moves `file` (and a journal or log left beside it) to the first free name file.unreadable-N,
// so that opening the kept file with sqlite3 later still sees what belongs to it.
std::filesystem::path keepStoreAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const fs::path aside = firstFreeAside(file);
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

class SqliteDatabase final : public StoredSettings::Database {
  public:
    SqliteDatabase(const std::filesystem::path& storeFile, bool readOnly)
        : Database(storeFile),
          db_(openStore(storeFile, readOnly)),
          writable_(!readOnly && sqlite3_db_readonly(db_.get(), "main") == 0),
          begin_(db_.get(), "BEGIN IMMEDIATE"),
          commit_(db_.get(), "COMMIT"),
          rollback_(db_.get(), "ROLLBACK"),
          writeInt_(db_.get(), "INSERT OR REPLACE INTO ints(key, value) VALUES(?1, ?2)"),
          writeFloat_(db_.get(), "INSERT OR REPLACE INTO floats(key, value) VALUES(?1, ?2)") {}

    void load(Ints& ints, Floats& floats) override {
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

    void write(const Ints& changedInts, const Floats& changedFloats, int waitMs) override {
        sqlite3_busy_timeout(db_.get(), waitMs);
        begin_.run();
        try {
            for (const auto& [key, value] : changedInts) {
                writeInt_.bind(1, key);
                writeInt_.bind(2, value);
                writeInt_.run();
            }
            for (const auto& [key, value] : changedFloats) {
                writeFloat_.bind(1, key);
                // Exact both ways for every float but -0, which SQLite stores as 0.
                writeFloat_.bind(2, static_cast<double>(value));
                writeFloat_.run();
            }
            commit_.run();
        } catch (const StoreError&) {
            if (sqlite3_get_autocommit(db_.get()) == 0) rollback_.run();
            throw;
        }
    }

    bool writable() const override { return writable_; }

    void copyTo(const std::filesystem::path& copy) override {
        Statement vacuum(db_.get(), "VACUUM INTO ?1");
        vacuum.bind(1, std::string_view(copy.string()));
        vacuum.run();
    }

  private:
    // Declared first so that it closes last, after every statement is finalised.
    DatabaseHandle db_;
    bool writable_;
    Statement begin_, commit_, rollback_;
    Statement writeInt_, writeFloat_;
};

}  // namespace

const char* const StoredSettings::Database::kFileName = "settings.db";

std::unique_ptr<StoredSettings::Database> StoredSettings::Database::open(
    const std::filesystem::path& file, bool readOnly) {
    return std::make_unique<SqliteDatabase>(file, readOnly);
}

std::filesystem::path StoredSettings::Database::keepAside(const std::filesystem::path& file) {
    return keepStoreAside(file);
}

std::filesystem::path StoredSettings::Database::asideName(const std::filesystem::path& file) {
    return firstFreeAside(file);
}

}  // namespace regolith
