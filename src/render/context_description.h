// The one-line description of the current GL context that both kinds of context report.
#pragma once

#include "render/gl_api.h"

#include <string>

namespace regolith::render {

// "OpenGL ES 3.0, llvmpipe (LLVM 15.0.6, 256 bits)": API, version, renderer.
std::string describeCurrentContext(const GlApi& gl);

}  // namespace regolith::render
