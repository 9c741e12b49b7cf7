// A linked OpenGL shader program with its uniforms looked up by name.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/core/math.h"

namespace engine::window {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (with a log line naming `name`) when the driver refuses.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void set(const char* name, int v) const { glUniform1i(uniform(name), v); }
    void set(const char* name, Vec3 v) const { glUniform3f(uniform(name), v.x, v.y, v.z); }
    void set(const char* name, const Color& c) const {
        glUniform4f(uniform(name), c.r, c.g, c.b, c.a);
    }
    void set(const char* name, const Mat4& m) const;
    void set(const char* name, const glm::mat3& m) const;

private:
    GLuint id_ = 0;
};

}  // namespace engine::window
