// The store's entries in memory and its policy towards the file behind it: what an unreadable,
// locked or read-only file becomes, what is reported, and what a save hands to the writer. The
// file itself is the Database of the kind this build links (platform/stored_settings_database.h);
// the writing, in order, in the call or on a thread, is the StoreWriter's.
#include "platform/stored_settings.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "platform/store_writer.h"
#include "platform/stored_settings_database.h"

namespace regolith {

namespace {

// At close no frame waits: a save still held up by another program's lock is given this long.
constexpr int kClosingWaitMs = 2000;

// What the player is told a failed save met, in their words.
std::string forThePlayer(StoreFault fault) {
    // Only a full disk gets words of its own; every other fault shares the general phrase, and the
    // technical reason goes to warn_ alone.
    return fault == StoreFault::Full ? "the disk is full" : "the file could not be written";
}

}  // namespace

StoredSettings::StoredSettings(Warn warn) : warn_(std::move(warn)) {}

// Defined here, where StoreWriter is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it. It does not call close(), so the closing wait and the report
// of lost changes happen only when the owner calls that first.
StoredSettings::~StoredSettings() = default;

std::unique_ptr<StoredSettings> StoredSettings::inMemory() {
    return std::unique_ptr<StoredSettings>(new StoredSettings({}));
}

// Applies none of open()'s policy: a StoreError from load() goes straight to the caller, and
// nothing is kept aside.
std::unique_ptr<StoredSettings> StoredSettings::overDatabase(std::unique_ptr<Database> database,
                                                             const Warn& warn,
                                                             const Options& options) {
    std::unique_ptr<StoredSettings> settings(new StoredSettings(warn));
    settings->file_ = database->file;
    // Loaded before the writer takes the database over, as it may start using it on its own
    // thread.
    database->load(settings->ints_, settings->floats_);
    settings->startWriting(std::move(database), options.mode);
    return settings;
}

// The only place that sets writer_. While it is null, save() and poll() write and hear nothing,
// and writable() is false, so every path in open() that must not write simply never comes here.
void StoredSettings::startWriting(std::unique_ptr<Database> database, SaveMode mode) {
#ifdef __EMSCRIPTEN__
    mode = SaveMode::InTheCall;  // the browser build has no threads
#endif
    writer_ = std::make_unique<StoreWriter>(std::move(database), mode == SaveMode::OnWriterThread);
}

std::unique_ptr<StoredSettings> StoredSettings::open(const std::filesystem::path& folder,
                                                     const Warn& warn, const Options& options) {
    const std::filesystem::path file = folder / Database::kFileName;
    std::unique_ptr<StoredSettings> settings(new StoredSettings(warn));
    settings->file_ = file;
    const auto tell = [&](const std::string& message) {
        // Calling an empty std::function throws, and a caller may pass no warn.
        if (warn) warn(message);
    };
    // Played from, never written: the entries it holds, or defaults when it cannot be read.
    const auto readOnly = [&](Trouble trouble, const std::string& detail, const std::string& why) {
        try {
            Database::open(file, true)->load(settings->ints_, settings->floats_);
        } catch (const StoreError&) {
            // A load that fails midway may have filled part of the maps; the game gets all the
            // entries or plain defaults, never a mixture.
            settings->ints_.clear();
            settings->floats_.clear();
        }
        // Kept for close(), which gives it as the reason when entries were changed in a store that
        // has no writer.
        settings->withoutFileBecause_ = why;
        settings->addNotice(trouble, detail);
        // The move must be spelled out because settings is captured by reference. It leaves the
        // outer pointer null, so callers return this result at once and don't touch settings
        // again.
        return std::move(settings);
    };
    if (!options.heldBy.empty()) {
        tell("the data folder \"" + folder.string() + "\" is in use by " + options.heldBy +
             "; this game plays from the progress kept there and will not save");
        return readOnly(Trouble::AnotherGame, options.heldBy,
                        "the data folder is in use by " + options.heldBy);
    }
    // Opens for writing and loads into locals first, so that a throw leaves the store's own maps
    // as they were. Used twice: on the file as found, and on the new one after an unreadable file
    // was moved away.
    const auto opened = [&] {
        std::unique_ptr<Database> database = Database::open(file);
        Database::Ints ints;
        Database::Floats floats;
        database->load(ints, floats);
        settings->ints_ = std::move(ints);
        settings->floats_ = std::move(floats);
        return database;
    };
    const auto cannotWrite = [&](const std::string& reason) {
        tell("settings \"" + file.string() + "\" cannot be written (" + reason +
             "); progress will not be saved this run: make sure the folder exists and can be "
             "written");
        return readOnly(Trouble::CannotBeWritten, reason, "settings cannot be written: " + reason);
    };
    try {
        std::unique_ptr<Database> database = opened();
        // Checked before a writer exists: with one, each save would be queued and retried against
        // a file that refuses writes for good.
        if (!database->writable()) return cannotWrite("the file is read-only");
        settings->startWriting(std::move(database), options.mode);
        return settings;
    } catch (const StoreError& error) {
        // Sorts the fault by what may be done to the file. Locked returns with defaults and no
        // writer, Unreadable leaves the switch to be kept aside below, and the rest (Unavailable,
        // ReadOnly, Full) leave the file in place and try to play from it.
        switch (error.fault) {
            case StoreFault::Locked:
                // Never kept aside: the file is whole, another program holds it.
                tell("settings \"" + file.string() + "\" are locked by another program (" +
                     error.what() +
                     ") and could not be read; the game starts from defaults and will not write "
                     "over them this run");
                settings->ints_.clear();
                settings->floats_.clear();
                settings->withoutFileBecause_ =
                    std::string("settings were locked by another program: ") + error.what();
                settings->addNotice(Trouble::InUseAtStart, {});
                return settings;
            case StoreFault::Unreadable:
                break;
            default:
                return cannotWrite(error.what());
        }
        try {
            // Must succeed before anything is opened for writing again. If the rename fails, the
            // store returns without a writer, so the unreadable file is not written over.
            settings->keptAside_ = Database::keepAside(file);
        } catch (const std::filesystem::filesystem_error& renameError) {
            tell("settings file \"" + file.string() + "\" could not be read (" + error.what() +
                 ") nor kept aside (" + renameError.code().message() +
                 "); the game starts from defaults and will not save this run");
            settings->ints_.clear();
            settings->floats_.clear();
            settings->withoutFileBecause_ = "settings could not be read nor kept aside";
            settings->addNotice(Trouble::CannotBeWritten, renameError.code().message());
            return settings;
        }
        tell("settings file \"" + file.string() + "\" could not be read (" + error.what() +
             "); it was kept as \"" + settings->keptAside_.string() +
             "\" and the game starts from defaults");
        // The player sees the bare file name; warn got the whole path above.
        settings->addNotice(Trouble::KeptAside, settings->keptAside_.filename().string());
    }
    settings->ints_.clear();
    settings->floats_.clear();
    // Reached only once the unreadable file has been moved, so this open creates an empty store
    // under the old name. A second failure is not sorted by fault: whatever it is, it ends in
    // cannotWrite, so no second file is put aside, and the player may then get both the KeptAside
    // and the CannotBeWritten notice.
    try {
        settings->startWriting(opened(), options.mode);
        return settings;
    } catch (const StoreError& error) {
        return cannotWrite(error.what());
    }
}

int StoredSettings::getInt(std::string_view key) const {
    const auto entry = ints_.find(key);
    // A stored 0 and a missing key read alike here; hasInt() tells them apart.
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
        // Returning early leaves both the changed set and changes_ alone, so setting the same
        // value every frame causes no write.
        if (same(entry->second, value)) return false;
        entry->second = value;
    } else {
        // A new key counts as a change even when its value is 0, which getInt() would have
        // returned anyway.
        entries.emplace(key, value);
    }
    // The set holds keys, not values: going 5, 6, 5 between two saves marks the key once, and the
    // save writes 5.
    if (!changed.contains(key)) changed.emplace(key);
    return true;
}

