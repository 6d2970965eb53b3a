// Child process of the stored-settings kill test: opens the store in the folder given as its
// argument and saves in a tight loop until killed. Every save writes kKeyCount integer keys and
// the float "progress" all holding one counter, one more than the last saved value.
#include <cstdio>
#include <string>

#include "platform/stored_settings.h"

using namespace regolith;

constexpr int kKeyCount = 50;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    bool warned = false;
    auto settings = StoredSettings::open(argv[1], [&](const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        warned = true;
    });
    if (warned) return 1;
    for (int counter = settings->getInt("key0") + 1;; ++counter) {
        for (int key = 0; key < kKeyCount; ++key) {
            settings->setInt("key" + std::to_string(key), counter);
        }
        settings->setFloat("progress", static_cast<float>(counter));
        settings->save();
    }
}
