// The regolith binary: parses the command line and hands over to the window or headless driver.
#include "app/application.h"
#include "app/process_memory.h"

int main(int argc, char** argv) {
    regolith::ProcessMemory::keepLargeBlocksMapped();
    return regolith::runApplication(argc, argv);
}
