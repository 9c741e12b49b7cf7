/*
 * Turns a vertex and a fragment source into a linked program and writes matrix uniforms to it.
 * build compiles both stages, links them and keeps the result in id_; a refusal at any step is
 * logged with the driver's own text and returns false. The setters act on whichever program is
 * current, so use has to come before them.
 */
#include "platform/window/gl_program.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"

namespace engine::window {

namespace {

// The driver's message for a shader or program that failed.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte is allocated, so a log length of 0 still gives a terminated, empty text.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    // Going through the C string drops the terminator that GL counts in the length.
    return text.c_str();
}

GLuint compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::errorf("window", "shader {} does not compile: {}", name, infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        // Either name may be 0 here. GL ignores a 0, so the stage that did compile is freed
        // without a test.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::errorf("window", "shader {} does not link: {}", name, infoLog(id_, true));
        glDeleteProgram(id_);
        // With 0 here the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::set(const char* name, const Mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::set(const char* name, const glm::mat3& m) const {
    glUniformMatrix3fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine::window
