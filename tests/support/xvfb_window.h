// The real binary in a real window on a private Xvfb display, driven by xdotool: a gtest fixture
// that starts the display (skipping, saying why, where Xvfb or xdotool is not installed), spawns
// the game with its output in a log file, and gives a temporary folder for data and dumps.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace regolith {

class XvfbWindowTest : public ::testing::Test {
  protected:
    using Milliseconds = std::chrono::milliseconds;

    static bool onPath(const std::string& program) {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }

    static pid_t spawn(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment,
                       const std::filesystem::path& log) {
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

    // The child's exit code; -1 when killed by a signal, -2 when it had to be killed.
    static int waitFor(pid_t child, Milliseconds limit) {
        auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(Milliseconds(20));
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -2;
    }

    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs both)";
        folder_ = std::filesystem::temp_directory_path() /
                  ("regolith-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++runs_));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (display_ = 90 + getpid() % 50; std::filesystem::exists(socket()); ++display_) {
        }
        xvfb_ = spawn({"Xvfb", display(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp"}, {},
                      folder_ / "xvfb.log");
        for (int i = 0; i < 200 && !std::filesystem::exists(socket()); ++i)
            std::this_thread::sleep_for(Milliseconds(20));
        ASSERT_TRUE(std::filesystem::exists(socket())) << "Xvfb did not start";
    }
    void TearDown() override {
        if (xvfb_ > 0) {
            kill(xvfb_, SIGTERM);
            waitFor(xvfb_, Milliseconds(5000));
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    std::string display() const { return ":" + std::to_string(display_); }
    // Starts the game on the display with these arguments after the binary. Under the
    // sanitizers, REGOLITH_WINDOWED_ASAN_OPTIONS replaces ASAN_OPTIONS for the game: the GL
    // driver it unloads at shutdown leaves leak reports no suppression can name.
    pid_t startGame(const std::vector<std::string>& arguments) const {
        std::vector<std::string> args{REGOLITH_BINARY};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment{"DISPLAY=" + display()};
        if (const char* options = std::getenv("REGOLITH_WINDOWED_ASAN_OPTIONS"))
            environment.push_back(std::string("ASAN_OPTIONS=") + options);
        return spawn(args, environment, folder_ / "game.log");
    }
    bool xdotool(const std::string& arguments) const {
        return std::system(("DISPLAY=" + display() + " xdotool " + arguments + " >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    // xdotool commands on the game's window (found by its title), e.g. "mousemove --window %1 1 2".
    bool onGameWindow(const std::string& commands) const {
        return xdotool("search --sync --onlyvisible --name Regolith " + commands);
    }
    // Waits until the game's output holds `text` (a line the game logs at a known moment), at most
    // `limit`; a fixed sleep is too short on a loaded machine and wastes time on an idle one.
    bool waitForOutput(const std::string& text, Milliseconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream log(folder_ / "game.log");
            const std::string output{std::istreambuf_iterator<char>(log), {}};
            if (output.find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(Milliseconds(100));
        }
        return false;
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::string socket() const { return "/tmp/.X11-unix/X" + std::to_string(display_); }

    static inline int runs_ = 0;
    std::filesystem::path folder_;
    int display_ = 0;
    pid_t xvfb_ = -1;
};

}  // namespace regolith
