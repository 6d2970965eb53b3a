// What the running process holds in memory, for the soak's figures: the resident set now and its
// peak, in kilobytes, as the kernel counts them (0 where the system does not say).
#pragma once

namespace regolith {

struct ProcessMemory {
    long residentKilobytes = 0;
    long peakResidentKilobytes = 0;

    static ProcessMemory now();
};

}  // namespace regolith