// Copies the current value of each changed key and empties the set, so after this the snapshot
// alone carries those changes and must reach the writer. The find() needs no check: assign()
// stores an entry before marking its key, and entries are not erased after that.
template <typename Value>
std::map<std::string, Value, std::less<>> changedEntries(
    const std::map<std::string, Value, std::less<>>& entries,
    std::set<std::string, std::less<>>& changed) {
    std::map<std::string, Value, std::less<>> picked;
    for (const std::string& key : changed) picked.emplace(key, entries.find(key)->second);
    changed.clear();
    return picked;
}

}  // namespace

void StoredSettings::setInt(std::string_view key, int value) {
    if (assign(ints_, changedInts_, key, value)) ++changes_;
}

void StoredSettings::setFloat(std::string_view key, float value) {
    if (assign(floats_, changedFloats_, key, value)) ++changes_;
}

void StoredSettings::save() {
    // Covers a store in memory, one that may not write, and one already closed. The changed sets
    // are left filled, which close() relies on.
    if (!writer_) return;
    if (batches_ > 0) {
        saveWanted_ = true;
        return;
    }
    StoreWriter::Snapshot snapshot;
    if (!changedInts_.empty() || !changedFloats_.empty()) {
        snapshot.ints = changedEntries(ints_, changedInts_);
        snapshot.floats = changedEntries(floats_, changedFloats_);
        // Only saves that carry changes get a number, starting at 1; a bare retry submits an empty
        // snapshot with lastSave 0.
        snapshot.lastSave = ++saves_;
    } else if (!writer_->pending()) {
        return;  // nothing to write: no transaction at all
    }
    // With nothing new, a save still pending (a lock since ended) is tried again.
    writer_->submit(std::move(snapshot));
    // When writing happens in the call, its outcome is already there to hear; with a writer thread
    // it may come only at a later poll().
    hearWriter();
}

