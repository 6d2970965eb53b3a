// A linked GLSL program built from vertex and fragment sources written for both desktop
// GLSL 330 and ES 300: the version line is put in front according to the context.
#pragma once

#include "render/gl_api.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace regolith::render {

class ShaderProgram {
  public:
    // Each stage's source is its parts joined, after the version line. Throws
    // std::runtime_error carrying the driver's log when compiling or linking fails.
    ShaderProgram(const GlApi& gl, const char* name, std::initializer_list<const char*> vertex,
                  std::initializer_list<const char*> fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const { gl_.UseProgram(program_); }
    // -1 for a uniform the compiler dropped; setting -1 is a harmless no-op in GL.
    GLint uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

  private:
    GLuint compile(GLenum stage, std::initializer_list<const char*> parts) const;

    const GlApi& gl_;
    std::string name_;
    GLuint program_ = 0;
};

}  // namespace regolith::render
