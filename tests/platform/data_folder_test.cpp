// Where the data folder lands for each shape of the environment.
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

using namespace regolith;

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope and puts the old value back after.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, because the text getenv() points to may change with the
        // next setenv() or unsetenv(). A variable that was unset leaves old_ without a value, and
        // the destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~ScopedEnvironment() { apply(old_); }

  private:
    // No value unsets the variable, while an empty string sets it to empty text: the two are
    // separate cases below.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* name;
    std::optional<std::string> dataHome;  // relative to the test's root when not empty
    const char* expected;                 // relative to the test's root
};

void PrintTo(const FolderCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FollowsXdgAndIsCreated) {
    const fs::path root = fs::temp_directory_path() / ("regolith-data-" + std::to_string(getpid()));
    fs::remove_all(root);
    const auto& testCase = GetParam();
    std::optional<std::string> dataHome = testCase.dataHome;
    // Only a value starting with a slash is moved under the root: "/xdg" becomes root + "/xdg".
    // Strings are joined because the path operator / would drop the root before an absolute path.
    // "" and "relative/data" go in unchanged.
    if (dataHome && dataHome->starts_with("/")) dataHome = (root.string() + *dataHome);
    ScopedEnvironment home("HOME", (root / "home").string());
    ScopedEnvironment xdg("XDG_DATA_HOME", dataHome);

    const fs::path folder = defaultDataFolder();

    EXPECT_EQ(folder, root / testCase.expected);
    // The root was removed above, so a folder found here was created by defaultDataFolder().
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove_all(root);
}

// Only an absolute XDG_DATA_HOME is followed; unset, empty and relative ones all lead to
// .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataFolderTest,
    ::testing::Values(FolderCase{"XdgDataHome", "/xdg", "xdg/regolith"},
                      FolderCase{"NoXdgDataHome", std::nullopt, "home/.local/share/regolith"},
                      FolderCase{"EmptyXdgDataHome", "", "home/.local/share/regolith"},
                      FolderCase{"RelativeXdgDataHome", "relative/data",
                                 "home/.local/share/regolith"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace

namespace {

// What the settings panel shows of where progress is kept.
TEST(FolderForPlayerTest, WritesTheHomeFolderAsATildeAndAnyOtherFolderInFull) {
    struct Case {
        const char* folder;
        const char* home;
        const char* shown;
    };
    // A slash ending the home path makes no difference, and a match must end at a whole folder
    // name: /home/anna is not inside /home/ann. An empty home or "/" shortens nothing.
    const Case cases[] = {
        {"/home/ann/.local/share/regolith", "/home/ann", "~/.local/share/regolith"},
        {"/home/ann/.local/share/regolith", "/home/ann/", "~/.local/share/regolith"},
        {"/home/ann", "/home/ann", "~"},
        {"/home/anna/regolith", "/home/ann", "/home/anna/regolith"},
        {"/srv/games/regolith", "/home/ann", "/srv/games/regolith"},
        {"/home/ann/regolith", "", "/home/ann/regolith"},
        {"/home/ann/regolith", "/", "/home/ann/regolith"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.folder) + " at home " + each.home);
        EXPECT_EQ(folderForPlayer(each.folder, each.home), each.shown);
    }
}

}  // namespace