void StoredSettings::addNotice(Trouble trouble, std::string detail) {
    // Compared by kind alone: a second SaveFailed with another detail is dropped and the first
    // one's words stand.
    for (const Notice& notice : notices_)
        if (notice.trouble == trouble) return;
    notices_.push_back(Notice{trouble, std::move(detail)});
}

// Turns the writer's reports into one warning for each run of failures. Locked, Locked, written,
// Locked gives two warnings, because the write that worked resets the flags, but only one
// WaitingForTheFile notice, because addNotice() keeps each kind once. Locks and other failures
// have separate flags, so a full disk met after a lock is still told.
void StoredSettings::hearWriter() {
    for (const StoreWriter::Report& report : writer_->takeReports()) {
        if (report.written) {
            lockReported_ = failureReported_ = false;
            continue;
        }
        if (report.fault == StoreFault::Locked) {
            if (std::exchange(lockReported_, true)) continue;
            if (warn_)
                warn_("settings \"" + file_.string() + "\" are locked by another program (" +
                      report.reason + "); the changes are kept and saved once the file is free");
            addNotice(Trouble::WaitingForTheFile, {});
        } else {
            if (std::exchange(failureReported_, true)) continue;
            if (warn_)
                warn_("saving settings to \"" + file_.string() + "\" failed: " + report.reason +
                      "; the changes are kept and saving is tried again");
            addNotice(Trouble::SaveFailed, forThePlayer(report.fault));
        }
    }
}

void StoredSettings::poll() {
    if (writer_) hearWriter();
    // Compares counts, so notices added in open(), before anyone could listen, are raised at the
    // first poll, and several new ones share one raise.
    if (noticesRaised_ < notices_.size()) {
        // Updated before the raise, so that a handler that calls poll() itself does not raise the
        // same notices again.
        noticesRaised_ = notices_.size();
        troubleArose.raise();
    }
}

void StoredSettings::waitForWrites() {
    if (!writer_) return;
    writer_->waitForWrites();
    hearWriter();
}

bool StoredSettings::savePending() const {
    return writer_ && writer_->pending();
}

std::uint64_t StoredSettings::savesWritten() const {
    return writer_ ? writer_->written() : 0;
}

StoredSettings::SaveBatch::~SaveBatch() {
    // Of nested batches only the outermost gets the count to 0. By then save() no longer sees a
    // batch and goes through; the exchange clears the wish first, so the next batch starts without
    // it.
    if (--settings_->batches_ == 0 && std::exchange(settings_->saveWanted_, false))
        settings_->save();
}

void StoredSettings::close() {
    if (std::exchange(closed_, true)) return;
    if (!writer_) {
        // Without a writer save() never empties the changed sets, so they still hold every key
        // changed since the start. A store in memory has no reason set and reports no loss.
        const bool changed = !changedInts_.empty() || !changedFloats_.empty();
        if (changed && !withoutFileBecause_.empty()) unsavedAtClose_ = withoutFileBecause_;
        return;
    }
    std::string reason;
    if (!writer_->finish(kClosingWaitMs, reason)) {
        unsavedAtClose_ = reason;
        if (warn_)
            warn_("settings \"" + file_.string() + "\" could not be saved (" + reason +
                  "): the changes of this session are lost");
    }
    // Comes after finish() has handed over its reason. From here on save() and poll() do nothing
    // and savesWritten() reads 0.
    writer_.reset();
}

}  // namespace regolith
