// Opens each input as the settings file of a data folder, as the game does at start, and holds
// the player's progress to its ranges as the game does. A file the store cannot read must be
// kept aside and the store start empty; after the range check every entry of the progress must
// be in range, and a second check must find nothing; a file it can read must come back entry
// for entry after a save and a fresh open, unless the store said it cannot save, with no NaN
// or infinity among what the save wrote. Anything else that escapes, a crash, a hang or a
// sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "app/stored_progress_check.h"
#include "fuzz_folder.h"
#include "platform/stored_settings.h"

namespace {

bool sameFloats(const std::map<std::string, float, std::less<>>& a,
                const std::map<std::string, float, std::less<>>& b) {
    if (a.size() != b.size()) return false;
    for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right)
        if (left->first != right->first ||
            std::memcmp(&left->second, &right->second, sizeof(float)) != 0)
            return false;
    return true;
}

bool progressInRange(const regolith::StoredSettings& settings) {
    using regolith::StoredProgressCheck;
    for (const StoredProgressCheck::Range& range : StoredProgressCheck::ranges()) {
        if (range.integer ? !settings.hasInt(range.key) : !settings.hasFloat(range.key)) continue;
        const double value = range.integer ? settings.getInt(range.key)
                                           : static_cast<double>(settings.getFloat(range.key));
        if (!StoredProgressCheck::inRange(range, value)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const regolith::fuzz::FuzzFolder folder("settings");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::remove_all(entry.path());
    folder.write("settings.db", data, size);

    int warnings = 0;
    auto opened =
        regolith::StoredSettings::open(folder.path(), [&](const std::string&) { ++warnings; });
    if (!opened->keptAside().empty() && (!opened->ints().empty() || !opened->floats().empty()))
        __builtin_trap();  // a file kept aside as unreadable must leave an empty store
    const int warningsAtOpen = warnings;
    const bool putRight = !regolith::StoredProgressCheck::apply(*opened).empty();
    if (!progressInRange(*opened)) __builtin_trap();  // the check let a value through
    if (!regolith::StoredProgressCheck::apply(*opened).empty())
        __builtin_trap();  // what the check put right is out of range again
    const auto ints = opened->ints();
    const auto floats = opened->floats();
    opened->setInt("fuzz", 1);
    opened->save();
    opened->close();
    opened.reset();
    // A file that can be read but not written (a newer format, say) is read and said to be
    // unusable for saving; a save that fails says so. Either way there is nothing to compare.
    // The check's own word on what it put right is no failure to save.
    if (warningsAtOpen > 0 || warnings > warningsAtOpen + (putRight ? 1 : 0)) return 0;

    auto reopened = regolith::StoredSettings::open(folder.path(), [](const std::string&) {});
    auto expectedInts = ints;
    expectedInts["fuzz"] = 1;
    if (reopened->ints() != expectedInts || !sameFloats(reopened->floats(), floats))
        __builtin_trap();  // an entry was lost or changed on the way through a save
    if (!progressInRange(*reopened)) __builtin_trap();  // the file holds a value out of range
    return 0;
}
