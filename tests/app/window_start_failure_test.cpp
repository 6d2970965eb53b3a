// A window that cannot open ends the run with a message saying what is missing and which package
// provides it, exit 1, and never a headless game on the player's progress in its place: no
// display at all, a display whose OpenGL is too old, and one with no GL driver behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine_fixture.h"
#include "support/xvfb_window.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;

TEST(WindowStartFailure, NoDisplaySaysSoAndPlaysNothing) {
    const fs::path data =
        fs::temp_directory_path() / ("regolith-no-display-" + std::to_string(getpid()));
    fs::remove_all(data);
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                                std::string(REGOLITH_BINARY) + " --data-dir '" + data.string() +
                                "' 2>&1";
    ProgramRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof(buffer), pipe))
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << run.output;
    EXPECT_NE(run.output.find("regolith: no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("headless:"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(data)) << "the player's data folder was opened";
}

class WindowStartFailureOnXvfb : public XvfbWindowTest {
  protected:
    // Runs the game on the display with extra environment until it exits, answering the error
    // box where the machine can show one (SDL opens it with zenity or on X); its exit code.
    int runWith(const std::vector<std::string>& environment) {
        std::vector<std::string> variables{"DISPLAY=" + display()};
        variables.insert(variables.end(), environment.begin(), environment.end());
        const pid_t game = spawn({REGOLITH_BINARY, "--data-dir", (folder() / "data").string()},
                                 variables, folder() / "game.log");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(game, &status, WNOHANG) == game)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            xdotool("search --name 'Regolith cannot start' key Return");
            std::this_thread::sleep_for(Milliseconds(200));
        }
        return waitFor(game, Milliseconds(0));
    }
    std::string output() const {
        std::ifstream log(folder() / "game.log");
        return {std::istreambuf_iterator<char>(log), {}};
    }
};

TEST_F(WindowStartFailureOnXvfb, OpenGLTooOldNamesWhatItGivesAndThePackage) {
    // Mesa's software renderer, told to offer no more than OpenGL 2.1 and ES 2.0.
    EXPECT_EQ(runWith({"MESA_GL_VERSION_OVERRIDE=2.1", "MESA_GLES_VERSION_OVERRIDE=2.0"}), 1)
        << output();
    const std::string text = output();
    EXPECT_NE(text.find("regolith: cannot open the game's window: this display's OpenGL is too "
                        "old: it gives OpenGL 2.1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("libgl1-mesa-dri"), std::string::npos) << text;
    EXPECT_EQ(text.find("headless:"), std::string::npos) << text;
}

TEST_F(WindowStartFailureOnXvfb, NoDriverIsOurMessageNotAnXError) {
    // Mesa finds no driver to load for the display; GLX refuses the context with an X error.
    EXPECT_EQ(runWith({"LIBGL_DRIVERS_PATH=" + (folder() / "no-drivers").string()}), 1) << output();
    const std::string text = output();
    EXPECT_NE(text.find("regolith: cannot open the game's window: "), std::string::npos) << text;
    EXPECT_NE(text.find("libgl1-mesa-dri"), std::string::npos) << text;
    EXPECT_EQ(text.find("X Error of failed request"), std::string::npos) << text;
}

}  // namespace
}  // namespace regolith
