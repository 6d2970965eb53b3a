// Compiles and links one program, and turns driver complaints into an exception that names
// the program and the stage.
#include "render/shader_program.h"

#include <stdexcept>

namespace regolith::render {

namespace {

// The driver's complaint about a shader or program, through its GetShaderInfoLog or
// GetProgramInfoLog.
template <class GetInfoLog>
std::string infoLog(GetInfoLog getInfoLog, GLuint object) {
    // Zero-filled, so an empty log reads as an empty string. GL cuts a longer message to 2047
    // characters and a terminator.
    char log[2048] = {};
    getInfoLog(object, sizeof log, nullptr, log);
    return log;
}

}  // namespace

ShaderProgram::ShaderProgram(const GlApi& gl, const char* name,
                             std::initializer_list<const char*> vertexParts,
                             std::initializer_list<const char*> fragmentParts)
    : gl_(gl), name_(name) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexParts);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentParts);
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vertex);
    gl_.AttachShader(program_, fragment);
    gl_.LinkProgram(program_);
    // A shader that is attached is only marked here; GL frees it when the program is deleted.
    gl_.DeleteShader(vertex);
    gl_.DeleteShader(fragment);
    GLint linked = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (linked == 0) {
        // The log has to be read before the program is deleted. That delete is needed because a
        // constructor that throws never gets its destructor run.
        const std::string log = infoLog(gl_.GetProgramInfoLog, program_);
        gl_.DeleteProgram(program_);
        throw std::runtime_error("the " + name_ + " shader does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    gl_.DeleteProgram(program_);
}

GLuint ShaderProgram::compile(GLenum stage, std::initializer_list<const char*> parts) const {
    const GLuint shader = gl_.CreateShader(stage);
    // The header comes first because GLSL wants its version line ahead of other code. The parts
    // follow in the given order as one source, so a part can use what an earlier one declares.
    std::vector<const char*> sources{gl_.glslHeader()};
    sources.insert(sources.end(), parts.begin(), parts.end());
    // Null lengths tell GL that each string ends at its terminator.
    gl_.ShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    gl_.CompileShader(shader);
    GLint compiled = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0) {
        const std::string log = infoLog(gl_.GetShaderInfoLog, shader);
        gl_.DeleteShader(shader);
        const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        // For the particle program this reads "the particle fragment shader does not compile: "
        // and then the driver's log.
        throw std::runtime_error("the " + name_ + " " + stageName +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace regolith::render
