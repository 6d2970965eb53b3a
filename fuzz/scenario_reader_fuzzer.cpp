// Reads each input as a scenario file. A refusal (ScenarioError, exit code 2 in the game) is the
// reader doing its job; anything else that escapes, a crash, a hang or a sanitizer report is a
// finding, and so is a scenario read whose steps the runner could not take in order.
#include <cstddef>
#include <cstdint>

#include "app/scenario.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const regolith::fuzz::FuzzFolder folder("scenario");
    const auto file = folder.write("scenario.json", data, size);
    regolith::Scenario scenario;
    try {
        scenario = regolith::Scenario::readFile(file, 1.0 / 60.0);
    } catch (const regolith::ScenarioError&) {
        return 0;
    }
    long previous = 1;
    for (const regolith::ScenarioStep& step : scenario.steps) {
        if (step.frame < previous) __builtin_trap();  // frames start at 1, steps in frame order
        previous = step.frame;
    }
    if (scenario.dt && !(*scenario.dt > 0)) __builtin_trap();
    return 0;
}
