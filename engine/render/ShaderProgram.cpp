/*
 * Turns a vertex and a fragment source into one linked GL program and owns its id. Build compiles
 * both stages, links them and replaces the held program only when all of that worked; Use and
 * Uniform then work on the held id. Id 0 means no program, as in a fresh or moved-from object. The
 * GL calls need a current context.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlApi.h"

#include <utility>

namespace eng {
namespace {

GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
  GLuint s = gl::CreateShader(stage);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, even when the driver reports a length of 0; c_str() below drops the
    // terminator that the length counts.
    std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    gl::GetShaderInfoLog(s, len, nullptr, log.data());
    error = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            ") does not compile: " + log.c_str();
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) gl::DeleteProgram(program_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept : program_(std::exchange(o.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  if (this != &o) {
    if (program_) gl::DeleteProgram(program_);
    program_ = std::exchange(o.program_, 0);
  }
  return *this;
}

bool ShaderProgram::Build(const std::string& name, const char* vertexSource,
                          const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // GL defers the deletion while a shader is attached, so both go away with p.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    gl::GetProgramInfoLog(p, len, nullptr, log.data());
    error = "shader '" + name + "' does not link: " + log.c_str();
    gl::DeleteProgram(p);
    return false;
  }
  // Reached only after a good link, so a failed rebuild leaves the old program usable. Uniform
  // locations taken from the old one must be looked up again.
  if (program_) gl::DeleteProgram(program_);
  program_ = p;
  return true;
}

void ShaderProgram::Use() const { gl::UseProgram(program_); }

int ShaderProgram::Uniform(const char* name) const {
  return gl::GetUniformLocation(program_, name);
}

}  // namespace eng
