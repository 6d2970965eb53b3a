/*
 * Tells CPU rasterisers from graphics hardware by searching a lower-cased copy of the renderer's
 * name for known markers.
 */
#include "web/software_rasteriser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace regolith::web {

bool softwareRasteriser(std::string_view rendererName) {
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The names the CPU rasterisers give, alone or inside ANGLE's "ANGLE (vendor, device, ...)".
    constexpr std::array<std::string_view, 5> kSoftware = {"swiftshader", "llvmpipe", "softpipe",
                                                           "basic render driver", "software"};
    // A marker may stand anywhere: "Mesa llvmpipe" matches by its second word. A name without one
    // counts as hardware.
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view marker) {
        return name.find(marker) != std::string::npos;
    });
}

}  // namespace regolith::web
