// scripts/check-layers on small trees of its own: a tree that keeps its table's order passes, and
// each broken rule (an include up the order, a cycle between folders, an engine that knows the
// game, a library header in game code, a folder the table leaves out, a README quoting a stale
// order) fails, its message naming the file, the line and the rule.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace regolith {
namespace {

using test_files::writeFile;

// The rows run from the lowest folder to the highest: a folder may include those above its own row
// in this table, so high/ may include middle/, but low/ may not. An entry in the third column
// narrows that further: front/ is last, yet may include base/ alone.
constexpr const char* kTable = R"(# folder  kind   includes only
base      engine
low       game
middle    game
high      game
ghost     game
front     front  base
)";

// Every listed folder but ghost/, which is not written yet, each including only what it may.
const std::vector<std::pair<std::string, std::string>> kSoundTree = {
    {"src/LAYERS", kTable},
    {"src/base/base.h", "#pragma once\n#include <vector>\n"},
    {"src/low/low.h", "#pragma once\n#include \"base/base.h\"\n"},
    {"src/middle/middle.cpp", "#include \"middle/middle.h\"\n#include \"low/low.h\"\n"},
    {"src/middle/middle.h", "#pragma once\n"},
    {"src/high/high.cpp", "#include \"middle/middle.h\"\n#include \"base/base.h\"\n"},
    {"src/front/front.cpp", "#include \"base/base.h\"\n#include <SDL2/SDL.h>\n"},
    {"src/middle/README.md",
     "# middle/\n\n- Layers (`src/LAYERS`): base < low < **middle** < high < ghost < front\n"},
};

// What one run of the script gave back. An exitCode of -1 means that the shell could not be
// started or did not exit by itself, so it matches neither the 0 nor the 1 the tests expect.
struct CheckRun {
    int exitCode;
    std::string output;
};

class CheckLayersTest : public ::testing::Test {
  protected:
    // Safe to call again within a test: freshTestFolder() empties the folder before the sound tree
    // is written, so nothing from an earlier tree stays behind.
    void SetUp() override {
        root_ = test_files::freshTestFolder();
        for (const auto& [path, text] : kSoundTree) write(path, text);
    }

    // Makes the parent folders first, since an ofstream does not create them. A path that exists
    // already is overwritten whole, which is how a broken case replaces a file of the sound tree.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        writeFile(root_ / path, text);
    }

    CheckRun check() const {
        // The quotes keep a temporary path with spaces in one argument, and 2>&1 is needed because
        // popen's pipe carries stdout alone.
        const std::string command = std::string(REGOLITH_TEST_DIR) +
                                    "/../scripts/check-layers --root '" + root_.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {-1, "cannot run " + command};
        std::string output;
        char buffer[4096];
        // A read of 0 bytes ends the loop. The count goes to append because the buffer has no
        // terminator and the last block is usually short.
        while (std::size_t got = std::fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, got);
        // pclose waits for the shell and returns a wait status, not an exit code, so the macros
        // must unpack it.
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }

    std::filesystem::path root_;
};

