// DataFolderLock: one game per data folder. A lock file in the folder ("regolith.lock") is held,
// with an advisory lock, for as long as this object lives, and names the process holding it; a
// second game on the folder finds it held and learns by whom, and then plays without saving.
// The lock ends with the process, however it ends, so a killed game never leaves it behind.
#pragma once

#include <filesystem>
#include <string>

namespace regolith {

class DataFolderLock {
  public:
    static constexpr const char* kFileName = "regolith.lock";

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another game holds the folder. A folder where no lock file can be made (a
    // read-only one) counts as held: no game can save there anyway.
    bool held() const { return holder_.empty(); }
    // Who holds the folder when this one does not: "another game (process 1234)".
    const std::string& holder() const { return holder_; }

  private:
    int fd_ = -1;
    std::string holder_;
};

}  // namespace regolith
