#include "app/process_memory.h"

#include <fstream>
#include <string>

namespace regolith {

ProcessMemory ProcessMemory::now() {
    ProcessMemory memory;
    std::ifstream status("/proc/self/status");
    std::string line;
    auto kilobytes = [&](const char* key, long& into) {
        if (line.rfind(key, 0) == 0) into = std::stol(line.substr(std::string(key).size()));
    };
    while (std::getline(status, line)) {
        kilobytes("VmRSS:", memory.residentKilobytes);
        kilobytes("VmHWM:", memory.peakResidentKilobytes);
    }
    return memory;
}

}  // namespace regolith
