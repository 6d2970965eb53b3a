// StoreWriter: writes the stored settings' snapshots to the file behind them, in the order they
// were saved, either inside submit() or on a thread of its own, so that a frame never waits on a
// commit or a sync. A snapshot that cannot be written (a lock, a full disk) is kept, later ones
// merge into it (the newest value of a key wins, as it would have in the file), and it is tried
// again: on the thread every kRetryMs, in the call at the next submit. What it meets is kept as
// reports for the game's thread to hear (StoredSettings::poll), never told from the thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/stored_settings_database.h"

namespace regolith {

class StoreWriter {
  public:
    struct Snapshot {
        StoredSettings::Database::Ints ints;
        StoredSettings::Database::Floats floats;
        std::uint64_t lastSave = 0;  // the number of the newest save merged into it

        bool empty() const { return ints.empty() && floats.empty(); }
        void merge(Snapshot&& later);
    };
    // A write that failed, or the first write that worked after failures.
    struct Report {
        bool written = false;
        StoreFault fault = StoreFault::Unavailable;
        std::string reason;
    };

    StoreWriter(std::unique_ptr<StoredSettings::Database> database, bool onThread);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    const std::filesystem::path& file() const { return database_->file; }
    void submit(Snapshot snapshot);
    std::vector<Report> takeReports();
    // Until nothing is queued or the pending snapshot has failed since it was queued.
    void waitForWrites();
    // Tries what is still pending for at most `waitMs` (a lock may end), then stops; false when
    // something could not be written, whose last failure `reason` then holds.
    bool finish(int waitMs, std::string& reason);
    bool pending() const;
    std::uint64_t written() const;

  private:
    void run();
    // Writes what is pending, once. Called with the lock held; drops it while writing.
    bool attempt(std::unique_lock<std::mutex>& lock, int waitMs);

    std::unique_ptr<StoredSettings::Database> database_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the thread: something to write, or stop
    std::condition_variable settled_;  // waiters: a write ended
    Snapshot pending_;
    std::vector<Report> reports_;
    std::string lastFailure_;
    StoreFault lastFault_ = StoreFault::Unavailable;
    std::uint64_t written_ = 0;
    std::uint64_t failures_ = 0;  // failed attempts so far
    bool failing_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: started once everything above exists
};

}  // namespace regolith
