// The game run from an installed layout outside its build folder: it reads its data beside its
// bin/ folder, never the source tree, and names every place it looked when the data is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;

// Output mixes stdout and stderr, since the command ends in 2>&1; exitCode is -1 when a signal
// ended the shell, a value no test here expects.
struct InstalledRun {
    int exitCode;
    std::string output;
};

// Starts in root and points XDG_DATA_DIRS at a folder that the test never creates, so a game
// installed on the same machine cannot supply the data. The progress goes under root as well and
// is removed with it.
InstalledRun runInstalled(const fs::path& binary, const fs::path& root) {
    const std::string command = "cd '" + root.string() + "' && XDG_DATA_DIRS='" +
                                (root / "no-data").string() + "' '" + binary.string() +
                                "' --headless --quiet --frames 2 --data-dir '" +
                                (root / "progress").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads until the program closes its end of the pipe. Waiting in pclose first could leave a
    // program with much output blocked on a full pipe.
    while (std::size_t got = std::fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, got);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(InstalledLayoutTest, ReadsTheDataBesideItsBinFolderAndSaysWhereItLookedWithout) {
    // Beside the build folder, on its file system, so that a hard link stands in for a copy.
    const fs::path root = fs::path(REGOLITH_BINARY).parent_path().parent_path() /
                          (fs::path(REGOLITH_BINARY).parent_path().filename().string() +
                           "-installed-" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id would already hold the binary, and then
    // both the link and the copy below would fail.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    std::error_code linked;
    // This form reports a refused link in the error code instead of throwing, so the copy can take
    // over.
    fs::create_hard_link(REGOLITH_BINARY, root / "bin" / "regolith", linked);
    if (linked) fs::copy_file(REGOLITH_BINARY, root / "bin" / "regolith");

    const InstalledRun missing = runInstalled(root / "bin" / "regolith", root);
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    // The line breaks and the indent in the pattern ask for this exact path alone on its line, not
    // as the start of a longer one.
    EXPECT_NE(missing.output.find("\n  " + (root / "share" / "regolith").string() + "\n"),
              std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find((root / "no-data" / "regolith").string()), std::string::npos)
        << missing.output;
    EXPECT_EQ(missing.output.find(REGOLITH_ASSET_DIR), std::string::npos) << missing.output;

    fs::create_directories(root / "share" / "regolith");
    fs::create_directory_symlink(fs::path(REGOLITH_ASSET_DIR) / "scenes",
                                 root / "share" / "regolith" / "scenes");
    // Only the scenes folder was added since the first run, so the change from exit code 1 to 0 is
    // due to it.
    const InstalledRun installed = runInstalled(root / "bin" / "regolith", root);
    EXPECT_EQ(installed.exitCode, 0) << installed.output;
    EXPECT_NE(installed.output.find("ran 2 frames"), std::string::npos) << installed.output;
    fs::remove_all(root);
}

TEST(InstalledLayoutTest, ABuildFolderBinaryReadsItsSourceTreeOverAnInstalledGame) {
    // An installed game whose only scene would start the run somewhere else.
    const fs::path root = test_files::freshTestFolder();
    fs::create_directories(root / "share" / "regolith" / "scenes");
    test_files::writeFile(root / "share" / "regolith" / "scenes" / "Stale.json", "{}");
    const std::string command = "XDG_DATA_DIRS='" + (root / "share").string() + "' '" +
                                REGOLITH_BINARY + "' --headless --quiet --frames 1 --data-dir '" +
                                (root / "progress").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, got);
    // pclose returns the raw wait status, which is 0 only for a normal exit with code 0, so it
    // needs no decoding here.
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("started in 'Velkor'"), std::string::npos) << output;
}

}  // namespace
}  // namespace regolith
