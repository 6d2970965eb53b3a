#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace regolith {

namespace {

// The holder's process number, as it wrote it; empty when it has not yet.
std::string pidIn(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    std::string_view digits(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!digits.empty() && (digits.back() == '\n' || digits.back() == ' '))
        digits.remove_suffix(1);
    for (char c : digits)
        if (c < '0' || c > '9') return {};
    return std::string(digits);
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    // flock, not fcntl: its lock belongs to this open file, so that two sessions in one process
    // (tests, a restart) see each other too.
    int rc = 0;
    do {
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // A file system without locks cannot tell; the game plays and saves as before.
        if (errno == EWOULDBLOCK) {
            const std::string pid = pidIn(fd_);
            holder_ = pid.empty() ? "another game" : "another game (process " + pid + ")";
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t ignored = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // the lock ends with it
}

}  // namespace regolith
