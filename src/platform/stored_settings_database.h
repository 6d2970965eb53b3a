// What the store needs from the file behind it, and how a file fails. Each build links one kind:
// SQLite (sqlite_stored_settings.cpp) on the desktop, a checksummed file (web/) in the browser.
// The policy around it (what to keep aside, what to report, when to retry) is the store's own,
// in stored_settings.cpp, so that both kinds behave alike.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/stored_settings.h"

namespace regolith {

// Unreadable: the file is there but is not our store, so it is kept aside and replaced.
// Unavailable: the file cannot be used right now (permissions, disk); it is left alone.
// Locked: another program holds the file's lock; trying again later will do.
// ReadOnly: the file can be read but not written (a read-only file or folder); it is left alone.
// Full: the disk (or the process's file size limit) has no room for the write.
enum class StoreFault { Unreadable, Unavailable, Locked, ReadOnly, Full };

class StoreError : public std::runtime_error {
  public:
    StoreError(StoreFault storeFault, const std::string& reason)
        : std::runtime_error(reason), fault(storeFault) {}
    StoreFault fault;
};

class StoredSettings::Database {
  public:
    using Ints = std::map<std::string, int, std::less<>>;
    using Floats = std::map<std::string, float, std::less<>>;
    using Keys = std::set<std::string, std::less<>>;

    // Defined by the kind this build links: the file's name in the data folder, opening it
    // (creating an empty store when there is none; `readOnly`: an existing one, never written),
    // and moving an unreadable one out of the way to the first free <file>.unreadable-N, which it
    // returns. Open and write throw StoreError.
    static const char* const kFileName;
    static std::unique_ptr<Database> open(const std::filesystem::path& file, bool readOnly = false);
    static std::filesystem::path keepAside(const std::filesystem::path& file);

    explicit Database(std::filesystem::path storeFile) : file(std::move(storeFile)) {}
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    virtual void load(Ints& ints, Floats& floats) = 0;
    // Writes these entries (the ones changed since the last write), all or nothing, waiting at
    // most `waitMs` for another program's lock. Called from one thread at a time.
    virtual void write(const Ints& changedInts, const Floats& changedFloats, int waitMs) = 0;
    // False when writes are refused for good (opened read-only, or the file is read-only).
    virtual bool writable() const { return true; }

    const std::filesystem::path file;
};

}  // namespace regolith
