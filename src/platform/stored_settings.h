// The game's persistent key-value store: integer and float entries under text keys, kept in
// memory and written out whole by save(), atomically, to `settings.db` in the player's data folder.
// A missing key reads 0. A file that cannot be read is kept aside under a new name and the store
// starts empty, so the game always starts, from defaults if need be.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace regolith {

class StoredSettings {
  public:
    using Warn = std::function<void(const std::string&)>;

    // Opens (creates) `settings.db` in `folder`. An unreadable file (not a database, corrupt,
    // wrong schema) is renamed to settings.db.unreadable-N (first free N, never overwritten),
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

    // Writes every entry in one transaction: a kill mid-save leaves the old or the new state.
    void save();
    // Saves nothing by itself; closes the file, after which save() is ignored.
    void close();

    const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  private:
    class Database;
    StoredSettings(std::unique_ptr<Database> database, Warn warn);

    std::unique_ptr<Database> database_;
    Warn warn_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace regolith