// Empty output is required as well as exit code 0, so a mere warning about the missing ghost/
// would fail here.
TEST_F(CheckLayersTest, ATreeInTheTablesOrderPassesAndAFolderNotYetWrittenIsPassedOver) {
    const CheckRun run = check();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// One case for the loop below. Fragments are searched for as substrings, so a case may list
// several messages, and others it does not list may appear beside them.
struct BrokenRule {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written over the sound tree
    std::vector<std::string> fragments;                      // the message must hold each
};

const BrokenRule kBrokenRules[] = {
    {"IncludeUpTheOrder",
     {{"src/low/low.cpp", "#include \"low/low.h\"\n\n#include \"high/high.h\"\n"}},
     {"src/low/low.cpp:3: #include \"high/high.h\": runs against the order of src/LAYERS: low/ "
      "is below high/"}},
    {"IncludeUpTheOrderByARelativePathOrInAngleBrackets",
     {{"src/low/low.cpp", "#include \"../high/high.h\"\n#include <middle/middle.h>\n"}},
     {"src/low/low.cpp:1: #include \"../high/high.h\": runs against the order",
      "src/low/low.cpp:2: #include <middle/middle.h>: runs against the order"}},
    {"PlantedCycleBetweenTwoFolders",
     {{"src/low/low.cpp", "#include \"middle/middle.h\"\n"}},
     {"src/low/low.cpp:1: #include \"middle/middle.h\": runs against the order",
      "a cycle between folders: low/ -> middle/ -> low/",
      "    src/low/low.cpp:1: low/ includes middle/",
      "    src/middle/middle.cpp:2: middle/ includes low/"}},
    {"CycleRoundThreeFolders",
     {{"src/low/low.cpp", "#include \"high/high.h\"\n"},
      {"src/high/high.cpp", "#include \"base/base.h\"\n"},
      {"src/middle/middle.cpp", "#include \"low/low.h\"\n"},
      {"src/high/more.cpp", "// a cycle closes here\n#include \"middle/middle.h\"\n"},
      {"src/low/more.h", "#pragma once\n#include \"base/base.h\"\n"}},
     {"a cycle between folders: low/ -> high/ -> middle/ -> low/",
      "    src/low/low.cpp:1: low/ includes high/",
      "    src/high/more.cpp:2: high/ includes middle/",
      "    src/middle/middle.cpp:1: middle/ includes low/"}},
    {"EngineIncludesTheGame",
     {{"src/base/base.cpp", "#include \"base/base.h\"\n  #  include \"middle/middle.h\"\n"}},
     {"src/base/base.cpp:2: #include \"middle/middle.h\": the engine layer includes middle/ code"}},
    {"FrontEndIncludesAFolderItsLineLeavesOut",
     {{"src/front/front.cpp", "#include \"high/high.h\"\n"}},
     {"src/front/front.cpp:1: #include \"high/high.h\": front/ includes only base/"}},
    {"GameCodeIncludesALibraryHeader",
     {{"src/high/high.cpp", "#include \"middle/middle.h\"\n#include <sqlite3.h>\n"}},
     {"src/high/high.cpp:2: #include <sqlite3.h>: game code includes a window, GL, SQLite or "
      "JSON library header; use the src/platform/ wrapper instead"}},
    {"FolderTheTableLeavesOut",
     {{"src/stray/stray.h", "#pragma once\n"}},
     {"src/stray/: not in src/LAYERS; add its line where it belongs"}},
    {"ReadmeQuotesAStaleOrder",
     {{"src/middle/README.md", "- Layers (`src/LAYERS`): base < middle < low < high < front\n"}},
     {"src/middle/README.md: quotes the order 'base < middle < low < high < front', but "
      "src/LAYERS says 'base < low < middle < high < ghost < front'"}},
    {"ReadmeQuotesNoOrder",
     {{"src/low/README.md", "# low/\n"}},
     {"src/low/README.md: quotes no order; add the line '- Layers (`src/LAYERS`): base < low < "
      "middle < high < ghost < front'"}},
};

TEST_F(CheckLayersTest, EachBrokenRuleFailsNamingTheFileTheLineAndTheRule) {
    for (const BrokenRule& rule : kBrokenRules) {
        SCOPED_TRACE(rule.name);
        // gtest has called this once already; the repeat clears the previous case's files. Without
        // it the planted low.cpp or src/stray/ would break later cases too and hide which rule
        // failed.
        SetUp();
        for (const auto& [path, text] : rule.files) write(path, text);
        const CheckRun run = check();
        // Exactly 1, not just nonzero: a shell that cannot find the script exits with 127, which
        // must not count as a broken rule found. EXPECT rather than ASSERT lets the remaining
        // cases run.
        EXPECT_EQ(run.exitCode, 1) << run.output;
        for (const std::string& fragment : rule.fragments)
            EXPECT_NE(run.output.find(fragment), std::string::npos)
                << "missing: " << fragment << "\nin:\n"
                << run.output;
    }
}

}  // namespace
}  // namespace regolith
