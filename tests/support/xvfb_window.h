// The real binary in a real window on a private Xvfb display, driven by xdotool: a gtest fixture
// that starts the display (skipping, saying why, where Xvfb or xdotool is not installed), spawns
// the game with its output in a log file, and gives a temporary folder for data and dumps.
// Every wait is bounded, xdotool's included (its --sync waits for ever for a window that never
// comes), and the game is killed at the end of a test that failed before it quit. Tests that
// use it carry the CTest label "window" (tests/label_tests.cmake).
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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
        // Xvfb picks a free display itself and writes its number once it takes connections:
        // tests that start at the same moment in several processes never share a display (and
        // find each other's windows by title).
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                       "1024x1024x24", "-nolisten", "tcp"},
                      {}, folder_ / "xvfb.log");
        close(ready[1]);
        display_ = readDisplayNumber(ready[0], Milliseconds(10000));
        close(ready[0]);
        ASSERT_GE(display_, 0) << "Xvfb did not start; see " << (folder_ / "xvfb.log");
    }
    void TearDown() override {
        if (game_ > 0 && waitpid(game_, nullptr, WNOHANG) == 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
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
        game_ = spawn(args, environment, folder_ / "game.log");
        return game_;
    }
    // False when xdotool fails or takes longer than kLongestXdotool (then it is killed).
    bool xdotool(const std::string& arguments) const {
        return std::system(("DISPLAY=" + display() + " timeout -k 5 " +
                            std::to_string(kLongestXdotool.count()) + " xdotool " + arguments +
                            " >/dev/null 2>&1")
                               .c_str()) == 0;
    }
    // xdotool commands on the game's window (found by its title), e.g. "mousemove --window %1 1 2".
    bool onGameWindow(const std::string& commands) const {
        return xdotool("search --sync --onlyvisible --name Regolith " + commands);
    }
    // Waits until the game's output holds `text` (a line the game logs at a known moment), at most
    // `limit`; a fixed sleep is too short on a loaded machine and wastes time on an idle one.
    bool waitForOutput(const std::string& text, Milliseconds limit, int times = 1) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream log(folder_ / "game.log");
            const std::string output{std::istreambuf_iterator<char>(log), {}};
            int found = 0;
            for (auto at = output.find(text); at != std::string::npos;
                 at = output.find(text, at + text.size()))
                ++found;
            if (found >= times) return true;
            std::this_thread::sleep_for(Milliseconds(100));
        }
        return false;
    }
    // Waits until the game has handled every input sent so far: F12 queues behind them, and the
    // game logs the screenshot it writes for it once the frame that took them is drawn. Pauses
    // alone are not enough on a loaded machine, where a frame can take longer than the pause.
    bool waitForInputsHandled() {
        if (!onGameWindow("key F12")) return false;
        return waitForOutput("screenshot written to", Milliseconds(30000), ++screenshots_);
    }
    // Plays xdotool commands on the game's window, each in frames of its own: the next is sent
    // once the game has handled the one before, however slow the machine. Fails naming the
    // command that xdotool could not send or the game did not take.
    ::testing::AssertionResult playOnGameWindow(const std::vector<std::string>& commands) {
        for (const auto& command : commands) {
            if (!onGameWindow(command))
                return ::testing::AssertionFailure() << "xdotool could not send: " << command;
            if (!waitForInputsHandled())
                return ::testing::AssertionFailure()
                       << "the game did not take, within 30 s: " << command;
        }
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path& folder() const { return folder_; }

    // Quits the game as the system does (SIGTERM), expects a clean exit, and reads the dump it
    // wrote on the way out; null when it wrote none.
    nlohmann::json quitAndReadDump(pid_t game, const std::filesystem::path& dump) {
        EXPECT_TRUE(waitForInputsHandled()) << "the game did not take its inputs";
        kill(game, SIGTERM);
        // A quit under the sanitizers on a loaded machine (saving, dumping the whole site) is slow.
        EXPECT_EQ(waitFor(game, Milliseconds(30000)), 0) << "the game did not quit cleanly";
        std::ifstream in(dump);
        return in ? nlohmann::json::parse(in) : nlohmann::json();
    }

    // From a dump the game wrote: a registered field of the object's component, or the
    // object's position for an empty type; null when the dump or the object lacks it.
    static nlohmann::json fieldOf(const nlohmann::json& state, const std::string& path,
                                  const std::string& type, const std::string& field = "") {
        if (!state.contains("objects")) return nullptr;
        for (const auto& object : state["objects"]) {
            if (object["path"] != path) continue;
            if (type.empty()) return object["position"];
            for (const auto& component : object["components"])
                if (component["type"] == type) return component["fields"][field];
        }
        return nullptr;
    }

  private:
    // The number Xvfb writes to the pipe, followed by a newline; -1 when it writes none in time.
    static int readDisplayNumber(int pipe, Milliseconds limit) {
        std::string text;
        pollfd wait{pipe, POLLIN, 0};
        while (text.find('\n') == std::string::npos &&
               poll(&wait, 1, static_cast<int>(limit.count())) > 0) {
            char chunk[16];
            const ssize_t got = read(pipe, chunk, sizeof chunk);
            if (got <= 0) break;
            text.append(chunk, static_cast<std::size_t>(got));
        }
        return text.find('\n') == std::string::npos ? -1 : std::atoi(text.c_str());
    }

    static constexpr std::chrono::seconds kLongestXdotool{30};
    static inline int runs_ = 0;
    mutable pid_t game_ = -1;
    int screenshots_ = 0;  // asked of the game with F12
    std::filesystem::path folder_;
    int display_ = -1;
    pid_t xvfb_ = -1;
};

}  // namespace regolith
