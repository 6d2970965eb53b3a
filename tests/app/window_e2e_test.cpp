// The real binary in a real window under Xvfb, driven by xdotool: a click on a widget calls its
// bound operation, and a drag gives began, moved and ended touches with the right deltas.
// Skipped, saying why, where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment,
            const fs::path& log) {
    pid_t child = fork();
    if (child == 0) {
        for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (out) dup2(fileno(stdout), STDERR_FILENO);
        std::vector<char*> argv;
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

int waitFor(pid_t child, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(20ms);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -2;
}

class WindowEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs both)";
        folder_ = fs::temp_directory_path() / ("regolith-e2e-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (display_ = 90 + getpid() % 50;
             fs::exists("/tmp/.X11-unix/X" + std::to_string(display_));)
            ++display_;
        xvfb_ = spawn({"Xvfb", ":" + std::to_string(display_), "-screen", "0", "1024x1024x24",
                       "-nolisten", "tcp"},
                      {}, folder_ / "xvfb.log");
        for (int i = 0; i < 200 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display_)); ++i)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists("/tmp/.X11-unix/X" + std::to_string(display_)))
            << "Xvfb did not start";
    }
    void TearDown() override {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitFor(xvfb_, 5s);
        }
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    std::string display() const { return ":" + std::to_string(display_); }
    bool xdotool(const std::string& arguments) const {
        return std::system(("DISPLAY=" + display() + " xdotool " + arguments + " >/dev/null 2>&1")
                               .c_str()) == 0;
    }

    fs::path folder_;
    int display_ = 0;
    pid_t xvfb_ = -1;
};

TEST_F(WindowEndToEnd, ClickCallsTheBoundOperationAndDragGivesTouchesWithDeltas) {
    fs::path dump = folder_ / "dump.json";
    pid_t game = spawn({REGOLITH_BINARY, "--scene", "WindowProbe", "--scene-dir",
                        REGOLITH_TEST_DIR "/app/fixtures", "--data-dir",
                        (folder_ / "data").string(), "--dump", dump.string(), "--size", "540x960"},
                       {"DISPLAY=" + display()}, folder_ / "game.log");
    std::string window = "--sync --onlyvisible --name Regolith";
    ASSERT_TRUE(xdotool("search " + window)) << "no game window appeared";
    std::this_thread::sleep_for(500ms);
    // The widget covers window pixels 20..220 x 20..120 (y down) on the 540x960 window.
    ASSERT_TRUE(xdotool("search " + window + " mousemove --window %1 120 70 click 1"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(xdotool("search " + window + " mousemove --window %1 300 600 mousedown 1"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(xdotool("search " + window + " mousemove --window %1 340 560"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(xdotool("search " + window + " mousemove --window %1 380 520"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(xdotool("search " + window + " mouseup 1"));
    std::this_thread::sleep_for(300ms);
    kill(game, SIGTERM);
    ASSERT_EQ(waitFor(game, 10s), 0) << "the game did not quit cleanly on SIGTERM";

    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump written on quit";
    auto state = nlohmann::json::parse(in);
    std::vector<std::string> log = state["log"];
    auto has = [&](const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    EXPECT_TRUE(has("probe pressed 1"));
    EXPECT_TRUE(has("touch 0 began 120 890 0 0"));  // y measured from the bottom
    EXPECT_TRUE(has("touch 0 began 300 360 0 0"));
    int dx = 0, dy = 0, moves = 0;
    bool ended = false;
    for (const auto& line : log) {
        int x, y, ldx, ldy;
        if (std::sscanf(line.c_str(), "touch 0 moved %d %d %d %d", &x, &y, &ldx, &ldy) == 4) {
            dx += ldx;
            dy += ldy;
            ++moves;
        }
        ended |= line == "touch 0 ended 380 440 0 0";
    }
    EXPECT_GE(moves, 1);  // two moves 300 ms apart are usually two frames; their sum is what counts
    EXPECT_EQ(dx, 80);
    EXPECT_EQ(dy, 80);
    EXPECT_TRUE(ended);
}

}  // namespace
