// The regolith binary: parses the command line and hands over to the window or headless driver.
#include "app/application.h"

int main(int argc, char** argv) {
    return regolith::runApplication(argc, argv);
}
