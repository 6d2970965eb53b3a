// What the debug log prints and what it keeps for state dumps.
#include "platform/log.h"

#include <gtest/gtest.h>

using namespace regolith;

namespace {

// Captures both standard streams around three log calls and checks that lines and warnings are
// echoed to different streams while the kept list holds them all in call order until it is
// cleared.
TEST(LogTest, KeepsLinesAndWarningsInOrderAndEchoesThem) {
    Log log;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    log.line("scene index1");
    log.warning("settings kept aside");
    // Echo off silences the streams only; the next line is still kept.
    log.setEcho(false);
    log.line("click rent car");
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(out, "scene index1\n");
    EXPECT_EQ(err, "warning: settings kept aside\n");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene index1", "warning: settings kept aside",
                                                     "click rent car"}));
    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
