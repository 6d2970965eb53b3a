// The store's entries in memory and its policy towards the file behind it: what an unreadable
// file becomes, what is reported, and when a save waits or is retried. The file itself is the
// Database of the kind this build links (platform/stored_settings_database.h).
#include "platform/stored_settings.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/stored_settings_database.h"

namespace regolith {

namespace {

// A save on the main thread waits at most this long for another program's lock (a frame has
// 16 ms); one at close, when no frame waits, longer.
constexpr int kSaveWaitMs = 3;
constexpr int kClosingWaitMs = 2000;

}  // namespace

StoredSettings::StoredSettings(std::unique_ptr<Database> database, Warn warn)
    : database_(std::move(database)), warn_(std::move(warn)) {}

StoredSettings::~StoredSettings() = default;

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings(nullptr, {}));
}

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& folder,
                                                     const Warn& warn) {
    const std::filesystem::path file = folder / Database::kFileName;
    const auto opened = [&] {
        std::unique_ptr<StoredSettings> settings(new StoredSettings(Database::open(file), warn));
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
            aside = Database::keepAside(file);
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

// True when the entry took a new value.
template <typename Value>
bool assign(std::map<std::string, Value, std::less<>>& entries,
            std::set<std::string, std::less<>>& changed, std::string_view key, Value value) {
    const auto entry = entries.find(key);
    if (entry != entries.end()) {
        if (same(entry->second, value)) return false;
        entry->second = value;
    } else {
        entries.emplace(key, value);
    }
    if (!changed.contains(key)) changed.emplace(key);
    return true;
}

}  // namespace

void StoredSettings::setInt(std::string_view key, int value) {
    if (assign(ints_, changedInts_, key, value)) ++changes_;
}

void StoredSettings::setFloat(std::string_view key, float value) {
    if (assign(floats_, changedFloats_, key, value)) ++changes_;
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
