#pragma once

#include "platform/sdl/GlApi.h"

#include <string>

namespace platform {

// A linked GLSL program. Sources are written in the common subset of GLSL 330 core and
// GLSL ES 300 (in/out, texture(), explicit locations); only the first lines differ.
class GlShader {
public:
#ifdef __EMSCRIPTEN__
    static constexpr const char* kVersionHeader =
        "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
#else
    static constexpr const char* kVersionHeader = "#version 330 core\n";
#endif

    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; on failure returns false with the driver's log in error.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody,
               std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace platform
