// The game's persistent key-value store: integer and float entries under text keys, kept in
// memory; save() writes the entries changed since the last save, atomically, to the store file in
// the player's data folder (`settings.db`; `settings.json` in the browser). A missing key reads 0.
// A file that cannot be read is kept aside under a new name and the store starts empty, so the game
// always starts, from defaults if need be. A file locked by another program never holds up a frame:
// the save is kept pending, reported once, and made by the next save (or at close); nothing set is
// lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace regolith {

class StoredSettings {
  public:
    using Warn = std::function<void(const std::string&)>;

    // Opens (creates) the store file in `folder`. An unreadable file (not a store, corrupt,
    // wrong schema) is renamed to <file>.unreadable-N (first free N, never overwritten),
    // `warn` is told both names, and the store starts empty. `warn` also hears of failed saves.
    static std::unique_ptr<StoredSettings> open(const std::filesystem::path& folder,
                                                const Warn& warn);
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

    // Writes the changed entries in one transaction: a kill mid-save leaves the old or the new
    // state. Nothing changed: no transaction at all.
    void save();
    // Makes a save still pending (the file was locked), waiting longer; then closes the file,
    // after which save() is ignored. Entries set but never saved stay unsaved.
    void close();
    bool savePending() const { return savePending_; }
    // Where an unreadable file was kept aside when this store opened; empty when none was.
    const std::filesystem::path& keptAside() const { return keptAside_; }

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

  private:
    StoredSettings(std::unique_ptr<Database> database, Warn warn);
    void write(int busyWaitMs);

    std::unique_ptr<Database> database_;
    Warn warn_;
    std::filesystem::path keptAside_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    // Keys set to a new value since the last save that reached the file.
    std::set<std::string, std::less<>> changedInts_;
    std::set<std::string, std::less<>> changedFloats_;
    int batches_ = 0;
    std::uint64_t changes_ = 0;
    bool saveWanted_ = false;   // save() called inside a batch
    bool savePending_ = false;  // a save that could not be made yet
    bool lockReported_ = false;
};

}  // namespace regolith
