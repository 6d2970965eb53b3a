// The game's persistent key-value store: integer and float entries under text keys, kept in
// memory; save() hands the entries changed since the last save, as one snapshot, to the writer
// (platform/store_writer.h), which writes them atomically to the store file in the player's data
// folder (`settings.db`; `settings.json` in the browser), in the order they were saved. A missing
// key reads 0.
//
// The player's progress is never hidden, mixed or lost without a word:
// - A file that cannot be read (not a store, corrupt, wrong schema, empty) is kept aside under a
//   new name and the store starts empty, so the game always starts, from defaults if need be.
// - A file locked by another program is never kept aside: when it can be read the game plays
//   from it and keeps every change until the file is free; when even reading it is refused, the
//   game starts from defaults and never writes over it.
// - A file that can be read but not written (a read-only folder or file, a second game on the
//   same folder) is played from and never written.
// - A save that fails (a full disk) keeps its changes and is tried again.
// Each of these is told once on stderr (`warn`) and once on screen (troubles(), shown by the
// game's progress notice); a session whose changes could not all be written says so at close.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace regolith {

class StoreWriter;

class StoredSettings {
  public:
    using Warn = std::function<void(const std::string&)>;

    // Where the snapshot of a save is written: on the caller's thread, inside save() (headless
    // runs, whose dumps and logs must not depend on a thread's timing, and the browser, which
    // has no threads), or on a writer thread of the store's own, so that no frame waits on a
    // commit or a sync (the window).
    enum class SaveMode { InTheCall, OnWriterThread };

    struct Options {
        SaveMode mode = SaveMode::InTheCall;
        // Not empty: another game holds the data folder (platform/data_folder_lock.h), named
        // here; the store is read and never written.
        std::string heldBy;
    };

    // What the player is told on screen about their saved progress, each kind once a run.
    enum class Trouble {
        KeptAside,          // detail: the file name the unreadable store was kept as
        InUseAtStart,       // another program locked the file: nothing read, nothing written
        WaitingForTheFile,  // another program holds the file: changes are kept until it is free
        CannotBeWritten,    // read-only folder or file: played from, not saved
        AnotherGame,        // detail: who holds the data folder
        SaveFailed,         // a save failed (full disk); detail: why. Tried again.
    };
    struct Notice {
        Trouble trouble;
        std::string detail;
    };

    // Opens (creates) the store file in `folder`. An unreadable file is renamed to
    // <file>.unreadable-N (first free N, never overwritten), `warn` is told both names, and the
    // store starts empty. `warn` also hears of locks and failed saves.
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& folder,
                                                const Warn& warn, const Options& options);
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& folder,
                                                const Warn& warn) {
        return open(folder, warn, Options{});
    }
    // No file behind it: save() does nothing. For tests and scenario runs.
    static std::unique_ptr<StoredSettings> inMemory();

    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    int getInt(std::string_view key) const;      // 0 when missing
    float getFloat(std::string_view key) const;  // 0 when missing
    bool hasInt(std::string_view key) const;
    bool hasFloat(std::string_view key) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);

    // Hands the changed entries to the writer, which writes them in one transaction: a kill
    // mid-save leaves the old or the new state. Nothing changed: no transaction at all.
    void save();
    // Once a frame, on the game's thread: hears what the writer met since (a lock, a failure, a
    // recovery), tells `warn`, and raises troubleArose for a new notice.
    void poll();
    // Blocks until every save made so far is in the file, or has failed for now.
    void waitForWrites();
    // Waits a bounded time for saves still pending (a locked file), then closes the file, after
    // which save() is ignored. Entries set but never saved stay unsaved.
    void close();
    bool savePending() const;
    // Saves made since open (calls of save() with changes) whose entries are in the file.
    std::uint64_t savesWritten() const;
    // False when this store never writes: no file, a read-only one, another game's folder.
    bool writable() const { return writer_ != nullptr; }
    // After close(): why changes made this session are not in the file; empty when all are.
    const std::string& unsavedAtClose() const { return unsavedAtClose_; }
    // Where an unreadable file was kept aside when this store opened; empty when none was.
    const std::filesystem::path& keptAside() const { return keptAside_; }

    // Every notice for the player so far, in the order the troubles arose.
    const std::vector<Notice>& notices() const { return notices_; }
    // Raised from poll() once for every poll that found a new notice.
    Event<> troubleArose;

    // While a batch lives, save() only notes that a save is wanted; the last batch to end makes
    // that one save. The engine wraps the pause and quit broadcasts in one, so that a pause costs
    // one transaction, not one per component that saves.
    class SaveBatch {
      public:
        explicit SaveBatch(StoredSettings& settings) : settings_(&settings) { ++settings.batches_; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

      private:
        StoredSettings* settings_;
    };
    SaveBatch batchSaves() { return SaveBatch(*this); }

    const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
    // Counts the entries set to a new value so far: who keeps a setting's value need only read
    // it again when this has moved.
    std::uint64_t changes() const { return changes_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // The file behind the store (platform/stored_settings_database.h); each build links one
    // kind: SQLite on the desktop, a checksummed file in the browser.
    class Database;
    // Over a database made by the caller: tests give one that fails on cue (a full disk).
    static std::unique_ptr<StoredSettings> overDatabase(std::unique_ptr<Database> database,
                                                        const Warn& warn, const Options& options);

  private:
    StoredSettings(Warn warn);
    void startWriting(std::unique_ptr<Database> database, SaveMode mode);
    void addNotice(Trouble trouble, std::string detail);
    void hearWriter();

    Warn warn_;
    std::unique_ptr<StoreWriter> writer_;
    std::filesystem::path file_;
    std::filesystem::path keptAside_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    // Keys set to a new value since the last save.
    std::set<std::string, std::less<>> changedInts_;
    std::set<std::string, std::less<>> changedFloats_;
    std::vector<Notice> notices_;
    std::size_t noticesRaised_ = 0;
    std::string unsavedAtClose_;
    // Why nothing is ever written, for a store that has a file it cannot write; empty for a
    // store in memory, which has nothing to lose.
    std::string withoutFileBecause_;
    std::uint64_t saves_ = 0;
    bool closed_ = false;
    int batches_ = 0;
    std::uint64_t changes_ = 0;
    bool saveWanted_ = false;  // save() called inside a batch
    bool lockReported_ = false;
    bool failureReported_ = false;
};

}  // namespace regolith
