// What the debug log prints and what it keeps for state dumps.
#include "platform/log.h"

#include <gtest/gtest.h>

using namespace regolith;

namespace {

TEST(LogTest, KeepsLinesNotesAndWarningsInOrderAndEchoesThem) {
    Log log;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    log.line("scene index1");
    log.warning("settings kept aside");
    // Echo is on in a new Log, as the first line shows. Once off, line() still keeps its text:
    // "click rent car" is missing from stdout but present in lines().
    log.setEcho(false);
    log.line("click rent car");
    log.note("screenshot written to shot.png");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(out, "scene index1\nscreenshot written to shot.png\n") << "a note is always printed";
    EXPECT_EQ(err, "warning: settings kept aside\n");
    // A warning is kept with the same prefix it prints to stderr, in one list with lines and notes
    // in calling order.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"scene index1", "warning: settings kept aside",
                                        "click rent car", "screenshot written to shot.png"}));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
