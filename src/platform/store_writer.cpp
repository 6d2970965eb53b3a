/*
 * Gathers saved changes into one pending snapshot and writes it to the database, on a thread of
 * its own or, without one, inside the submitting call. One mutex guards the shared state and is
 * let go around the database write, so new changes can come in meanwhile. A batch that fails with
 * a store error goes back into the pending snapshot for a later attempt. Finishing stops the
 * thread first, then makes the last attempts in the caller.
 */
#include "platform/store_writer.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace regolith {

namespace {

// In the call a frame waits, and it has 16 ms: a lock is waited for only briefly. The thread
// holds up no frame and may wait longer for each attempt.
constexpr int kInTheCallWaitMs = 3;
constexpr int kOnThreadWaitMs = 100;
constexpr auto kRetryAfter = std::chrono::milliseconds(500);

}  // namespace

// Later values win key by key: {a:1, b:2} merged with {a:3} gives {a:3, b:2}.
void StoreWriter::Snapshot::merge(Snapshot&& later) {
    for (auto& [key, value] : later.ints) ints.insert_or_assign(key, value);
    for (auto& [key, value] : later.floats) floats.insert_or_assign(key, value);
    if (later.lastSave > lastSave) lastSave = later.lastSave;
}

StoreWriter::StoreWriter(std::unique_ptr<StoredSettings::Database> database, bool onThread)
    : database_(std::move(database)) {
    // Started in the body, once every member is built, since run() uses them at once.
    if (onThread) thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    std::string ignored;
    finish(0, ignored);
}

void StoreWriter::submit(Snapshot snapshot) {
    std::unique_lock lock(mutex_);
    // Once finish() has begun, new snapshots are dropped.
    if (stopping_) return;
    pending_.merge(std::move(snapshot));
    if (thread_.joinable()) {
        wake_.notify_one();
        return;
    }
    attempt(lock, kInTheCallWaitMs);
}

bool StoreWriter::attempt(std::unique_lock<std::mutex>& lock, int waitMs) {
    if (pending_.empty()) return true;
    Snapshot batch = std::exchange(pending_, Snapshot{});
    // With the batch taken out, pending_ looks empty; this flag tells pending() and
    // waitForWrites() that a write is still under way.
    writing_ = true;
    lock.unlock();
    std::optional<StoreError> failure;
    try {
        database_->write(batch.ints, batch.floats, waitMs);
    } catch (const StoreError& error) {
        failure = error;
    }
    lock.lock();
    writing_ = false;
    if (!failure) {
        written_ = batch.lastSave;
        // Success is reported only when it ends a run of failures.
        if (std::exchange(failing_, false)) reports_.push_back(Report{true, {}, {}});
        settled_.notify_all();
        return true;
    }
    // The failed snapshot is the older: whatever was saved since overrides it.
    batch.merge(std::move(pending_));
    pending_ = std::move(batch);
    ++failures_;
    // One report for a run of like failures; the thread retries twice a second.
    if (!failing_ || lastFault_ != failure->fault)
        reports_.push_back(Report{false, failure->fault, failure->what()});
    failing_ = true;
    lastFault_ = failure->fault;
    lastFailure_ = failure->what();
    settled_.notify_all();
    return false;
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            continue;
        }
        // Only stopping cuts this pause short; a new submit merges into pending_ and waits for the
        // next attempt.
        if (!attempt(lock, kOnThreadWaitMs))
            wake_.wait_for(lock, kRetryAfter, [this] { return stopping_; });
    }
}

std::vector<StoreWriter::Report> StoreWriter::takeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

void StoreWriter::waitForWrites() {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) return;
    // Counted, not flagged, so that one more failure in a running series also ends the wait.
    const std::uint64_t failuresBefore = failures_;
    settled_.wait(lock, [&] {
        return (pending_.empty() && !writing_) || failures_ != failuresBefore || stopping_;
    });
}

bool StoreWriter::finish(int waitMs, std::string& reason) {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the mutex held, because the thread needs it to leave run().
    if (thread_.joinable()) thread_.join();
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (!pending_.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Tried at least once, even with waitMs 0 as from the destructor; a passed deadline gives
        // a wait of 0, not a negative one.
        if (attempt(lock, static_cast<int>(std::max<long long>(left.count(), 0)))) continue;
        // Only a lock may end while we wait; a full disk or a refusal will not.
        if (lastFault_ != StoreFault::Locked) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    settled_.notify_all();
    // May hold an earlier, since mended failure: the return value tells whether everything was
    // written.
    reason = lastFailure_;
    return pending_.empty();
}

bool StoreWriter::pending() const {
    std::lock_guard lock(mutex_);
    return !pending_.empty() || writing_;
}

std::uint64_t StoreWriter::written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

}  // namespace regolith
