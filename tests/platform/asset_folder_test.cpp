// Where the game looks for its data, in which order, and what it says when it finds none.
#include "platform/asset_folder.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_files.h"

using namespace regolith;

namespace fs = std::filesystem;

namespace {

// One environment and the folders expected from it, in order of search. The name also becomes the
// ending of the test's name, so it must be unique and hold only letters, digits and underscores.
struct CandidatesCase {
    const char* name;
    const char* executable;
    const char* xdgDataDirs;  // null: unset
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CandidatesCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CandidatesCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class AssetFolderCandidatesTest : public ::testing::TestWithParam<CandidatesCase> {};

TEST_P(AssetFolderCandidatesTest, InstalledBesideTheBinaryThenXdgThenTheSourceTree) {
    const auto& testCase = GetParam();
    auto candidates =
        assetFolderCandidates(testCase.executable, testCase.xdgDataDirs, "/src/assets");
    std::vector<std::string> got;
    // Compared as strings because path equality treats repeated separators as one, and would let a
    // doubled slash through.
    for (const auto& folder : candidates) got.push_back(folder.string());
    EXPECT_EQ(got, testCase.expected);
}

// In the third case the colons split the value into "relative/share", an empty entry and
// "/data/share/"; only the last is absolute, giving /data/share/regolith. In the fourth, the
// binary in /usr/bin already leads to /usr/share/regolith, so both XDG entries repeat it and it is
// listed once. The source tree comes last in every case.
INSTANTIATE_TEST_SUITE_P(
    Environments, AssetFolderCandidatesTest,
    ::testing::Values(CandidatesCase{"UnsetUsesTheXdgDefault",
                                     "/opt/game/bin/regolith",
                                     nullptr,
                                     {"/opt/game/share/regolith", "/usr/local/share/regolith",
                                      "/usr/share/regolith", "/src/assets"}},
                      CandidatesCase{"EmptyCountsAsUnset",
                                     "/opt/game/bin/regolith",
                                     "",
                                     {"/opt/game/share/regolith", "/usr/local/share/regolith",
                                      "/usr/share/regolith", "/src/assets"}},
                      CandidatesCase{
                          "RelativeAndEmptyEntriesAreSkipped",
                          "/opt/game/bin/regolith",
                          "relative/share::/data/share/",
                          {"/opt/game/share/regolith", "/data/share/regolith", "/src/assets"}},
                      CandidatesCase{"APlaceSeenTwiceIsLookedAtOnce",
                                     "/usr/bin/regolith",
                                     "/usr/share:/usr/share",
                                     {"/usr/share/regolith", "/src/assets"}},
                      CandidatesCase{"NoExecutablePathSkipsItsNeighbour",
                                     "",
                                     "/usr/share",
                                     {"/usr/share/regolith", "/src/assets"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AssetFolderTest, TheFirstFolderWithScenesWinsAndNoneNamesEveryPlaceLooked) {
    const fs::path root = test_files::freshTestFolder();
    const fs::path empty = root / "empty", sounds = root / "only-sounds", first = root / "first",
                   second = root / "second";
    fs::create_directories(empty);
    fs::create_directories(sounds / "sounds");
    fs::create_directories(first / "scenes");
    fs::create_directories(second / "scenes");

    // The second folder holds scenes too, so this checks the order as well as the skipping: a
    // missing folder, an empty one and one with only sounds are passed over.
    EXPECT_EQ(firstAssetFolder({root / "missing", empty, sounds, first, second}), first);

    // Caught by hand because the message is examined too. FAIL leaves the test if nothing is
    // thrown, and an exception of an unrelated type escapes the catch and fails the test.
    try {
        firstAssetFolder({root / "missing", empty, sounds});
        FAIL() << "no folder holds scenes/";
    } catch (const AssetFolderMissing& error) {
        const std::string message = error.what();
        // Each place must start a line of its own, indented by two spaces.
        for (const auto& place : {root / "missing", empty, sounds})
            EXPECT_NE(message.find("\n  " + place.string()), std::string::npos) << message;
        EXPECT_NE(message.find("XDG_DATA_DIRS"), std::string::npos) << message;
    }
}

}  // namespace
