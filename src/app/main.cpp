// The regolith binary: parses the command line and hands over to the window or headless driver.
#include <csignal>

#include "app/application.h"
#include "app/process_memory.h"

int main(int argc, char** argv) {
    // Past a file size limit (ulimit -f) a write fails and the game says so; the signal would
    // kill it without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    regolith::ProcessMemory::keepLargeBlocksMapped();
    return regolith::runApplication(argc, argv);
}
