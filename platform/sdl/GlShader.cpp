/*
 * Compiles a vertex and a fragment source, links them into one program and owns it until
 * destruction. Build stops at the first stage that fails, frees what that attempt made and leaves
 * the driver's log in error, prefixed with the program's name.
 */
#include "platform/sdl/GlShader.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

GLuint Compile(GLenum kind, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of other code, so the header is the first string; the null length
    // array means both strings end in a zero byte.
    const char* parts[] = {GlShader::kVersionHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShader::~GlShader() {
    if (program_)
        glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                     std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) {
        error = std::string(name) + " " + error;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        error = std::string(name) + " link: " + log.data();
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting it again.
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace platform
