// Whether the browser's WebGL is drawn by a rasteriser on the CPU (SwiftShader, llvmpipe,
// Windows' WARP, Apple's software renderer), from the renderer's name: such a device pays for
// every multisampled pixel and every instance of an instanced draw in processor time, and the
// game draws for it at lower cost.
#pragma once

#include <string_view>

namespace regolith::web {

bool softwareRasteriser(std::string_view rendererName);

}  // namespace regolith::web
