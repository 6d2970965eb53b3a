// Command line and start-up: builds the registry, opens the stored settings, and runs either the
// window or the headless runner.
#pragma once

namespace regolith {

int runApplication(int argc, char** argv);

}  // namespace regolith
