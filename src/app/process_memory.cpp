#include "app/process_memory.h"

#include <fstream>
#include <string>

// After a standard header, which tells which C library this is.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// glibc raises its threshold for mapping a block each time it frees a mapped one, up to 32 MB.
// The scene loader lets go of each file's parse (a few MB) while the scene is still being built;
// afterwards every list of a few hundred kB the build grows and drops went to the heap and stayed
// there as holes, 5.5 MB of the game's steady memory. Setting the threshold (to glibc's
// default) turns that raising off.
void ProcessMemory::keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace regolith
