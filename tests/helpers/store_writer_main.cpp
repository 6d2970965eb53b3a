// Child process of the stored-settings kill test: opens the store in the folder given as its
// argument, with saves on the writer thread as the window makes them, and saves in a tight loop
// until killed. Every save writes kKeyCount integer keys and the float "progress" all holding one
// counter, one more than the last saved value. Each time the writer acknowledges more saves, the
// counter of the newest one written is printed on a line of its own: the test holds the store to
// it after the kill.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "helpers/kill_test_store.h"

using namespace regolith;

constexpr int kKeyCount = 50;

int main(int argc, char** argv) {
    int exitCode = 0;
    auto settings = openKillTestStore(argc, argv, exitCode);
    if (!settings) return exitCode;
    const int first = settings->getInt("key0") + 1;
    std::uint64_t acknowledged = 0;
    for (int counter = first;; ++counter) {
        for (int key = 0; key < kKeyCount; ++key) {
            settings->setInt("key" + std::to_string(key), counter);
        }
        settings->setFloat("progress", static_cast<float>(counter));
        settings->save();
        if (const std::uint64_t written = settings->savesWritten(); written != acknowledged) {
            acknowledged = written;
            const std::string line = std::to_string(first + static_cast<int>(written) - 1) + "\n";
            if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
        }
    }
}
