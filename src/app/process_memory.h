// What the running process holds in memory, for the soak's figures: the resident set now and its
// peak, in kilobytes, as the kernel counts them (0 where the system does not say); and how the
// allocator is set to hand memory back.
#pragma once

namespace regolith {

struct ProcessMemory {
    long residentKilobytes = 0;
    long peakResidentKilobytes = 0;

    static ProcessMemory now();
    // For the process's start: large blocks always come from, and go back to, the system.
    static void keepLargeBlocksMapped();
};

}  // namespace regolith
