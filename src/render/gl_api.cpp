// Loads the GL entry-point table through the proc-address function of the current context.
#include "render/gl_api.h"

namespace regolith::render {

std::vector<std::string> GlApi::load(ProcLookup lookup) {
    std::vector<std::string> missing;
#define REGOLITH_GL_LOAD(type, name)                   \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (name == nullptr) missing.emplace_back("gl" #name);
    REGOLITH_GL_FUNCTIONS(REGOLITH_GL_LOAD)
#undef REGOLITH_GL_LOAD
    return missing;
}

const char* GlApi::glslHeader() const {
    if (es) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

}  // namespace regolith::render
