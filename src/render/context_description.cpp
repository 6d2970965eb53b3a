// Reads GL_VERSION and GL_RENDERER of the current context into one line.
#include "render/context_description.h"

namespace regolith::render {

std::string describeCurrentContext(const GlApi& gl) {
    auto text = [&](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(gl.GetString(name));
        return std::string(value != nullptr ? value : "?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace regolith::render
